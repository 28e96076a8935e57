// An image build reads its documents once: the value check and both builders work on the
// same parsed sources, and give what they give when each reads the documents itself.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/files/AtomicFile.h"
#include "core/image/ImageBuilder.h"
#include "core/image/ImageSources.h"
#include "core/image/ImageValueCheck.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// The example project is reached from the fixtures folder by going two levels up and then into
// examples/DemoLine.
const fs::path kDemo = fs::path(QUILLON_FIXTURES_DIR) / ".." / ".." / "examples" / "DemoLine";

// If the file cannot be read this records a non-fatal test failure naming it, and returns whatever
// readWholeFile left in bytes.
std::string contentOf(const fs::path& file) {
  std::string bytes;
  EXPECT_TRUE(readWholeFile(file, bytes)) << file;
  return bytes;
}

// Builds once from preloaded sources and once from the files directly, and requires all four image
// fields to agree. The ASSERT returns only from this helper, so the calling test goes on to its
// next step.
void expectSameImages(const ProjectFiles& files) {
  ImageSources sources;
  loadImageSources(files, sources);
  ASSERT_TRUE(sources.readable()) << sources.error;
  const DeviceImages once = Build_Banks(sources);
  const DeviceImages apart = Build_Banks(files);
  EXPECT_EQ(once.slaveCount, apart.slaveCount);
  EXPECT_EQ(once.bank2Size, apart.bank2Size);
  EXPECT_EQ(once.bank1, apart.bank1);
  EXPECT_EQ(once.bank2, apart.bank2);
}

// Covers three states of the project: the full example, then without the master document, then
// without either document.
TEST(ImageSources, BuildTheSameImagesAsTheDocumentsReadApart) {
  test::TempFolder project;
  fs::copy(kDemo, project.path(), fs::copy_options::recursive);
  const ProjectFiles files = Set_Files(project.path());
  expectSameImages(files);
  {
    ImageSources sources;
    loadImageSources(files, sources);
    // The example holds three slaves, so the shared sources are shown to carry real slaves and not
    // an empty list.
    EXPECT_EQ(Build_Banks(sources).slaveCount, 3u);
  }
  // Without documents: the initial values, no slave.
  fs::remove(files.EtherCAT_Master);
  expectSameImages(files);
  fs::remove(files.ParGen);
  expectSameImages(files);
}

// Fields whose text comes in several parts (comments, CDATA, an element inside the text) are
// read the same from the build's tree as from a plain parse.
TEST(ImageSources, FieldsInSeveralPartsReadAsAPlainParse) {
  // Each case swaps one field in a copy of the example for the same value split over several
  // nodes. For example, "10", a comment, then "01" must still read as 1001 in both builds.
  const std::string demo = contentOf(kDemo / "EtherCAT_Master.xml");
  const struct {
    const char* from;
    const char* to;
  } cases[] = {
      {"<Node_Address>1001</Node_Address>", "<Node_Address>10<!-- x -->01</Node_Address>"},
      {"<Node_Address>1002</Node_Address>", "<Node_Address><![CDATA[10]]>02</Node_Address>"},
      {"<Node_Address>1003</Node_Address>", "<Node_Address>1<b>7</b>003</Node_Address>"},
      {"<Position>1000</Position>", "<Position><?pi?>10<![CDATA[00]]></Position>"},
      {"<Alignment>0</Alignment>", "<Alignment>\n  0  \n</Alignment>"},
  };
  for (const auto& c : cases) {
    test::TempFolder project;
    fs::copy(kDemo, project.path(), fs::copy_options::recursive);
    std::string document = demo;
    ASSERT_NE(document.find(c.from), std::string::npos) << c.from;
    // Only the first occurrence is replaced, so exactly one slave's field changes.
    document.replace(document.find(c.from), std::string(c.from).size(), c.to);
    project.write("EtherCAT_Master.xml", document);
    // Tags every failure inside expectSameImages with the edited text.
    SCOPED_TRACE(c.to);
    expectSameImages(Set_Files(project.path()));
  }
}

// Alignment 300 does not fit its field, so both checks must fail and must give the same text.
TEST(ImageSources, TheValueCheckNamesTheSameValue) {
  test::TempFolder project;
  fs::copy(kDemo, project.path(), fs::copy_options::recursive);
  const ProjectFiles files = Set_Files(project.path());
  std::string document = contentOf(files.EtherCAT_Master);
  const std::string from = "<Alignment>0</Alignment>";
  ASSERT_NE(document.find(from), std::string::npos);
  document.replace(document.find(from), from.size(), "<Alignment>300</Alignment>");
  project.write("EtherCAT_Master.xml", document);

  ImageSources sources;
  loadImageSources(files, sources);
  ASSERT_TRUE(sources.readable()) << sources.error;
  const std::optional<ImageValueFailure> once = Check_Image_Values(sources);
  const std::optional<ImageValueFailure> apart = Check_Image_Values(files);
  // Both optionals must hold a failure before text() is called on them.
  ASSERT_TRUE(once && apart);
  EXPECT_EQ(once->text(), apart->text());
}

// Each broken master document must leave the sources unreadable, name the master file and give an
// error containing the expected reason. A truncated document is reported with a line position.
TEST(ImageSources, ADocumentThatCannotBeReadWholeIsNamedWithItsReason) {
  const std::string good = contentOf(kDemo / "EtherCAT_Master.xml");
  const struct {
    const char* what;
    std::string text;
    const char* reason;
  } kCases[] = {
      {"truncated", good.substr(0, good.size() / 2), "line "},
      {"NUL", std::string(good).insert(good.find("<Node_Address>"), 1, '\0'), "NUL character"},
      {"other root", "<ParGen><X>1</X></ParGen>",
       "the document is not an EtherCAT master configuration"},
      {"no device list", "<EtherCAT_Master><X/></EtherCAT_Master>",
       "EtherCAT_Master has no EtherCAT_List_Devices"},
  };
  for (const auto& c : kCases) {
    test::TempFolder project;
    fs::copy(kDemo, project.path(), fs::copy_options::recursive);
    const ProjectFiles files = Set_Files(project.path());
    project.write("EtherCAT_Master.xml", c.text);
    ImageSources sources;
    loadImageSources(files, sources);
    EXPECT_FALSE(sources.readable()) << c.what;
    // unreadableFile tells which of the two documents could not be read.
    EXPECT_EQ(sources.unreadableFile, files.EtherCAT_Master) << c.what;
    EXPECT_NE(sources.error.find(c.reason), std::string::npos) << c.what << ": " << sources.error;
  }
  // A ParGen.xml cut short is refused as well.
  test::TempFolder project;
  fs::copy(kDemo, project.path(), fs::copy_options::recursive);
  const ProjectFiles files = Set_Files(project.path());
  const std::string parGen = contentOf(files.ParGen);
  project.write("ParGen.xml", parGen.substr(0, parGen.size() / 2));
  ImageSources sources;
  loadImageSources(files, sources);
  EXPECT_FALSE(sources.readable());
  // The master document is intact here, so unreadableFile must name ParGen.xml.
  EXPECT_EQ(sources.unreadableFile, files.ParGen);
}

}  // namespace
}  // namespace quillon
