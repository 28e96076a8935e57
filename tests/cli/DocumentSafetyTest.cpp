// The commands on projects that are not whole: a missing ESI file, a document cut short or
// holding a NUL byte, too little memory, images built to exhaust the reader.
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "../core/TempFolder.h"
#include "CliRunner.h"
#include "cli/GuardedRun.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::quoted;
using test::runCli;

using test::kDemo;

// Each instance is a fresh copy of the demo project's ESI files, document and ParGen.xml in its
// own temporary folder.
struct DemoProject {
  test::TempFolder folder;
  // This relies on folder being declared first, so it is already constructed when dir and document
  // are built from it.
  std::string dir = quoted(folder.path().string());
  fs::path document = folder / "EtherCAT_Master.xml";
  DemoProject() {
    for (const char* part : {"ESI_Files", "EtherCAT_Master.xml", "ParGen.xml"})
      fs::copy(kDemo / part, folder / part, fs::copy_options::recursive);
  }
};

// The EtherCAT_Device elements of a document, each printed without indentation.
std::vector<std::string> deviceElements(const fs::path& document) {
  pugi::xml_document xml;
  // parse_ws_pcdata_single keeps whitespace-only text that is an element's only child, so such
  // values survive in the comparison.
  EXPECT_TRUE(xml.load_file(document.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
  std::vector<std::string> elements;
  for (pugi::xml_node device :
       xml.child("EtherCAT_Master").child("EtherCAT_List_Devices").children()) {
    std::ostringstream out;
    // Raw format prints without indentation or line breaks, so elements compare by content, not by
    // layout.
    device.print(out, "", pugi::format_raw);
    elements.push_back(out.str());
  }
  return elements;
}

TEST(DocumentSafety, MissingEsiFileKeepsItsSlave) {
  DemoProject project;
  // The first build gives the reference images that are compared after the drive's ESI file is
  // removed.
  ASSERT_EQ(runCli("build-images " + project.dir).exitCode, 0);
  const std::string bank1 = test::readFile(project.folder / "bin" / "bank1.bin");
  const std::string bank2 = test::readFile(project.folder / "bin" / "bank2.bin");
  const std::vector<std::string> before = deviceElements(project.document);
  ASSERT_EQ(before.size(), 3u);

  fs::remove(project.folder / "ESI_Files" / "Norvane NV-Drive.xml");
  const test::CliResult checked = runCli("check " + project.dir);
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_EQ(checked.out, "slave 3: ESI file missing: Norvane NV-Drive.xml\n");

  const test::CliResult resaved = runCli("resave " + project.dir);
  EXPECT_EQ(resaved.exitCode, 0);
  // The resave succeeds, counts the drive as kept unresolved, and leaves all three device elements
  // byte-identical.
  EXPECT_EQ(resaved.out, "slaves: 3\nkept unresolved slaves: 1\n");
  EXPECT_EQ(deviceElements(project.document), before);

  // The images still come from the document, the drive included.
  fs::remove_all(project.folder / "bin");
  ASSERT_EQ(runCli("build-images " + project.dir).exitCode, 0);
  // The rebuilt images must match the reference byte for byte, even without the drive's ESI file.
  EXPECT_EQ(test::readFile(project.folder / "bin" / "bank1.bin"), bank1);
  EXPECT_EQ(test::readFile(project.folder / "bin" / "bank2.bin"), bank2);

  // A new slave goes after the unresolved one, which stays as it was.
  const std::string io = quoted((kDemo / "ESI_Files" / "Norvane NV-IO.xml").string());
  const test::CliResult added = runCli("add-slave " + project.dir + " " + io);
  EXPECT_EQ(added.exitCode, 0);
  EXPECT_NE(added.out.find("added slave 4: "), std::string::npos) << added.out;
  const std::vector<std::string> after = deviceElements(project.document);
  ASSERT_EQ(after.size(), 4u);
  // The unresolved drive and the two slaves before it stay exactly as they were, and the new slave
  // is appended fourth.
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 3), before);
}

TEST(DocumentSafety, DocumentThatCannotBeReadWholeIsNeverWrittenOver) {
  const std::string whole = test::readFile(kDemo / "EtherCAT_Master.xml");
  std::string withNul = whole;
  // 10 is the length of "<Mnemonic>", so the NUL goes right after the first opening tag.
  const std::size_t mnemonic = withNul.find("<Mnemonic>") + 10;
  withNul.insert(mnemonic, 1, '\0');
  // The broken documents are the first half of the document, the copy with the NUL, a wrong root
  // element, and an empty file.
  const std::vector<std::string> broken = {whole.substr(0, whole.size() / 2), withNul, "<Other/>",
                                           ""};
  const std::string io = quoted((kDemo / "ESI_Files" / "Norvane NV-IO.xml").string());
  for (const std::string& text : broken) {
    DemoProject project;
    project.folder.write("EtherCAT_Master.xml", text);
    EXPECT_EQ(runCli("resave " + project.dir + " 2>/dev/null").exitCode, 2);
    EXPECT_EQ(runCli("add-slave " + project.dir + " " + io + " 2>/dev/null").exitCode, 2);
    EXPECT_EQ(runCli("check " + project.dir + " 2>/dev/null").exitCode, 2);
    EXPECT_EQ(runCli("build-images " + project.dir + " 2>/dev/null").exitCode, 2);
    // Every command must leave the file byte for byte as written and build no bank2 image.
    EXPECT_EQ(test::readFile(project.document), text);
    EXPECT_FALSE(fs::exists(project.folder / "bin" / "bank2.bin"));
  }
  // The message says where the document breaks off.
  DemoProject project;
  project.folder.write("EtherCAT_Master.xml", withNul);
  const test::CliResult refused = runCli("check " + project.dir + " 2>&1");
  // This is where the inserted NUL lies in the demo document.
  EXPECT_NE(refused.out.find("line 14, column 17: NUL character"), std::string::npos)
      << refused.out;
}

TEST(DocumentSafety, UnreadableParGenIsNotBuiltFrom) {
  DemoProject project;
  const std::string whole = test::readFile(project.folder / "ParGen.xml");
  // Cutting ParGen.xml in half must stop the build, with a position in the message and no bank1
  // image.
  project.folder.write("ParGen.xml", whole.substr(0, whole.size() / 2));
  const test::CliResult built = runCli("build-images " + project.dir + " 2>&1");
  EXPECT_EQ(built.exitCode, 2);
  EXPECT_NE(built.out.find("ParGen.xml: line "), std::string::npos) << built.out;
  EXPECT_FALSE(fs::exists(project.folder / "bin" / "bank1.bin"));
}

TEST(DocumentSafety, ResaveUnderAMemoryLimitKeepsEverySlaveOrTheOldFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit here";
#endif
  test::TempFolder project;
  const fs::path document = project / "EtherCAT_Master.xml";
  for (const char* file : {"Beckhoff ELM37xx.xml", "SOMANET_CiA_402.xml"}) {
    ASSERT_EQ(runCli("add-slave " + quoted(project.path().string()) + " " +
                     quoted((fs::path(QUILLON_TESTDATA_DIR) / "esi" / file).string()))
                  .exitCode,
              0);
  }
  const std::string old = test::readFile(document);
  // Too little memory to read, to write, and enough: a resave writes the same document or
  // nothing, never a shorter one.
  int completed = 0;
  // ulimit -v counts in KiB, so each limit becomes megabytes * 1024. exec puts the limit on the
  // CLI process itself.
  for (int megabytes : {64, 96, 128, 160, 256}) {
    const std::string command = "sh -c " + quoted("ulimit -v " + std::to_string(megabytes * 1024) +
                                                  "; exec \"" + QUILLON_CLI_PATH + "\" resave \"" +
                                                  project.path().string() + "\" 2>/dev/null");
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    std::string out;
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    const int status = ::pclose(pipe);
    // Only a normal exit with 0 counts as completed. An error exit or death by a signal just skips
    // the output check.
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (ok) {
      EXPECT_EQ(out, "slaves: 2\n") << megabytes;
      ++completed;
    }
    // Whether the resave ran or failed, the document must equal the old one: rewritten the same,
    // or untouched.
    EXPECT_EQ(test::readFile(document), old) << megabytes;
  }
  // At least one limit must be enough for a full resave, so the test does not pass with every run
  // failing.
  EXPECT_GT(completed, 0);
}

TEST(DocumentSafety, ExceptionInsideACommandExitsWithBadInput) {
  testing::internal::CaptureStderr();
  // A standard exception prints "error: " with its message, bad_alloc prints "out of memory", and
  // a non-standard throw prints "unexpected failure". Each of these exits with 2.
  EXPECT_EQ(cli::runGuarded([]() -> int { throw std::runtime_error("disk gone"); }), 2);
  EXPECT_EQ(cli::runGuarded([]() -> int { throw std::bad_alloc(); }), 2);
  EXPECT_EQ(cli::runGuarded([]() -> int { throw 7; }), 2);
  // An empty action exits with 2 but adds nothing to the captured error text, which holds only the
  // three lines below.
  EXPECT_EQ(cli::runGuarded(cli::CommandAction()), 2);
  // A value returned normally passes through unchanged.
  EXPECT_EQ(cli::runGuarded([] { return 1; }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "error: disk gone\nerror: out of memory\nerror: unexpected failure\n");
}

TEST(DocumentSafety, MalformedEsiFileIsReportedWithItsPosition) {
  test::TempFolder project;
  const fs::path file =
      project.write("elsewhere/bad.xml", "<EtherCATInfo>\n  <Vendor><Id>1</Id>\n  <Descriptions>");
  const test::CliResult esi = runCli("esi " + quoted(file.string()) + " 2>&1");
  EXPECT_NE(esi.out.find("line 3, column "), std::string::npos) << esi.out;
  const test::CliResult added = runCli("add-slave " + quoted(project.path().string()) + " " +
                                       quoted(file.string()) + " 2>&1");
  EXPECT_EQ(added.exitCode, 2);
  EXPECT_NE(added.out.find("line 3, column "), std::string::npos) << added.out;
}

TEST(DocumentSafety, DumpImageRefusesAnImageLargerThanTheBank) {
  test::TempFolder project;
  // A bank2 image of 524289 zero bytes must make dump-image exit with 2.
  project.write("bin/bank2.bin", std::string(524289, '\0'));
  EXPECT_EQ(runCli("dump-image " + quoted(project.path().string()) + " 2>/dev/null").exitCode, 2);
}

}  // namespace
}  // namespace quillon
