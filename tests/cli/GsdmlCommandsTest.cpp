/*
 * Tests two CLI commands. gsdml writes a GSDML file for a project folder, and gsdml-name only
 * prints a file name composed from a date and an optional user part. The gsdml tests compare the
 * written file with a fixture and check the printed lengths and station name. They also check that
 * bad folders or output paths exit with 2, print nothing and write nothing. The name tests show
 * how the user part is joined and trimmed, and which dates and characters are refused.
 */
#include <gtest/gtest.h>

#include "../core/TempFolder.h"
#include "CliRunner.h"

namespace quillon {
namespace {

using test::quoted;
using test::runCli;

const std::filesystem::path kFixtures = QUILLON_FIXTURES_DIR;

TEST(GsdmlCommand, WritesTheFileOfTheProjectWithoutAsking) {
  test::TempFolder dir;
  // ParGen.xml gives 100 for PROFINET_NB_IN and 20 for PROFINET_NB_OUT, and the expected output
  // pairs them as output length 100 and input length 20. A blank station name comes out as SERIAL.
  dir.write("Line1/ParGen.xml",
            "<Par_Gen><PROFINET_NAME_STA> </PROFINET_NAME_STA><PROFINET_NB_IN>100</PROFINET_NB_IN>"
            "<PROFINET_NB_OUT>20</PROFINET_NB_OUT></Par_Gen>");
  const auto out = dir.write("out/GSDML.xml", "an older file");  // replaced, no question
  const test::CliResult result =
      runCli("gsdml " + quoted((dir / "Line1").string()) + " " + quoted(out.string()));
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "input length: 20\noutput length: 100\nstation name: SERIAL\n");
  EXPECT_EQ(test::readFile(out), test::readFile(kFixtures / "gsdml" / "in100-out20-serial.xml"));

  // A project without ParGen.xml gets the generator's defaults.
  std::filesystem::create_directories(dir / "Empty");
  // With --json the keys are in snake case. Only substrings are checked, so key order and other
  // fields are free.
  const test::CliResult json = runCli("gsdml --json " + quoted((dir / "Empty").string()) + " " +
                                      quoted((dir / "out" / "e.xml").string()));
  ASSERT_EQ(json.exitCode, 0);
  EXPECT_NE(json.out.find("\"input_length\": 1438"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"station_name\": \"SERIAL\""), std::string::npos) << json.out;
}

TEST(GsdmlCommand, BadInputExitsWithTwo) {
  test::TempFolder dir;
  std::filesystem::create_directories(dir / "Line1");
  // Three usages: a missing project folder, an output folder that does not exist, and no output
  // path at all. Each must exit with 2 and print nothing to stdout.
  for (const std::string& args :
       {"gsdml " + quoted((dir / "missing").string()) + " " + quoted((dir / "x.xml").string()),
        "gsdml " + quoted((dir / "Line1").string()) + " " + quoted((dir / "no" / "x.xml").string()),
        "gsdml " + quoted((dir / "Line1").string())}) {
    SCOPED_TRACE(args);
    const test::CliResult result = runCli(args + " 2>/dev/null");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
  }
  // The missing-folder case must not have written its output file.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.xml"));
}

TEST(GsdmlNameCommand, ComposesTheName) {
  struct Case {
    const char* args;
    const char* name;
  };
  // A user part is joined with one underscore, and a leading underscore is not doubled. Inner and
  // leading blanks inside text are kept, and a user part of blanks only is dropped. A leap day is
  // a valid date.
  const Case cases[] = {
      {"--date 2026-03-05", "GSDML-V2.31-Velmora-DIZ9A40-20260305.xml"},
      {"--date 2026-03-05 --user-part line2", "GSDML-V2.31-Velmora-DIZ9A40_line2-20260305.xml"},
      {"--date 2026-03-05 --user-part _line2", "GSDML-V2.31-Velmora-DIZ9A40_line2-20260305.xml"},
      {"--date 2024-02-29 --user-part ' a'", "GSDML-V2.31-Velmora-DIZ9A40_ a-20240229.xml"},
      {"--date 2026-12-31 --user-part '  '", "GSDML-V2.31-Velmora-DIZ9A40-20261231.xml"},
  };
  for (const Case& c : cases) {
    const test::CliResult result = runCli(std::string("gsdml-name ") + c.args);
    EXPECT_EQ(result.exitCode, 0) << c.args;
    EXPECT_EQ(result.out, std::string(c.name) + "\n") << c.args;
  }
  const test::CliResult json = runCli("gsdml-name --json --date 2026-03-05");
  EXPECT_EQ(json.out, "{\n  \"name\": \"GSDML-V2.31-Velmora-DIZ9A40-20260305.xml\"\n}\n");
}

TEST(GsdmlNameCommand, RefusesBadDatesAndUserParts) {
  // Refused: an impossible day, an unpadded date, a date without dashes, a word, and user parts
  // with a path separator, colon, pipe or backslash.
  for (const char* args :
       {"--date 2026-02-30", "--date 2026-3-5", "--date 20260305", "--date tomorrow",
        "--user-part ../up", "--user-part 'a:b'", "--user-part 'a|b'", "--user-part 'x\\y'"}) {
    const test::CliResult result = runCli(std::string("gsdml-name ") + args + " 2>/dev/null");
    EXPECT_EQ(result.exitCode, 2) << args;
    EXPECT_EQ(result.out, "") << args;
  }
}

}  // namespace
}  // namespace quillon
