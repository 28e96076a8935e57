/*
 * Builds a project's two image files with build-images and reads them back with dump-image, then
 * damages one byte to see the dump name the fault. build-images writes bin/bank1.bin and
 * bin/bank2.bin below the project, and dump-image reads them, so the build must come first.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../core/TempFolder.h"
#include "CliRunner.h"

namespace quillon {
namespace {

using test::quoted;
using test::runCli;

TEST(ImageCommands, BuildThenDumpFindsEveryAddressConsistent) {
  test::TempFolder project;
  std::filesystem::copy_file(
      std::filesystem::path(QUILLON_FIXTURES_DIR) / "projects/two_slaves/EtherCAT_Master.xml",
      project / "EtherCAT_Master.xml");
  const test::CliResult built = runCli("build-images " + quoted(project.path().string()));
  ASSERT_EQ(built.exitCode, 0);
  // The sizes are exact. The 2048-byte bank1.bin is what makes index 1000 below a valid byte to
  // overwrite.
  EXPECT_EQ(built.out, "slaves: 2\nbank1.bin: 2048 bytes\nbank2.bin: 413 bytes\n");

  const test::CliResult dumped = runCli("dump-image --json " + quoted(project.path().string()));
  ASSERT_EQ(dumped.exitCode, 0) << dumped.out;
  const auto listing = nlohmann::json::parse(dumped.out);
  EXPECT_TRUE(listing["problems"].empty());
  EXPECT_EQ(listing["bank1"]["n_ethercat_slaves"], 2);
  EXPECT_EQ(listing["bank1"]["checksum"], listing["bank1"]["checksum_computed"]);
  const auto& slaves = listing["bank2"]["slaves"];
  ASSERT_EQ(slaves.size(), 2u);
  EXPECT_EQ(slaves[0]["node_address"], 1001);
  EXPECT_EQ(slaves[0]["process_data_in"][0]["entries"][1]["bit_address"], 1);
  EXPECT_TRUE(slaves[0]["coe"].is_null());
  EXPECT_EQ(slaves[1]["coe"]["eds_file"], "drive.eds");
  EXPECT_EQ(slaves[1]["coe"]["init_commands"][1]["data"], "0016");

  // A damaged image: exit 1 and the fault named.
  std::string bank1 = test::readFile(project / "bin/bank1.bin");
  // Changing one byte makes the stored checksum differ from the sum computed on reading. The dump
  // then exits with 1 instead of 0.
  bank1[1000] = 1;
  project.write("bin/bank1.bin", bank1);
  const test::CliResult damaged = runCli("dump-image " + quoted(project.path().string()));
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_NE(damaged.out.find("does not match the byte sum"), std::string::npos);
}

TEST(ImageCommands, BadInput) {
  // A missing project and a folder without images both exit with 2.
  EXPECT_EQ(runCli("build-images /nonexistent/project 2>/dev/null").exitCode, 2);
  test::TempFolder empty;
  EXPECT_EQ(runCli("dump-image " + quoted(empty.path().string()) + " 2>/dev/null").exitCode, 2);
}

}  // namespace
}  // namespace quillon
