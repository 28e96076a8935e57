/*
 * Tests how language files fill a MessageList. applyLanguageLine parses one "STRn = text" line,
 * and readLanguageFile decodes a whole file according to its byte-order mark. loadLanguage resets
 * the list to English and applies a named file from the language folder. languageFileTemplate
 * writes a list in a form that reads back to the same list. Results are compared against a marked
 * or default list with firstDifference, so any stray change shows.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/shell/LanguageFile.h"
#include "core/shell/MessageList.h"
#include "core/text/Utf8.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Put before a template so the file is read as UTF-8 and not as Windows-1252.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A list in which every entry reads "#", so that any change a line makes shows.
MessageList markedList() {
  MessageList list;
  for (int i = 0; i < MessageList::kCount; ++i)
    list.set(i, "#");
  return list;
}

// The first index at which the two lists differ, if any.
std::optional<int> firstDifference(const MessageList& a, const MessageList& b) {
  // Scans every index below kCount, so a change anywhere is found, not only at the index under
  // test.
  for (int i = 0; i < MessageList::kCount; ++i) {
    if (a[i] != b[i]) return i;
  }
  return std::nullopt;
}

// `utf8` as UTF-16 bytes with a byte-order mark.
std::string utf16WithBom(std::string_view utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  const auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = nextCodePoint(utf8, pos);
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

struct LineCase {
  std::string_view line;
  int index;  // -1: the line changes nothing
  std::string_view text;
};

TEST(LanguageLineTest, AppliesEntriesAndIgnoresEverythingElse) {
  // For example, "STR11= Opened" writes entry 1, and "STR7= x" leaves no index digits, so nothing
  // changes. Indices up to 5899 are taken, while 6000, negative and overflowing ones are not.
  // "STR" must be upper case at the start of the line, and a text empty after blanks changes
  // nothing.
  const LineCase cases[] = {
      // The character just before "=" is the separator, not part of the index.
      {"STR11= Opened", 1, "Opened"},
      {"STR7= x", -1, ""},
      {"STR11\xC2\xB6= x", 11, "x"},
      {"STR0 = zero", 0, "zero"},
      {"STR5899 = last", 5899, "last"},
      {"STR 12 = x", 12, "x"},
      {"\t  STR7\t=\tseven \r", 7, "seven"},
      {"STR6000 = x", -1, ""},
      {"STR-1 = x", -1, ""},
      {"STR2147483648 = x", -1, ""},
      {"STR$10 = x", -1, ""},
      {"STRx = y", -1, ""},
      {"STR= x", -1, ""},
      {"STR7 x", -1, ""},
      {"str12 = x", -1, ""},
      {"Str12 = x", -1, ""},
      {"; STR12 = x", -1, ""},
      {"STR7 =", -1, ""},
      {"STR7 =  \t", -1, ""},
      // Text: an "=" after the first belongs to it; "/#/" starts a comment.
      {"STR20 = a=b", 20, "a=b"},
      {"STR20 = 5 = 6", 20, "5 = 6"},
      {"STR12 = /#/ note", -1, ""},
      {"STR12 = /#/", -1, ""},
      {"STR13 = a /#/ b /#/ c", 13, "a"},
      {"STR13 = a\x01", 13, "a"},
      // The pilcrow keeps blanks: one leading is removed, the text stops at the next.
      {"STR11 = \xC2\xB6Opened Configuration of the Converter : \xC2\xB6 /#/ label", 11,
       "Opened Configuration of the Converter : "},
      {"STR317 = \xC2\xB6 to \xC2\xB6", 317, " to "},
      {"STR5 = \xC2\xB6\xC2\xB6", 5, ""},
      {"STR5 = \xC2\xB6", 5, ""},
      {"STR5 = \xC2\xB6 /#/", 5, ""},
      {"STR13 = x\xC2\xB6y", 13, "x"},
      {"STR13 = \xC2\xB6  a \xC2\xB6 b", 13, "  a "},
      {"STR13 = caf\xC3\xA9 \xE2\x82\xAC", 13, "caf\xC3\xA9 \xE2\x82\xAC"},
  };
  // After checking the expected entry the loop puts "#" back, so the comparison catches any other
  // entry the line touched.
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    MessageList list = markedList();
    applyLanguageLine(list, c.line);
    if (c.index >= 0) {
      EXPECT_EQ(list[c.index], c.text);
      list.set(c.index, "#");
    }
    EXPECT_EQ(firstDifference(list, markedList()), std::nullopt);
  }
}

class LanguageFileTest : public ::testing::Test {
 protected:
  // Each test gets its own root under the temp folder, made unique by a clock stamp and a counter,
  // with a LANGUAGE subfolder for the files.
  void SetUp() override {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    root_ = fs::temp_directory_path() /
            ("quillon_language_" + std::to_string(stamp) + "_" + std::to_string(counter++));
    dir_ = root_ / "LANGUAGE";
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code error;
    fs::remove_all(root_, error);
  }

  fs::path write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  fs::path writeLanguage(std::string_view name, std::string_view bytes) {
    // The name becomes a u8string so its bytes are taken as UTF-8 when forming the path, which
    // non-ASCII names need.
    return write(dir_ / fs::path(std::u8string(name.begin(), name.end()) + u8".lng"), bytes);
  }

  fs::path root_;
  fs::path dir_;
};

// The same content is read as UTF-8 with a BOM and as UTF-16 in both byte orders. It mixes CR LF,
// LF and a lone CR, and its last line has no ending. For entry 15 the later line wins.
TEST_F(LanguageFileTest, ReadsEveryEncodingAndLineEnding) {
  // Entry 11 with a trailing blank, entry 317 with blanks at both ends, entry 15 set twice.
  const std::string utf8 =
      "Language file\r\n"
      "STR11 = \xC2\xB6\xC3\x96"
      "ffnen : \xC2\xB6 /#/ label\r\n"
      "\r\n"
      "STR15 = first\n"
      "STR317 = \xC2\xB6 \xE2\x86\x92 \xC2\xB6\r"
      "STR15 = Neu \xF0\x9F\x98\x80";
  const struct {
    std::string_view name;
    std::string bytes;
  } files[] = {
      {"utf8", std::string(kUtf8Bom) + utf8},
      {"utf16le", utf16WithBom(utf8, false)},
      {"utf16be", utf16WithBom(utf8, true)},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    MessageList list;
    ASSERT_TRUE(readLanguageFile(list, writeLanguage(f.name, f.bytes)));
    EXPECT_EQ(list[11],
              "\xC3\x96"
              "ffnen : ");
    EXPECT_EQ(list[317], " \xE2\x86\x92 ");
    EXPECT_EQ(list[15], "Neu \xF0\x9F\x98\x80");
    // Entry 16 appears in no line, so it keeps its English default.
    EXPECT_EQ(list[16], MessageList()[16]);
  }
}

// Without a byte-order mark, single bytes are converted from Windows-1252 to UTF-8, and byte 0xB6
// serves as the pilcrow.
TEST_F(LanguageFileTest, WithoutByteOrderMarkTheFileIsWindows1252) {
  MessageList list;
  ASSERT_TRUE(readLanguageFile(list, writeLanguage("Fran\xC3\xA7"
                                                   "ais",
                                                   "STR11 = \xB6"
                                                   "Caf\xE9 \x80 \xB6 /#/ x\r\n"
                                                   "STR12 = \x93quoted\x94\r\n")));
  EXPECT_EQ(list[11], "Caf\xC3\xA9 \xE2\x82\xAC ");
  EXPECT_EQ(list[12], "\xE2\x80\x9Cquoted\xE2\x80\x9D");
}

TEST_F(LanguageFileTest, UnreadableFilesReportFailureAndChangeNothing) {
  fs::create_directory(dir_ / "Folder.lng");
  // A missing file, a folder named like a .lng file, and an empty path each return false and leave
  // the list as constructed.
  for (const fs::path& file : {dir_ / "Missing.lng", dir_ / "Folder.lng", fs::path()}) {
    MessageList list;
    EXPECT_FALSE(readLanguageFile(list, file)) << file;
    EXPECT_EQ(firstDifference(list, MessageList()), std::nullopt);
  }
}

TEST_F(LanguageFileTest, LoadLanguageAppliesTheFileOverEnglish) {
  writeLanguage("Deutsch", "STR15 = Neue Konfiguration\r\n");
  MessageList list;
  // Entry 16 is set beforehand to show that loadLanguage restores the English texts before
  // applying the file.
  list.set(16, "left over from an earlier language");

  EXPECT_EQ(loadLanguage(list, dir_, "Deutsch"), "Deutsch");
  EXPECT_EQ(list[15], "Neue Konfiguration");
  list.set(15, MessageList()[15]);
  EXPECT_EQ(firstDifference(list, MessageList()), std::nullopt);
}

TEST_F(LanguageFileTest, LoadLanguageFallsBackToEnglish) {
  write(root_ / "Outside.lng", "STR15 = outside\r\n");
  fs::create_directory(dir_ / "Folder.lng");
  fs::create_directory(dir_ / "sub");
  write(dir_ / "sub" / "Nested.lng", "STR15 = nested\r\n");
  // All of these come back as "English": a missing name, an empty one, a folder, names leading out
  // of the folder or into a subfolder, and "English" itself.
  const std::string_view names[] = {
      "Missing", "", "Folder", "../Outside", "..\\Outside", "sub/Nested", "..", "English",
  };

  // With English.lng present it is applied over the defaults; without it, the list is the plain
  // defaults.
  for (const bool withEnglishFile : {false, true}) {
    if (withEnglishFile) writeLanguage("English", "STR15 = New Project\r\n");
    for (std::string_view name : names) {
      SCOPED_TRACE(std::string(name) + (withEnglishFile ? " with English.lng" : ""));
      MessageList list;
      list.set(16, "left over from an earlier language");
      EXPECT_EQ(loadLanguage(list, dir_, name), "English");
      MessageList expected;
      if (withEnglishFile) expected.set(15, "New Project");
      EXPECT_EQ(firstDifference(list, expected), std::nullopt);
    }
  }
}

TEST_F(LanguageFileTest, LoadLanguageKeepsTheNameOfAnExistingButEmptyFile) {
  writeLanguage("Leer", "");
  MessageList list;
  // An empty file still counts as found, so its name is returned while the list stays English.
  EXPECT_EQ(loadLanguage(list, dir_, "Leer"), "Leer");
  EXPECT_EQ(firstDifference(list, MessageList()), std::nullopt);
}

TEST_F(LanguageFileTest, TemplateWritesOneWrappedLinePerNonEmptyEntry) {
  MessageList list;
  list.set(3, " x ");
  list.set(4, "");
  const std::string text = languageFileTemplate(list);
  // Each entry becomes "STRn = " plus its text between pilcrows, then CR LF. Entry 4 is empty and
  // gets no line, so STR3 is followed directly by STR5.
  EXPECT_TRUE(text.starts_with("STR0 = \xC2\xB6" + list[0] + "\xC2\xB6\r\n"));
  EXPECT_NE(text.find("\r\nSTR3 = \xC2\xB6 x \xC2\xB6\r\nSTR5 = "), std::string::npos);
  EXPECT_TRUE(text.ends_with("\xC2\xB6\r\n"));
}

TEST_F(LanguageFileTest, TemplateReadsBackToTheSameList) {
  // The English texts themselves (none holds a pilcrow, "/#/" or a line break), and a list
  // with translated entries that need the pilcrow to keep their blanks.
  MessageList english;
  MessageList translated;
  translated.set(0, "Anfang");
  translated.set(11, "Offene Konfiguration : ");
  translated.set(317, " nach ");
  translated.set(20, "a = b");
  translated.set(21, "\tTab\t");
  translated.set(22,
                 "Gr\xC3\xBC\xC3\x9F"
                 "e \xE2\x82\xAC \xF0\x9F\x98\x80");
  translated.set(5899, "last");
  for (const MessageList* list : {&english, &translated}) {
    // The BOM makes the template read as UTF-8. Both lists are written to the same file name in
    // turn.
    writeLanguage("RoundTrip", std::string(kUtf8Bom) + languageFileTemplate(*list));
    MessageList loaded;
    // Entry 12 must be reset by loadLanguage for the loaded list to match.
    loaded.set(12, "left over");
    ASSERT_EQ(loadLanguage(loaded, dir_, "RoundTrip"), "RoundTrip");
    EXPECT_EQ(firstDifference(loaded, *list), std::nullopt);
  }
}

}  // namespace
}  // namespace quillon
