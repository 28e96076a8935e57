// add-slave with several ESI files: one read and one write of the document, the files added
// in order, each with its own device, and nothing added at all when one of them is bad.
#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "../core/TempFolder.h"
#include "CliRunner.h"
#include "core/esi/EsiCache.h"
#include "core/ethercat/ConfigurationDocument.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::quoted;
using test::runCli;

// The ESI fixtures that the add-slave calls below take their files from.
const fs::path kFixtureEsi = fs::path(QUILLON_FIXTURES_DIR) / "esi";

// The suffix goes inside the quotes, so "three_devices.xml" with "@2" becomes one shell word
// naming the file and a device index.
std::string fixture(const std::string& name, const std::string& suffix = "") {
  return quoted((kFixtureEsi / name).string() + suffix);
}

// Reads back the saved document and lists each slave's device name in order. A slave whose device
// does not resolve shows as "?".
std::vector<std::string> deviceNames(const fs::path& project) {
  std::vector<std::string> names;
  for (const TESI_File& slave :
       Load_Configuration(project / "EtherCAT_Master.xml", project / "ESI_Files"))
    names.push_back(slave.Device() ? slave.Device()->Name : "?");
  return names;
}

TEST(AddSlaves, FilesAreAddedInOrderEachWithItsDevice) {
  test::TempFolder project;
  const std::string dir = quoted(project.path().string());
  // Four files in one call. The trailing --device 1 applies only to the last file, which has no
  // "@" index of its own, so names[3] must be device 1.
  const test::CliResult added =
      runCli("add-slave " + dir + " " + fixture("three_devices.xml", "@2") + " " +
             fixture("process_data.xml", "@0") + " " + fixture("three_devices.xml", "@0") + " " +
             fixture("three_devices.xml") + " --device 1");
  ASSERT_EQ(added.exitCode, 0) << added.out;
  const std::vector<std::string> names = deviceNames(project.path());
  ASSERT_EQ(names.size(), 4u);
  TESI_File three;
  // The expected names come from decoding the fixture directly rather than being written into the
  // test.
  ASSERT_TRUE(three.DecodeESI(kFixtureEsi / "three_devices.xml", kFixtureEsi));
  EXPECT_EQ(names[0], three.EtherCATInfo->Device(2)->Name);
  EXPECT_EQ(names[1], "Process data device");
  EXPECT_EQ(names[2], three.EtherCATInfo->Device(0)->Name);
  EXPECT_EQ(names[3], three.EtherCATInfo->Device(1)->Name);
  // Slaves are numbered from 1 in the order the files were given, followed by the total.
  EXPECT_EQ(added.out, "added slave 1: " + names[0] + "\nadded slave 2: " + names[1] +
                           "\nadded slave 3: " + names[2] + "\nadded slave 4: " + names[3] +
                           "\nslaves: 4\n");
}

// A bad file anywhere in the call: the document and ESI_Files stay exactly as they were.
TEST(AddSlaves, OneBadFileAddsNothing) {
  test::TempFolder project;
  test::TempFolder other;
  const std::string dir = quoted(project.path().string());
  // The starting state is one slave, whose document text is kept for comparison after every failed
  // call.
  ASSERT_EQ(runCli("add-slave " + dir + " " + fixture("process_data.xml")).exitCode, 0);
  const std::string document = test::readFile(project / "EtherCAT_Master.xml");
  const fs::path notEsi = other.write("not_esi.xml", "<Other/>");
  // The bad specs are an index past the three devices (0 to 2), a negative index, a non-number, an
  // empty index, a missing file with and without an index, and an XML file that is not ESI.
  for (const std::string& bad :
       {fixture("three_devices.xml", "@3"), fixture("three_devices.xml", "@-1"),
        fixture("three_devices.xml", "@x"), fixture("three_devices.xml", "@"),
        fixture("missing.xml"), fixture("missing.xml", "@0"), quoted(notEsi.string())}) {
    const test::CliResult result =
        runCli("add-slave " + dir + " " + fixture("slot_editor.xml") + " " + bad + " " +
               fixture("pdo_mapping.xml") + " 2>/dev/null");
    // Exit code 2 is bad input, and nothing may be printed to standard output.
    EXPECT_EQ(result.exitCode, 2) << bad;
    EXPECT_EQ(result.out, "") << bad;
    EXPECT_EQ(test::readFile(project / "EtherCAT_Master.xml"), document) << bad;
    std::vector<std::string> esiFiles;
    for (const auto& entry : fs::directory_iterator(project / "ESI_Files"))
      esiFiles.push_back(entry.path().filename().string());
    // Only the file from the first call may remain; slot_editor.xml, given before the bad file,
    // must not have been copied.
    EXPECT_EQ(esiFiles, std::vector<std::string>{"process_data.xml"}) << bad;
  }
  // Two different files of one name in one call: the same-name refusal, before anything.
  fs::copy_file(kFixtureEsi / "pdo_mapping.xml", other / "slot_editor.xml");
  const test::CliResult clash =
      runCli("add-slave " + dir + " " + fixture("slot_editor.xml") + " " +
             quoted((other / "slot_editor.xml").string()) + " 2>/dev/null");
  // The same-name clash exits with 1, not the bad-input 2, and still changes neither the document
  // nor ESI_Files.
  EXPECT_EQ(clash.exitCode, 1);
  EXPECT_EQ(test::readFile(project / "EtherCAT_Master.xml"), document);
  EXPECT_FALSE(fs::exists(project / "ESI_Files" / "slot_editor.xml"));
}

// The copy in ESI_Files of a file added again is left as it is, not written anew.
TEST(AddSlaves, AnUnchangedCopyIsNotRewritten) {
  test::TempFolder project;
  const std::string dir = quoted(project.path().string());
  ASSERT_EQ(runCli("add-slave " + dir + " " + fixture("model_rules.xml")).exitCode, 0);
  // Collects the path and inode of each regular file under ESI_Files, sorted so two snapshots
  // compare in order.
  const auto inodes = [&] {
    std::vector<std::pair<std::string, ino_t>> found;
    for (const auto& entry : fs::recursive_directory_iterator(project / "ESI_Files")) {
      struct stat info {};
      if (entry.is_regular_file() && ::stat(entry.path().c_str(), &info) == 0)
        found.emplace_back(entry.path().string(), info.st_ino);
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  const auto before = inodes();
  // model_rules.xml brings a module file with it, so at least two copies exist.
  ASSERT_GE(before.size(), 2u) << "the module file is copied too";
  ASSERT_EQ(runCli("add-slave " + dir + " " + fixture("model_rules.xml") + " " +
                   fixture("model_rules.xml") + " 2>&1")
                .exitCode,
            0);
  // Equal paths and inodes show the existing copies were left in place rather than replaced.
  EXPECT_EQ(inodes(), before);  // an atomic rewrite would have given new files
  // One slave from the first call plus two from the second gives three.
  EXPECT_EQ(deviceNames(project.path()).size(), 3u);
}

}  // namespace
}  // namespace quillon
