/*
 * Runs the CLI's esi command on ESI fixtures and real corpus files and checks the report it
 * prints, mostly the --json form parsed with nlohmann::json. esiFixture and corpus build paths
 * below the fixtures and test-data folders. esiJson runs the command, expects exit code 0 and
 * parses standard output. The tests cover a prepared modular device, --device with a number or
 * all, a module folder given by --origin, out-of-range indices, files that are not ESI or hold no
 * device, the plain-text report, and bad arguments.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../core/TempFolder.h"
#include "CliRunner.h"

namespace quillon {
namespace {

using json = nlohmann::json;
using test::quoted;
using test::runCli;

std::string esiFixture(const std::string& name) {
  return std::string(QUILLON_FIXTURES_DIR) + "/esi/" + name;
}

std::string corpus(const std::string& name) {
  return std::string(QUILLON_TESTDATA_DIR) + "/esi/" + name;
}

// The exit code is checked with EXPECT, not ASSERT, so a failed run still reaches the parse. The
// arguments go into the failure message to show which run failed. Output that is not JSON makes
// json::parse throw, which fails the test.
json esiJson(const std::string& arguments) {
  const test::CliResult result = runCli("esi " + arguments + " --json");
  EXPECT_EQ(result.exitCode, 0) << arguments;
  return json::parse(result.out);
}

TEST(EsiCommand, PreparedDeviceAsJson) {
  const json report = esiJson(quoted(esiFixture("modular.xml")));
  EXPECT_EQ(report["decoded"], true);
  EXPECT_EQ(report["esiFileName"], "modular.xml");
  EXPECT_EQ(report["vendorName"], "Example Vendor");
  EXPECT_EQ(report["devices"].size(), 5u);
  EXPECT_EQ(report["devices"][0]["productCode"], "#x100");
  EXPECT_EQ(report["moduleCount"], 4);
  EXPECT_EQ(report["deviceIndex"], 0);
  EXPECT_EQ(report["slotIndexIncrement"], 16);
  ASSERT_EQ(report["slots"].size(), 1u);
  EXPECT_EQ(report["slots"][0]["maxInstances"], 3);
  EXPECT_EQ(report["slots"][0]["byIdent"], true);
  EXPECT_EQ(report["slots"][0]["instances"][2]["moduleName"], "Slot_2");
  ASSERT_EQ(report["pdInSlot"].size(), 3u);
  const json& third = report["pdInSlot"][2];
  EXPECT_EQ(third["isSlot"], true);
  EXPECT_EQ(third["slotInstanceNo"], 2);
  EXPECT_EQ(third["fixed"], 1);
  EXPECT_EQ(third["index"], "0x1A02");
  // origIndex keeps the index as the ESI file writes it, and index is the one the report gives
  // this slot instance.
  EXPECT_EQ(third["origIndex"], "#x1A00");
  EXPECT_EQ(third["entries"][0]["index"], "0x6020");
  EXPECT_EQ(report["initCommands"][1]["index"], "0x8010");
  EXPECT_EQ(report["hasCoE"], true);
  EXPECT_EQ(report["coeAttributes"]["SdoInfo"], "");
  EXPECT_TRUE(report["txPdoMapped"].is_array());

  const json pd = esiJson(quoted(esiFixture("process_data.xml")));
  // One flag per TxPdo of process_data.xml, and only the first one is mapped.
  EXPECT_EQ(pd["txPdoMapped"], json({true, false, false, false, false}));
  // Catalog names join their nested levels with one backslash, written doubled in the C++ literal.
  EXPECT_EQ(pd["catalogIn"][2]["name"], "Identity\\Vendor ID");
  EXPECT_EQ(pd["coeObjects"][9]["bitOffset"], "48");
  EXPECT_EQ(pd["coeAttributes"]["PdoConfig"], "true");
}

TEST(EsiCommand, EveryDeviceAndTheErrors) {
  // Real files: every report is what --device N gives.
  for (const char* name : {"Beckhoff BKxxxx MDP.xml", "SMC EX260-SECx_V11.xml"}) {
    // --device all prints a JSON array with one report per device. Each element must hold its own
    // position as deviceIndex and must equal what --device d prints alone.
    const json all = esiJson("--device all " + quoted(corpus(name)));
    ASSERT_TRUE(all.is_array()) << name;
    ASSERT_GT(all.size(), 1u) << name;
    for (std::size_t d = 0; d < all.size(); ++d) {
      EXPECT_EQ(all[d]["deviceIndex"], d);
      EXPECT_EQ(all[d], esiJson("--device " + std::to_string(d) + " " + quoted(corpus(name))));
    }
  }
  const json bk = esiJson(quoted(corpus("Beckhoff BKxxxx MDP.xml")));
  // The module count comes from the module description file found beside the ESI file.
  EXPECT_EQ(bk["moduleCount"], 166) << "the module description file beside it";
  EXPECT_EQ(bk["slots"][0]["byIdent"], false);

  // Another module folder: the referenced file is not there.
  test::TempFolder dir;
  // --origin names the folder searched for the referenced module file. The empty temporary folder
  // holds none, so the count is 0 and the run still exits with 0.
  EXPECT_EQ(esiJson("--origin " + quoted(dir.path().string()) + " " +
                    quoted(corpus("Beckhoff BKxxxx MDP.xml")))["moduleCount"],
            0);

  // An index past the three devices still exits with 0 and still lists the devices. It puts an
  // error key where deviceIndex would be, and -1 gets the same error.
  const json outOfRange = esiJson("--device 5 " + quoted(esiFixture("three_devices.xml")));
  EXPECT_EQ(outOfRange["error"], "device index out of range");
  EXPECT_EQ(outOfRange["devices"].size(), 3u);
  EXPECT_FALSE(outOfRange.contains("deviceIndex"));
  EXPECT_EQ(esiJson("--device -1 " + quoted(esiFixture("three_devices.xml")))["error"],
            "device index out of range");

  // A root element other than EtherCATInfo reports decoded false without an error key. Under
  // --device all that one report is wrapped in a one-element array.
  const std::string notEsi = dir.write("module.xml", "<EtherCATModule/>").string();
  const json undecoded = esiJson(quoted(notEsi));
  EXPECT_EQ(undecoded["decoded"], false);
  EXPECT_FALSE(undecoded.contains("error"));
  const json undecodedAll = esiJson("--device all " + quoted(notEsi));
  ASSERT_EQ(undecodedAll.size(), 1u);
  EXPECT_EQ(undecodedAll[0]["decoded"], false);

  const std::string noDevice =
      dir.write("nodev.xml", "<EtherCATInfo><Vendor><Name>V</Name></Vendor></EtherCATInfo>")
          .string();
  // A decoded file with no Device element still gives one report under --device all, with no
  // deviceIndex.
  const json noDeviceAll = esiJson("--device all " + quoted(noDevice));
  ASSERT_EQ(noDeviceAll.size(), 1u);
  EXPECT_EQ(noDeviceAll[0]["decoded"], true);
  EXPECT_FALSE(noDeviceAll[0].contains("deviceIndex"));
}

TEST(EsiCommand, PlainTextAndBadInput) {
  // Without --json the report is plain text, and options may follow the file path.
  const test::CliResult text =
      runCli("esi " + quoted(esiFixture("three_devices.xml")) + " --device 1");
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_NE(text.out.find("Second device"), std::string::npos);
  EXPECT_NE(text.out.find("#x0000abcd"), std::string::npos);
  EXPECT_NE(text.out.find("#x6000"), std::string::npos);

  // Exit code 2 marks bad usage: no file, a missing file, or a device that is not a number.
  // Discarding stderr keeps the test output quiet.
  EXPECT_EQ(runCli("esi 2>/dev/null").exitCode, 2);
  EXPECT_EQ(runCli("esi /nonexistent/file.xml 2>/dev/null").exitCode, 2);
  EXPECT_EQ(
      runCli("esi " + quoted(esiFixture("three_devices.xml")) + " --device x 2>/dev/null").exitCode,
      2);
}

}  // namespace
}  // namespace quillon
