/*
 * Checks the messages command, which prints indexed message texts as lines of the form STRn =
 * text. Each text is wrapped in pilcrows and each line ends in CR LF. Without options it prints
 * the built-in English texts. --language-dir and --language read an .lng file instead, and
 * --output writes the list to a file the command can read back.
 */
#include <gtest/gtest.h>

#include "../core/TempFolder.h"
#include "CliRunner.h"

namespace quillon {
namespace {

using test::quoted;
using test::runCli;

TEST(MessagesCommand, PrintsTheEnglishTextsExactly) {
  const test::CliResult result = runCli("messages");
  ASSERT_EQ(result.exitCode, 0);
  // Texts whose blanks at either end are part of them, and a few of every window.
  for (const char* line : {
           "STR0 = \xC2\xB6"
           "Begin\xC2\xB6\r\n",
           "STR9 = \xC2\xB6None Configuration Opened \xC2\xB6\r\n",
           "STR11 = \xC2\xB6Opened Configuration of the Converter : \xC2\xB6\r\n",
           "STR306 = \xC2\xB6 / \xC2\xB6\r\n",
           "STR317 = \xC2\xB6 to \xC2\xB6\r\n",
           "STR1269 = \xC2\xB6"
           "Error PROFINET!! Number Bytes Input must be between 0 and "
           "\xC2\xB6\r\n",
           "STR4808 = \xC2\xB6"
           "File already exists! Do you want to overwrite the file?"
           "\xC2\xB6\r\n",
           "STR5728 = \xC2\xB6It is not possible to select this PDO for exclude rules\xC2\xB6\r\n",
       }) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  }
  // The trailing blank in "STR99 " keeps longer indices such as STR990 from matching.
  EXPECT_EQ(result.out.find("STR99 "), std::string::npos) << "an empty text is not listed";
  // rfind from position 0 only tests whether the output starts with STR0.
  EXPECT_EQ(result.out.rfind("STR0 = ", 0), 0u) << "index order, starting at 0";
}

TEST(MessagesCommand, WrittenTemplateReadsBackAsTheSameList) {
  test::TempFolder dir;
  // A translation in the 8-bit code page, with blanks kept by the pilcrow.
  dir.write("in/Deutsch.lng",
            "STR0 = Anfang\r\nSTR9 = \xB6Keine Konfiguration ge\xF6"
            "ffnet \xB6\r\n"
            "STR317 = \xB6 nach \xB6 /#/ between two names\r\nSTR20 = a=b\r\n");
  const std::string out = (dir / "out" / "Copy.lng").string();
  std::filesystem::create_directories(dir / "out");
  const test::CliResult translated =
      runCli("messages --language-dir " + quoted((dir / "in").string()) +
             " --language Deutsch --output " + quoted(out));
  ASSERT_EQ(translated.exitCode, 0);
  const std::string written = test::readFile(out);
  ASSERT_EQ(written.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with a byte-order mark";

  const test::CliResult direct =
      runCli("messages --language-dir " + quoted((dir / "in").string()) + " --language Deutsch");
  const test::CliResult reread =
      runCli("messages --language-dir " + quoted((dir / "out").string()) + " --language Copy");
  ASSERT_EQ(reread.exitCode, 0);
  // Reading the written copy must print the same list as reading the source. The file's content
  // after the three-byte mark is that same text.
  EXPECT_EQ(reread.out, direct.out);
  EXPECT_EQ(written.substr(3), direct.out);
  EXPECT_NE(direct.out.find("STR9 = \xC2\xB6Keine Konfiguration ge\xC3\xB6"
                            "ffnet \xC2\xB6"),
            std::string::npos);
  EXPECT_NE(direct.out.find("STR317 = \xC2\xB6 nach \xC2\xB6\r\n"), std::string::npos);
}

TEST(MessagesCommand, BadInputExitsWithTwo) {
  EXPECT_EQ(runCli("messages --language-dir /nonexistent/folder 2>/dev/null").exitCode, 2);
  EXPECT_EQ(runCli("no-such-command 2>/dev/null").exitCode, 2);
  EXPECT_EQ(runCli("messages --output /nonexistent/folder/x.lng 2>/dev/null").exitCode, 2);
}

}  // namespace
}  // namespace quillon
