/*
 * Builds the language page of the options. Create_Lang_List scans the language folder for readable
 * .lng files, and offeredLanguages adds English when no file for it exists. languagePage then cuts
 * the sorted list into slots of kLanguagesPerPage, each with a flag picture. Both lists use
 * languageOrder, so English is inserted where a sort would put it.
 */
#include "core/shell/LanguagePages.h"

#include <algorithm>
#include <system_error>
#include <unistd.h>

#include "core/text/TextUtil.h"
#include "core/text/Utf8.h"

namespace quillon {

namespace {

// Compares case-blind and breaks ties on the exact bytes, so "ABC.lng" sorts before "abc.lng"
// because 'A' < 'a'. This is the strict weak order that both std::sort and upper_bound rely on.
bool languageOrder(const std::string& a, const std::string& b) {
  const std::string ua = asciiUpper(a), ub = asciiUpper(b);
  return ua != ub ? ua < ub : a < b;
}

}  // namespace

std::vector<std::string> Create_Lang_List(const std::filesystem::path& languageDir) {
  std::vector<std::string> files;
  std::error_code ec;
  std::filesystem::directory_iterator it(languageDir, ec);
  if (ec) return files;
  for (const std::filesystem::directory_entry& entry : it) {
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) continue;
    std::string name = entry.path().filename().string();
    // The suffix test is case-sensitive. A name of just ".lng" is dropped because it would leave
    // an empty language name.
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".lng") != 0) continue;
    if (::access(entry.path().c_str(), R_OK) != 0) continue;
    files.push_back(std::move(name));
  }
  std::sort(files.begin(), files.end(), languageOrder);
  return files;
}

std::vector<std::string> offeredLanguages(const std::filesystem::path& languageDir) {
  std::vector<std::string> files = Create_Lang_List(languageDir);
  const std::string english = "English.lng";  // the built-in language
  const bool listed = std::any_of(files.begin(), files.end(), [&](const std::string& file) {
    return equalsIgnoreAsciiCase(file, english);
  });
  // upper_bound keeps the list sorted only because Create_Lang_List sorted it with the same
  // comparator.
  if (!listed)
    files.insert(std::upper_bound(files.begin(), files.end(), english, languageOrder), english);
  return files;
}

int languagePageCount(int languageCount) {
  // Rounds up: 13 languages give (13 + 5) / 6 = 3 pages, and 0 languages give 0 pages.
  return (languageCount + kLanguagesPerPage - 1) / kLanguagesPerPage;
}

std::string languageNameOf(const std::string& fileName) {
  return utf8DropLast(fileName, 4);
}

std::vector<LanguageSlot> languagePage(const std::vector<std::string>& languageFiles,
                                       const std::filesystem::path& languageDir, int page) {
  std::vector<LanguageSlot> slots;
  // Without this check, a page of 0 or less would wrap page - 1 into a huge unsigned start index.
  if (page < 1) return slots;
  const std::size_t first = static_cast<std::size_t>(page - 1) * kLanguagesPerPage;
  for (std::size_t i = first; i < languageFiles.size() && i < first + kLanguagesPerPage; ++i) {
    LanguageSlot slot;
    slot.listIndex = static_cast<int>(i);
    slot.name = languageNameOf(languageFiles[i]);
    std::error_code ec;
    const std::filesystem::path own = languageDir / (slot.name + ".bmp");
    const std::filesystem::path fallback = languageDir / "DefaultFlag.bmp";
    // A missing or unreadable picture counts as absent; with neither picture present, flag stays
    // empty.
    if (std::filesystem::is_regular_file(own, ec)) {
      slot.flag = own;
    } else if (std::filesystem::is_regular_file(fallback, ec)) {
      slot.flag = fallback;
    }
    slots.push_back(std::move(slot));
  }
  return slots;
}

std::string languagePageLabel(const MessageList& messages, int page, int pageCount) {
  return messages[305] + std::to_string(page) + messages[306] + std::to_string(pageCount);
}

std::string languageChangeQuestion(const MessageList& messages, const std::string& from,
                                   const std::string& to) {
  return messages[316] + from + messages[317] + to + messages[318];
}

}  // namespace quillon
