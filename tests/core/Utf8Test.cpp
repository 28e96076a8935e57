#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/text/Utf8.h"

namespace quillon {
namespace {

// "Grüße €" holds 7 characters in 11 bytes (ü, ß two bytes each, € three).
constexpr std::string_view kGreeting =
    "Gr\xC3\xBC\xC3\x9F"
    "e \xE2\x82\xAC";
// U+1F600, outside the basic plane: four bytes, one character.
constexpr std::string_view kEmoji = "\xF0\x9F\x98\x80";

TEST(Utf8Test, CountsTakesAndDropsCharactersNotBytes) {
  EXPECT_EQ(utf8Length(""), 0u);
  EXPECT_EQ(utf8Length(kGreeting), 7u);
  EXPECT_EQ(utf8Length(kEmoji), 1u);

  EXPECT_EQ(utf8Left(kGreeting, 3), "Gr\xC3\xBC");
  EXPECT_EQ(utf8Left(kGreeting, 0), "");
  EXPECT_EQ(utf8Left(kGreeting, 100), kGreeting);

  EXPECT_EQ(utf8DropLast("Stra\xC3\x9F"
                         "e.lng",
                         4),
            "Stra\xC3\x9F"
            "e");
  EXPECT_EQ(utf8DropLast(kGreeting, 1),
            "Gr\xC3\xBC\xC3\x9F"
            "e ");
  EXPECT_EQ(utf8DropLast(kGreeting, 7), "");
  EXPECT_EQ(utf8DropLast("ab", 5), "");
  EXPECT_EQ(utf8DropLast(std::string("x") + std::string(kEmoji), 1), "x");
}

TEST(Utf8Test, MalformedBytesDecodeOneByOneAsReplacementCharacter) {
  const struct {
    std::string_view bytes;
    std::size_t characters;
  } cases[] = {
      {"\x80", 1},              // continuation without a lead
      {"\xC3", 1},              // truncated at the end
      {"\xE2\x82", 2},          // truncated three-byte sequence
      {"\xC0\xAF", 2},          // overlong "/"
      {"\xED\xA0\x80", 3},      // encoded surrogate
      {"\xF4\x90\x80\x80", 4},  // above U+10FFFF
      {"\xFF\xFEz", 3},
      {"\xC3(", 2},  // a lead followed by a non-continuation byte keeps that byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8Length(c.bytes), c.characters);
    std::size_t pos = 0;
    EXPECT_EQ(nextCodePoint(c.bytes, pos), kReplacementCharacter);
    EXPECT_EQ(pos, 1u);
    EXPECT_EQ(sanitizeUtf8(c.bytes), sanitizeUtf8(sanitizeUtf8(c.bytes)));
    EXPECT_LE(utf8Left(c.bytes, 1).size(), c.bytes.size());
  }
  std::size_t end = 3;
  EXPECT_EQ(nextCodePoint("abc", end), kReplacementCharacter);
  EXPECT_EQ(end, 3u);
}

TEST(Utf8Test, AppendEncodesEveryPlaneAndReplacesInvalidCodePoints) {
  const struct {
    char32_t codePoint;
    std::string_view bytes;
  } cases[] = {
      {U'A', "A"},
      {U'\u00B6', "\xC2\xB6"},
      {U'\u20AC', "\xE2\x82\xAC"},
      {U'\U0001F600', kEmoji},
      {0xD800, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string out;
    appendUtf8(out, c.codePoint);
    EXPECT_EQ(out, c.bytes);
    std::size_t pos = 0;
    if (c.codePoint <= 0x10FFFF && (c.codePoint < 0xD800 || c.codePoint > 0xDFFF)) {
      EXPECT_EQ(nextCodePoint(out, pos), c.codePoint);
      EXPECT_EQ(pos, out.size());
    }
  }
}

TEST(Utf8Test, Latin1BytesKeepTheLowEightBitsOfEachCharacter) {
  EXPECT_EQ(latin1Bytes("abc"), "abc");
  EXPECT_EQ(latin1Bytes("\xC3\xA4\xC2\xB6"), "\xE4\xB6");
  EXPECT_EQ(latin1Bytes("\xE2\x82\xAC"), "\xAC");  // U+20AC
  EXPECT_EQ(latin1Bytes(kEmoji), std::string(1, '\0'));
  EXPECT_EQ(latin1Bytes("\x80z"), "\xFDz");  // a malformed byte is U+FFFD
}

TEST(Utf8Test, Windows1252CoversTheWholeCodePage) {
  const struct {
    unsigned char byte;
    std::string_view utf8;
  } cases[] = {
      {0x41, "A"},
      {0x80, "\xE2\x82\xAC"},  // euro sign
      {0x81, "\xC2\x81"},      // undefined: same code point
      {0x8A, "\xC5\xA0"},      // S with caron
      {0x8D, "\xC2\x8D"},
      {0x8F, "\xC2\x8F"},
      {0x90, "\xC2\x90"},
      {0x93, "\xE2\x80\x9C"},  // left double quotation mark
      {0x96, "\xE2\x80\x93"},  // en dash
      {0x99, "\xE2\x84\xA2"},  // trade mark sign
      {0x9D, "\xC2\x9D"},
      {0x9F, "\xC5\xB8"},  // Y with diaeresis
      {0xA0, "\xC2\xA0"},
      {0xB6, "\xC2\xB6"},  // pilcrow
      {0xE9, "\xC3\xA9"},
      {0xFF, "\xC3\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(windows1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
        << std::hex << int{c.byte};
  }
  std::string everyByte;
  for (int b = 0; b < 256; ++b)
    everyByte += static_cast<char>(b);
  const std::string utf8 = windows1252ToUtf8(everyByte);
  EXPECT_EQ(utf8Length(utf8), 256u);
  EXPECT_EQ(sanitizeUtf8(utf8), utf8);
}

TEST(Utf8Test, Utf16InBothByteOrders) {
  // "A€" followed by U+1F600 as a surrogate pair.
  const std::string little("A\0\xAC\x20\x3D\xD8\x00\xDE", 8);
  const std::string big("\0A\x20\xAC\xD8\x3D\xDE\x00", 8);
  const std::string expected = std::string("A\xE2\x82\xAC") + std::string(kEmoji);
  EXPECT_EQ(utf16ToUtf8(little, false), expected);
  EXPECT_EQ(utf16ToUtf8(big, true), expected);

  const struct {
    std::string bytes;
    std::string_view utf8;
  } odd[] = {
      {std::string("\x3D\xD8", 2), "\xEF\xBF\xBD"},  // high surrogate at the end
      {std::string("\x00\xDE"
                   "A\0",
                   4),
       "\xEF\xBF\xBD"
       "A"},  // low surrogate alone
      {std::string("\x3D\xD8"
                   "A\0",
                   4),
       "\xEF\xBF\xBD"
       "A"},                          // high without a low
      {std::string("A\0B", 3), "A"},  // odd trailing byte
      {std::string(), ""},
  };
  for (const auto& c : odd)
    EXPECT_EQ(utf16ToUtf8(c.bytes, false), c.utf8);
}

TEST(Utf8Test, DecodeTextFileChoosesTheEncodingByByteOrderMark) {
  const struct {
    std::string bytes;
    std::string_view utf8;
  } cases[] = {
      {"\xEF\xBB\xBF\xC2\xB6x", "\xC2\xB6x"},
      {std::string("\xFF\xFE\xB6\0x\0", 6), "\xC2\xB6x"},
      {std::string("\xFE\xFF\0\xB6\0x", 6), "\xC2\xB6x"},
      {"\xB6x", "\xC2\xB6x"},                // no mark: Windows-1252
      {"\xC2\xB6x", "\xC3\x82\xC2\xB6x"},    // UTF-8 without a mark is read as 1252
      {"\xEF\xBB\xBF\x80", "\xEF\xBF\xBD"},  // malformed UTF-8 is repaired
      {"\xEF\xBB", "\xC3\xAF\xC2\xBB"},      // a partial mark is text
      {"\xFF\xFE", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decodeTextFile(c.bytes), c.utf8);
}

TEST(Utf8Test, ArbitraryBytesNeverBreakTheHelpers) {
  // A deterministic spread of byte strings of every length up to 9.
  std::uint32_t seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int length = round % 10;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      bytes += static_cast<char>(seed >> 24);
    }
    const std::size_t count = utf8Length(bytes);
    EXPECT_LE(count, bytes.size());
    EXPECT_EQ(utf8Left(bytes, count), bytes);
    EXPECT_EQ(utf8DropLast(bytes, 0), bytes);
    EXPECT_EQ(latin1Bytes(bytes).size(), count);
    const std::string decoded = decodeTextFile(bytes);
    EXPECT_EQ(sanitizeUtf8(decoded), decoded);
    EXPECT_EQ(utf8Length(sanitizeUtf8(bytes)), count);
  }
}

}  // namespace
}  // namespace quillon
