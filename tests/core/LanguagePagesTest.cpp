/*
 * Checks the language picker helpers. Create_Lang_List gathers a folder's .lng files sorted
 * without regard to case. languagePageCount and languagePage cut that list into pages of six
 * slots, each carrying a name, a list index and an optional flag image. offeredLanguages adds
 * English when the folder has none.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/shell/LanguagePages.h"

namespace quillon {
namespace {

TEST(LanguagePages, SevenLanguagesMakeTwoPagesSortedWithoutCase) {
  test::TempFolder dir;
  for (const char* name :
       {"English", "deutsch", "Italiano", "Francais", "Espanol", "Polski", "Zulu"}) {
    dir.write(std::string(name) + ".lng", "");
  }
  // A different extension, a name that merely contains .lng and a folder ending in .lng must all
  // be left out of the list.
  dir.write("notes.txt", "");
  dir.write("Old.lng.bak", "");
  std::filesystem::create_directory(dir / "Folder.lng");

  const std::vector<std::string> list = Create_Lang_List(dir.path());
  // The lowercase deutsch sorts first, so the sort ignores case.
  EXPECT_EQ(list,
            (std::vector<std::string>{"deutsch.lng", "English.lng", "Espanol.lng", "Francais.lng",
                                      "Italiano.lng", "Polski.lng", "Zulu.lng"}));
  // Six slots per page: 7 files round up to 2 pages, 6 fill one, and 0 give none.
  EXPECT_EQ(languagePageCount(7), 2);
  EXPECT_EQ(languagePageCount(6), 1);
  EXPECT_EQ(languagePageCount(0), 0);
  EXPECT_EQ(languagePage(list, dir.path(), 1).size(), 6u);
  const std::vector<LanguageSlot> page2 = languagePage(list, dir.path(), 2);
  ASSERT_EQ(page2.size(), 1u);
  EXPECT_EQ(page2[0].name, "Zulu");
  // listIndex points into the whole list: slot 0 of page 2 is entry (2-1)*6+0 = 6.
  EXPECT_EQ(page2[0].listIndex, 6);
  EXPECT_TRUE(languagePage(list, dir.path(), 3).empty());
}

TEST(LanguagePages, FlagFallsBackToDefaultThenToNone) {
  test::TempFolder dir;
  dir.write("Deutsch.lng", "");
  dir.write("English.lng", "");
  dir.write("Deutsch.bmp", "BM");
  const auto list = Create_Lang_List(dir.path());
  auto page = languagePage(list, dir.path(), 1);
  // A flag is <name>.bmp beside the language file, else DefaultFlag.bmp, else none.
  EXPECT_EQ(page[0].flag, dir / "Deutsch.bmp");
  EXPECT_FALSE(page[1].flag.has_value());

  // The default flag, written after the first call, is still found, so flags are looked up on each
  // call.
  dir.write("DefaultFlag.bmp", "BM");
  page = languagePage(list, dir.path(), 1);
  EXPECT_EQ(page[1].flag, dir / "DefaultFlag.bmp");
}

TEST(LanguagePages, LabelAndQuestionTexts) {
  const MessageList messages;
  EXPECT_EQ(languagePageLabel(messages, 2, 3), "Page 2 / 3");
  EXPECT_EQ(languagePageLabel(messages, 1, 0), "Page 1 / 0");
  EXPECT_EQ(languageChangeQuestion(messages, "English", "Deutsch"),
            "Do you want to change the Language from English to Deutsch?");
  EXPECT_EQ(languageNameOf("Fran\xC3\xA7"
                           "ais.lng"),
            "Fran\xC3\xA7"
            "ais");
}

TEST(LanguagePages, EnglishIsAlwaysOffered) {
  test::TempFolder dir;
  // No language file at all: English alone, one page.
  EXPECT_EQ(offeredLanguages(dir.path()), (std::vector<std::string>{"English.lng"}));
  dir.write("Deutsch.lng", "");
  dir.write("Italiano.lng", "");
  EXPECT_EQ(offeredLanguages(dir.path()),
            (std::vector<std::string>{"Deutsch.lng", "English.lng", "Italiano.lng"}));
  // An English file of the folder is listed once.
  dir.write("english.lng", "");
  // A folder file spelled in another case takes the built-in English entry's place and keeps the
  // folder's spelling.
  EXPECT_EQ(offeredLanguages(dir.path()),
            (std::vector<std::string>{"Deutsch.lng", "english.lng", "Italiano.lng"}));
  EXPECT_EQ(offeredLanguages(dir / "missing"), (std::vector<std::string>{"English.lng"}));
}

}  // namespace
}  // namespace quillon
