#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/shell/MessageList.h"

namespace quillon {

// The language page of the options: the language files of LANGUAGE shown six to a page,
// each with its flag picture.

inline constexpr int kLanguagesPerPage = 6;

// The language file names ("Deutsch.lng") of `languageDir`: regular, readable files whose
// name ends in ".lng", sorted without regard to letter case.
std::vector<std::string> Create_Lang_List(const std::filesystem::path& languageDir);

// The languages the options offer: those of `languageDir` and always English, the built-in
// language, also without an "English.lng" (so the user can always get back to it); sorted
// as Create_Lang_List sorts.
std::vector<std::string> offeredLanguages(const std::filesystem::path& languageDir);

// The number of pages for `languageCount` languages (0 for none).
int languagePageCount(int languageCount);

// A language file name without its last four characters (the ".lng").
std::string languageNameOf(const std::string& fileName);

// One shown slot of a language page.
struct LanguageSlot {
  int listIndex = 0;                          // position in the language list, from 0
  std::string name;                           // the language name
  std::optional<std::filesystem::path> flag;  // its picture, or the default flag, or none
};

// The slots of page `page` (from 1): at most six, the languages 6 × (page − 1) + 1 onwards.
std::vector<LanguageSlot> languagePage(const std::vector<std::string>& languageFiles,
                                       const std::filesystem::path& languageDir, int page);

// The page label, "Page 2 / 3" in English.
std::string languagePageLabel(const MessageList& messages, int page, int pageCount);

// The question before a language change: "Do you want to change the Language from English to
// Deutsch?" in English.
std::string languageChangeQuestion(const MessageList& messages, const std::string& from,
                                   const std::string& to);

}  // namespace quillon
