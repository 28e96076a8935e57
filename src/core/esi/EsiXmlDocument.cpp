#include "core/esi/EsiXmlDocument.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "core/text/TextUtil.h"
#include "core/xml/ParsePosition.h"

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
  return name == "ISO-8859-1" || name == "ISO8859-1" || name == "ISO_8859-1" || name == "LATIN1" ||
         name == "LATIN-1" || name == "L1" || name == "WINDOWS-1252" || name == "CP1252" ||
         name == "X-CP1252";
}

// The number of leading bytes of `bytes` that are ASCII (below 0x80), eight at a time.
std::size_t asciiPrefix(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  std::size_t pos = 0;
  const std::size_t size = bytes.size();
  for (; pos + 32 <= size; pos += 32) {
    std::uint64_t words[4];
    std::memcpy(words, bytes.data() + pos, 32);
    if ((words[0] | words[1] | words[2] | words[3]) & kHighBits) break;
  }
  for (; pos + 8 <= size; pos += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + pos, 8);
    if (word & kHighBits) break;
  }
  while (pos < size && static_cast<unsigned char>(bytes[pos]) < 0x80)
    ++pos;
  return pos;
}

// Windows-1252 to UTF-8, ASCII runs copied as they are. The five bytes the code page leaves
// undefined become the code point of the same number.
std::string fromWindows1252(std::string_view bytes) {
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t ascii = asciiPrefix(bytes.substr(pos));
    out.append(bytes.data() + pos, ascii);
    pos += ascii;
    if (pos >= bytes.size()) break;
    const auto byte = static_cast<unsigned char>(bytes[pos++]);
    const char32_t code = byte < 0xA0 ? kHigh[byte - 0x80] : byte;
    if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// Reads a whole file into `bytes` (not initialised first); false when it cannot be read or is
// larger than `limit`.
bool readFile(const std::filesystem::path& file, std::uintmax_t limit,
              std::unique_ptr<char[]>& bytes, std::size_t& size) {
  std::error_code error;
  const std::uintmax_t expected = std::filesystem::file_size(file, error);
  if (error || expected > limit) return false;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                           &std::fclose);
  if (!in) return false;
  std::size_t capacity = static_cast<std::size_t>(expected) + 1;
  bytes.reset(new char[capacity]);
  size = 0;
  // A file that changed size while it was read is read to its end, within the limit.
  for (;;) {
    size += std::fread(bytes.get() + size, 1, capacity - size, in.get());
    if (size < capacity || std::ferror(in.get())) break;
    if (capacity > limit) return false;
    std::unique_ptr<char[]> larger(new char[capacity * 2]);
    std::memcpy(larger.get(), bytes.get(), size);
    bytes = std::move(larger);
    capacity *= 2;
  }
  return !std::ferror(in.get()) && size <= limit;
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
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t pos = 0;
  while (pos < size) {
    // Runs of ASCII, the bulk of every ESI file, are skipped a word at a time.
    pos += asciiPrefix(bytes.substr(pos));
    if (pos >= size) break;
    // One multi-byte sequence: its lead byte gives the length and the range of the second
    // byte (which excludes overlong forms, surrogates and values above U+10FFFF).
    const unsigned char lead = data[pos];
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (pos + length > size) return false;
    if (data[pos + 1] < low || data[pos + 1] > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if ((data[pos + k] & 0xC0) != 0x80) return false;
    }
    pos += length;
  }
  return true;
}

bool EsiXmlDocument::load(const std::filesystem::path& file) {
  reset();
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  if (!readFile(file, kMaxFileSize, bytes, size)) {
    error_ = "cannot be read, or larger than " + std::to_string(kMaxFileSize) + " bytes";
    return false;
  }
  const std::string_view view(bytes.get(), size);
  if (needsConversion(view)) {
    text_ = fromWindows1252(view);
    bytes.reset();  // the file's bytes are not parsed: not kept beside their converted copy
    return parse(text_.data(), text_.size(), pugi::encoding_utf8);
  }
  raw_ = std::move(bytes);
  return parse(raw_.get(), size, encodingOf(view));
}

bool EsiXmlDocument::loadBytes(std::string bytes) {
  reset();
  if (bytes.size() > kMaxFileSize) {
    error_ = "larger than " + std::to_string(kMaxFileSize) + " bytes";
    return false;
  }
  text_ = needsConversion(bytes) ? fromWindows1252(bytes) : std::move(bytes);
  return parse(text_.data(), text_.size(), encodingOf(text_));
}

void EsiXmlDocument::reset() {
  error_.clear();
  doc_.reset();
  raw_.reset();
  text_.clear();
}

bool EsiXmlDocument::needsConversion(std::string_view bytes) {
  if (encodingOf(bytes) == pugi::encoding_auto) return false;
  return isWesternSingleByte(declaredXmlEncoding(bytes)) || !isValidUtf8(bytes);
}

pugi::xml_encoding EsiXmlDocument::encodingOf(std::string_view bytes) {
  // Unicode with a byte-order mark, or UTF-16 without one: pugixml converts it.
  if (hasByteOrderMark(bytes) || startsWith(bytes, std::string_view("<\0?\0", 4)) ||
      startsWith(bytes, std::string_view("\0<\0?", 4))) {
    return pugi::encoding_auto;
  }
  return pugi::encoding_utf8;
}

bool EsiXmlDocument::parse(char* data, std::size_t size, pugi::xml_encoding encoding) {
  const pugi::xml_parse_result result =
      doc_.load_buffer_inplace(data, size, kParseOptions, encoding);
  if (result) return true;
  // Counted in the bytes as parsed (converted to UTF-8 when they were not).
  std::string error = xml::parseFailureText(std::string_view(data, size), result);
  reset();
  error_ = std::move(error);
  return false;
}

pugi::xml_node EsiXmlDocument::topElement(const char* name) const {
  for (pugi::xml_node node = doc_.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_element && std::string_view(node.name()) == name) return node;
  }
  return {};
}

}  // namespace quillon
