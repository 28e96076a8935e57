#include "core/shell/LanguageFile.h"

#include <system_error>

#include "core/files/AtomicFile.h"
#include "core/files/SafeName.h"
#include "core/text/IntegerText.h"
#include "core/text/TextUtil.h"
#include "core/text/Utf8.h"

namespace quillon {

namespace {

// The pilcrow sign U+00B6 in UTF-8; the text of a line is decoded to UTF-8 before it is read.
constexpr std::string_view kPilcrow = "\xC2\xB6";
constexpr std::string_view kCommentMark = "/#/";
constexpr std::string_view kEnglish = "English";

std::filesystem::path pathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// A language name becomes a file name in the language folder; a name that could point
// elsewhere (a separator, a drive, a parent step) is treated as a language without a file.
bool isPlainLanguageName(std::string_view name) {
  return isSafePathComponent(name) && !contains(name, "..") && !contains(name, ":");
}

bool isRegularFile(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

// The bytes of a language file; false for anything but a readable regular file.
bool readLanguageFile(const std::filesystem::path& file, std::string& contents) {
  return isRegularFile(file) && readWholeFile(file, contents);
}

}  // namespace

void applyLanguageLine(MessageList& list, std::string_view line) {
  const std::string entry = trim(line);
  if (!entry.starts_with("STR")) return;

  const std::size_t equals = entry.find('=');
  if (equals == std::string::npos) return;

  // The index stands between "STR" and the character just before the "=", which is the
  // separator and not part of it: "STR11= x" names entry 1.
  const std::string_view beforeEquals = std::string_view(entry).substr(3, equals - 3);
  const std::optional<std::int32_t> index = parseDecimalText(trim(utf8DropLast(beforeEquals, 1)));
  if (!index || !MessageList::isValidIndex(*index)) return;

  std::string text = trim(std::string_view(entry).substr(equals + 1));
  if (text.empty()) return;

  if (const std::size_t comment = text.find(kCommentMark); comment != std::string::npos) {
    text = trim(std::string_view(text).substr(0, comment));
    if (text.empty()) return;
  }

  if (text.starts_with(kPilcrow)) text.erase(0, kPilcrow.size());
  if (const std::size_t end = text.find(kPilcrow); end != std::string::npos) text.resize(end);

  list.set(*index, std::move(text));
}

bool readLanguageFile(MessageList& list, const std::filesystem::path& file) {
  std::string bytes;
  if (!readLanguageFile(file, bytes)) return false;
  const std::string text = decodeTextFile(bytes);

  // Lines end with CR LF, LF or CR.
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string::npos) end = text.size();
    applyLanguageLine(list, std::string_view(text).substr(begin, end - begin));
    begin = end;
    if (begin < text.size() && text[begin] == '\r') ++begin;
    if (begin < text.size() && text[begin] == '\n') ++begin;
  }
  return true;
}

std::string loadLanguage(MessageList& list, const std::filesystem::path& languageDir,
                         std::string_view languageName) {
  list.resetToEnglish();
  if (isPlainLanguageName(languageName)) {
    const std::filesystem::path file =
        languageDir / pathFromUtf8(std::string(languageName) + ".lng");
    if (isRegularFile(file)) {
      // A file that exists but cannot be read leaves the English texts; the language stays.
      readLanguageFile(list, file);
      return std::string(languageName);
    }
  }
  const std::filesystem::path english = languageDir / pathFromUtf8(std::string(kEnglish) + ".lng");
  if (isRegularFile(english)) readLanguageFile(list, english);
  return std::string(kEnglish);
}

std::string languageFileTemplate(const MessageList& list) {
  std::string result;
  for (int index = 0; index < MessageList::kCount; ++index) {
    const std::string& text = list[index];
    if (text.empty()) continue;
    result += "STR";
    result += std::to_string(index);
    result += " = ";
    result += kPilcrow;
    result += text;
    result += kPilcrow;
    result += "\r\n";
  }
  return result;
}

}  // namespace quillon
