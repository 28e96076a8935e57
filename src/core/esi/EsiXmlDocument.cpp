#include "core/esi/EsiXmlDocument.h"

#include <system_error>

#include "core/files/AtomicFile.h"
#include "core/text/TextUtil.h"
#include "core/text/Utf8.h"

namespace quillon {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments;

bool startsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

bool hasByteOrderMark(std::string_view bytes) {
  return startsWith(bytes, "\xEF\xBB\xBF") || startsWith(bytes, "\xFF\xFE") ||
         startsWith(bytes, "\xFE\xFF") || startsWith(bytes, std::string_view("\0\0\xFE\xFF", 4));
}

// Encodings whose bytes are Western European single-byte text.
bool isWesternSingleByte(const std::string& encoding) {
  const std::string name = asciiUpper(encoding);
  return name == "ISO-8859-1" || name == "ISO8859-1" || name == "ISO_8859-1" ||
         name == "LATIN1" || name == "LATIN-1" || name == "L1" || name == "WINDOWS-1252" ||
         name == "CP1252" || name == "X-CP1252";
}

}  // namespace

std::string declaredXmlEncoding(std::string_view bytes) {
  if (!startsWith(bytes, "<?xml")) return {};
  const std::size_t end = bytes.find("?>");
  const std::string_view declaration = bytes.substr(0, end);
  const std::size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return {};
  std::size_t pos = key + 8;
  while (pos < declaration.size() && isBlankOrControl(declaration[pos]))
    ++pos;
  if (pos >= declaration.size() || declaration[pos] != '=') return {};
  ++pos;
  while (pos < declaration.size() && isBlankOrControl(declaration[pos]))
    ++pos;
  if (pos >= declaration.size() || (declaration[pos] != '"' && declaration[pos] != '\'')) {
    return {};
  }
  const char quote = declaration[pos++];
  const std::size_t close = declaration.find(quote, pos);
  if (close == std::string_view::npos) return {};
  return std::string(declaration.substr(pos, close - pos));
}

bool isValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  const std::size_t size = bytes.size();
  while (pos < size) {
    // Runs of ASCII, the bulk of every ESI file, are skipped quickly.
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    if (nextCodePoint(bytes, pos) == kReplacementCharacter) {
      // U+FFFD written out in the file is valid; a malformed byte decodes the same but
      // advances by one byte only.
      if (pos - start != 3) return false;
    }
  }
  return true;
}

bool EsiXmlDocument::load(const std::filesystem::path& file) {
  doc_.reset();
  buffer_.clear();
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > kMaxFileSize) return false;
  std::string bytes;
  if (!readWholeFile(file, bytes)) return false;
  return loadBytes(std::move(bytes));
}

bool EsiXmlDocument::loadBytes(std::string bytes) {
  doc_.reset();
  buffer_.clear();
  if (bytes.size() > kMaxFileSize) return false;
  pugi::xml_encoding encoding = pugi::encoding_utf8;
  if (hasByteOrderMark(bytes) || startsWith(bytes, std::string_view("<\0?\0", 4)) ||
      startsWith(bytes, std::string_view("\0<\0?", 4))) {
    encoding = pugi::encoding_auto;  // Unicode with a mark, or UTF-16 without one
  } else if (isWesternSingleByte(declaredXmlEncoding(bytes)) || !isValidUtf8(bytes)) {
    bytes = windows1252ToUtf8(bytes);
  }
  buffer_ = std::move(bytes);
  const pugi::xml_parse_result result =
      doc_.load_buffer_inplace(buffer_.data(), buffer_.size(), kParseOptions, encoding);
  if (!result) {
    doc_.reset();
    buffer_.clear();
    return false;
  }
  return true;
}

pugi::xml_node EsiXmlDocument::topElement(const char* name) const {
  for (pugi::xml_node node = doc_.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_element && std::string_view(node.name()) == name) return node;
  }
  return {};
}

}  // namespace quillon
