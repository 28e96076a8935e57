/*
 * Converts other byte encodings to UTF-8, and counts or cuts UTF-8 text by character.
 * nextCodePoint is the one decoder that utf8Length, utf8Left, latin1Bytes and sanitizeUtf8 walk
 * the text with, so a malformed byte always counts as one U+FFFD character one byte long.
 * appendUtf8 is the one encoder every converter writes through. decodeTextFile chooses a converter
 * from the byte-order mark and falls back to Windows-1252.
 */
#include "core/text/Utf8.h"

#include <array>

namespace quillon {

namespace {

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0u) == 0x80u;
}

bool isSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// Byte offset just past the first `count` characters of `text`.
std::size_t offsetAfter(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  // Stops at the end because nextCodePoint leaves pos unchanged there; a count larger than the
  // text yields text.size().
  for (std::size_t n = 0; n < count && pos < text.size(); ++n)
    nextCodePoint(text, pos);
  return pos;
}

// Code points of the bytes 0x80 to 0x9F in Windows-1252; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};

}  // namespace

char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return kReplacementCharacter;
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    // The mask keeps the lead's payload bits: for "é" (C3 A9), C3 & 1F is 3, and the loop below
    // makes (3 << 6) | 0x29 = 0xE9.
    value = lead & 0x1Fu;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
    minimum = 0x10000;
  } else {
    ++pos;  // continuation byte without a lead, or a lead that is never valid (C0, C1, F5-FF)
    return kReplacementCharacter;
  }
  // Checked before any continuation byte is read, so a sequence cut off at the end never reads
  // past it; only the lead is consumed and the bytes that follow are decoded on their own.
  if (text.size() - pos < length) {
    ++pos;
    return kReplacementCharacter;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!isContinuation(byte)) {
      ++pos;
      return kReplacementCharacter;
    }
    value = (value << 6) | (byte & 0x3Fu);
  }
  // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800, and so becomes U+FFFD.
  if (value < minimum || value > 0x10FFFF || isSurrogate(value)) {
    ++pos;
    return kReplacementCharacter;
  }
  pos += length;
  return value;
}

std::size_t utf8Length(std::string_view text) {
  std::size_t count = 0;
  // Each call moves pos forward at least one byte while pos < size, so the loop ends and counts
  // one character per call.
  for (std::size_t pos = 0; pos < text.size(); ++count)
    nextCodePoint(text, pos);
  return count;
}

std::string utf8Left(std::string_view text, std::size_t count) {
  return std::string(text.substr(0, offsetAfter(text, count)));
}

std::string utf8DropLast(std::string_view text, std::size_t count) {
  const std::size_t length = utf8Length(text);
  // For "aé" (length 2), dropping 1 keeps utf8Left(text, 1), which is "a".
  return length <= count ? std::string() : utf8Left(text, length - count);
}

void appendUtf8(std::string& out, char32_t codePoint) {
  // Invalid values are replaced before encoding, so the output is always well-formed.
  if (codePoint > 0x10FFFF || isSurrogate(codePoint)) codePoint = kReplacementCharacter;
  const auto byte = [&out](char32_t bits) { out += static_cast<char>(bits); };
  if (codePoint < 0x80) {
    byte(codePoint);
  } else if (codePoint < 0x800) {
    byte(0xC0 | (codePoint >> 6));
    byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    byte(0xE0 | (codePoint >> 12));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  } else {
    byte(0xF0 | (codePoint >> 18));
    byte(0x80 | ((codePoint >> 12) & 0x3F));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  }
}

std::string latin1Bytes(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    // Only the low byte is kept, so a character above U+00FF gives an unrelated byte: "€" (U+20AC)
    // becomes 0xAC.
    result += static_cast<char>(nextCodePoint(text, pos) & 0xFFu);
  }
  return result;
}

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string result;
  result.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte <= 0x9F) {
      // byte - 0x80 indexes the 32-entry table for 0x80 to 0x9F; every other byte's code point is
      // the byte value itself.
      appendUtf8(result, kWindows1252High[byte - 0x80]);
    } else {
      appendUtf8(result, byte);
    }
  }
  return result;
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  const std::size_t units = bytes.size() / 2;
  const auto unitAt = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    // In little-endian order the second byte is the high one: bytes 41 00 give 0x0041.
    return bigEndian ? (char32_t{first} << 8) | second : (char32_t{second} << 8) | first;
  };
  std::string result;
  result.reserve(bytes.size());
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t unit = unitAt(i);
    // i + 1 < units keeps the pair read inside the buffer; a high surrogate in the last unit falls
    // through and becomes U+FFFD.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      const char32_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        appendUtf8(result, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    appendUtf8(result, unit);  // a lone surrogate becomes U+FFFD here
  }
  return result;
}

std::string sanitizeUtf8(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();)
    appendUtf8(result, nextCodePoint(text, pos));
  return result;
}

std::string decodeTextFile(std::string_view bytes) {
  // Text after a UTF-8 mark is still sanitized, because the mark does not make the bytes that
  // follow well-formed.
  if (bytes.starts_with("\xEF\xBB\xBF")) return sanitizeUtf8(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return utf16ToUtf8(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return utf16ToUtf8(bytes.substr(2), true);
  return windows1252ToUtf8(bytes);
}

}  // namespace quillon
