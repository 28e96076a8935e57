/*
 * Runs the update-file command, which writes the XML operations file for an update of a project.
 * Its output is compared with operationsFileText built from an UpdateOperations value and
 * inspected with pugixml. One test passes every option, and one relies on the defaults, which
 * write Ethernet_Update.xml beside the CLI binary. The last checks that bad addresses, choices and
 * paths exit with 2 and write nothing.
 */
#include <filesystem>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "../core/TempFolder.h"
#include "CliRunner.h"
#include "core/update/OperationsFile.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::quoted;
using test::runCli;

// The CLI binary's folder is where the default output file and the MASTER folder are expected.
const fs::path kCliFolder = fs::path(QUILLON_CLI_PATH).parent_path();

TEST(UpdateFileCommand, WritesWhatTheUpdateDialogWrites) {
  test::TempFolder dir;
  fs::create_directories(dir / "Line1" / "bin");
  const fs::path out = dir / "ops.xml";
  // The project given relative to the current folder, with a trailing separator.
  const fs::path relative = fs::relative(dir / "Line1", fs::current_path()) / "";
  const test::CliResult result =
      runCli("update-file " + quoted(relative.string()) +
             " --ip ' 10 .0.0.7' --choice 2 --no-read-back --output " + quoted(out.string()));
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, out.string() + "\n");

  UpdateOperations expected;
  expected.ipAddress = "10.0.0.7";
  expected.choice = kUpdateConfiguration;
  expected.readBack = false;
  expected.masterDir = kCliFolder / "MASTER";
  expected.projectPath = dir / "Line1";
  EXPECT_EQ(test::readFile(out), operationsFileText(expected));

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(out.c_str()));
  const pugi::xml_node first = doc.child("Ethernet_Update").child("Operations").first_child();
  // The first operation names bank1.bin in the project's bin folder, and --no-read-back writes its
  // read-back flag as 0.
  EXPECT_EQ(std::string(first.child("Ope_FileName").text().get()),
            (dir / "Line1" / "bin" / "bank1.bin").string());
  EXPECT_STREQ(first.child("Ope_Read_Back").text().get(), "0");
}

TEST(UpdateFileCommand, DefaultsWriteBesideTheProgram) {
  test::TempFolder dir;
  const fs::path file = kCliFolder / "Ethernet_Update.xml";
  const test::CliResult result =
      runCli("update-file " + quoted(dir.path().string()) + " --ip 192.168.2.205");
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, file.string() + "\n");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(file.c_str()));
  // Removed right after loading, because the default file lies beside the binary, outside the
  // temporary folder.
  fs::remove(file);
  const pugi::xml_node operations = doc.child("Ethernet_Update").child("Operations");
  EXPECT_EQ(std::distance(operations.begin(), operations.end()), 3);  // firmware + configuration
  // With default options the first operation names a file in the MASTER folder and has read-back
  // 1.
  EXPECT_EQ(std::string(operations.first_child().child("Ope_FileName").text().get()),
            (kCliFolder / "MASTER" / "SimX9T40.sim").string());
  EXPECT_STREQ(operations.first_child().child("Ope_Read_Back").text().get(), "1");
}

TEST(UpdateFileCommand, BadInputWritesNothing) {
  test::TempFolder dir;
  const fs::path out = dir / "ops.xml";
  const std::string project = quoted(dir.path().string());
  const std::string output = " --output " + quoted(out.string());
  // Rejected: an octet above 255, non-numeric parts, three octets, an empty or absent address,
  // choice 3, and a missing project.
  for (const std::string& arguments : {
           "update-file " + project + " --ip 300.0.0.1" + output,
           "update-file " + project + " --ip a.b.c.d" + output,
           "update-file " + project + " --ip 10.0.0" + output,
           "update-file " + project + " --ip ''" + output,
           "update-file " + project + output,  // no address
           "update-file " + project + " --ip 10.0.0.7 --choice 3" + output,
           "update-file " + quoted((dir / "missing").string()) + " --ip 10.0.0.7" + output,
       }) {
    const test::CliResult result = runCli(arguments + " 2>/dev/null");
    EXPECT_EQ(result.exitCode, 2) << arguments;
    EXPECT_FALSE(fs::exists(out)) << arguments;
  }
  // An output folder that does not exist: reported, nothing written.
  const test::CliResult result = runCli("update-file " + project + " --ip 10.0.0.7 --output " +
                                        quoted((dir / "no" / "ops.xml").string()) + " 2>/dev/null");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_FALSE(fs::exists(dir / "no"));
}

}  // namespace
}  // namespace quillon
