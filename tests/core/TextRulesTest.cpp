/*
 * Tests the text rules of the core: integer reading with decimal and hexadecimal prefixes and a
 * fallback, a decimal-only variant, three different conventions for true and false, ESI numbers
 * written with a hash prefix and their hex formatting, and ASCII-only trimming and case handling.
 * Each table-driven check prints the input in quotes when it fails, so blank and empty inputs stay
 * visible in the message.
 */
#include <cstdint>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "core/text/EsiNumber.h"
#include "core/text/Flags.h"
#include "core/text/IntegerText.h"
#include "core/text/TextUtil.h"

namespace quillon {
namespace {

// One input and the 32-bit result expected from it; nullopt means the text must be refused, which
// is not the same as reading zero.
struct IntegerCase {
  std::string_view text;
  std::optional<std::int32_t> expected;
};

TEST(IntegerTextTest, ReadsDecimalAndHexadecimalAsAWhole) {
  // Hex is read as a 32-bit pattern, so "$FFFFFFFF" is -1 and "-0xFFFFFFFF" negates that -1 to 1,
  // while "$123456789" has nine digits and is refused. Leading blanks are accepted but trailing
  // ones are not, and a sign comes before the prefix: "-$1" reads, "$-1" does not.
  const IntegerCase cases[] = {
      {"0", 0},
      {"42", 42},
      {"+5", 5},
      {"-17", -17},
      {"007", 7},
      {" 12", 12},
      {"\t 12", 12},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$1A", 26},
      {"x1f", 31},
      {"X1F", 31},
      {"0x7FFFFFFF", 2147483647},
      {"0X80000000", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"0xffffffff", -1},
      {"$000000FF", 255},
      {"$123456789", std::nullopt},
      {"-$1", -1},
      {"+0x10", 16},
      {"-0xFFFFFFFF", 1},
      {"12 ", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"0x1G", std::nullopt},
      {"$-1", std::nullopt},
      {"- 5", std::nullopt},
      {"--5", std::nullopt},
      {"#x10", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(parseIntegerText(c.text), c.expected) << '"' << c.text << '"';
  }
}

// The fallback replaces only a refused text; a valid 0 or -1 comes back as read, even when it
// equals some other fallback.
TEST(IntegerTextTest, FallbackAppliesOnlyWhenTheTextIsNotAnInteger) {
  EXPECT_EQ(integerTextOr("", 7), 7);
  EXPECT_EQ(integerTextOr("12 ", -1), -1);
  EXPECT_EQ(integerTextOr("0", 7), 0);
  EXPECT_EQ(integerTextOr("$FFFFFFFF", 7), -1);
}

// The same range and blank rules as the general reader, but every hexadecimal prefix is refused.
TEST(IntegerTextTest, DecimalOnlyVariantRefusesHexadecimalPrefixes) {
  EXPECT_EQ(parseDecimalText(" 11"), 11);
  EXPECT_EQ(parseDecimalText("-1"), -1);
  EXPECT_EQ(parseDecimalText("2147483648"), std::nullopt);
  for (std::string_view text : {"$1", "x1", "0x1", "", "1 "}) {
    EXPECT_EQ(parseDecimalText(text), std::nullopt) << '"' << text << '"';
  }
}

// Only the exact text "1" is true, with no trimming, no leading zero and no words.
TEST(FlagsTest, DocumentFlagIsTrueOnlyForExactlyOne) {
  EXPECT_TRUE(isDocumentFlag("1"));
  for (std::string_view text : {"0", "", " 1", "1 ", "01", "True", "true"}) {
    EXPECT_FALSE(isDocumentFlag(text)) << '"' << text << '"';
  }
  EXPECT_EQ(documentFlagText(true), "1");
  EXPECT_EQ(documentFlagText(false), "0");
}

// The opposite default to the document flag: only the exact text "False" disables, and any other
// text, even an empty one, enables.
TEST(FlagsTest, DeviceIsEnabledUnlessExactlyFalse) {
  EXPECT_FALSE(isDeviceEnabledText("False"));
  for (std::string_view text : {"True", "", "false", "FALSE", "0", " False"}) {
    EXPECT_TRUE(isDeviceEnabledText(text)) << '"' << text << '"';
  }
  EXPECT_EQ(deviceEnableText(true), "True");
  EXPECT_EQ(deviceEnableText(false), "False");
}

// Blanks and control characters around the value are trimmed, then "1" or "true" in any case is
// accepted; inner blanks and extra letters are refused.
TEST(FlagsTest, EsiFlagIsTrimmedAndCaseInsensitive) {
  for (std::string_view text : {"true", "TRUE", "True", "1", " 1 ", "\ttrue\n"}) {
    EXPECT_TRUE(isEsiFlag(text)) << '"' << text << '"';
  }
  for (std::string_view text : {"0", "yes", "", "false", "t rue", "01", "truee"}) {
    EXPECT_FALSE(isEsiFlag(text)) << '"' << text << '"';
  }
}

// Each "#x" or "#X" pair becomes "0x" and a lone "#" stays as it is; the integer rule then
// applies, so "$10" still gives 16 and "#1" is refused.
TEST(EsiNumberTest, HashXBecomesZeroXThenTheIntegerRuleApplies) {
  EXPECT_EQ(esiToIntegerText("#x1A00"), "0x1A00");
  EXPECT_EQ(esiToIntegerText("a#Xb#x#"), "a0xb0x#");
  const IntegerCase cases[] = {
      {"#x1A00", 0x1A00},
      {"#X1a00", 0x1A00},
      {"6656", 6656},
      {"-#x1", -1},
      {"#xFFFFFFFF", -1},
      {"$10", 16},
      {"", std::nullopt},
      {"#x", std::nullopt},
      {"#x1A00 ", std::nullopt},
      {"#1", std::nullopt},
      {"#x123456789", std::nullopt},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(parseEsiNumber(c.text), c.expected) << '"' << c.text << '"';
  }
  EXPECT_EQ(esiNumberOr("bad", 3), 3);
}

// At least four upper-case digits are written and more when needed, e.g. 0x12345 gives five; the
// cast lets 0xFFFFFFFF round-trip as -1.
TEST(EsiNumberTest, FormatsAtLeastFourUpperCaseDigits) {
  const struct {
    std::uint32_t value;
    std::string_view text;
  } cases[] = {
      {0, "0x0000"},      {16, "0x0010"},       {0x1A00, "0x1A00"},
      {0xFFFF, "0xFFFF"}, {0x12345, "0x12345"}, {0xFFFFFFFF, "0xFFFFFFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatEsiHex(c.value), c.text);
    EXPECT_EQ(parseEsiNumber(formatEsiHex(c.value)), static_cast<std::int32_t>(c.value));
  }
}

// Bytes below 0x20 count as blanks at either end, while bytes above 0x7F are kept, so a multi-byte
// character survives trimming.
TEST(TextUtilTest, TrimRemovesBlanksAndControlCharactersAtTheEnds) {
  const struct {
    std::string_view text, both, left, right;
  } cases[] = {
      {"", "", "", ""},
      {" \t\r\n", "", "", ""},
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"\x01x\x1F", "x", "x\x1F", "\x01x"},
      {"\xC2\xB6 ", "\xC2\xB6", "\xC2\xB6 ", "\xC2\xB6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim(c.text), c.both);
    EXPECT_EQ(trimLeft(c.text), c.left);
    EXPECT_EQ(trimRight(c.text), c.right);
  }
  // A NUL inside the view is a control character too.
  EXPECT_EQ(trim(std::string_view("\0ab\0", 4)), "ab");
}

// Only a to z change case, so non-ASCII bytes never match a different byte, and texts of different
// lengths never compare equal.
TEST(TextUtilTest, UpperCaseIsAsciiOnly) {
  EXPECT_EQ(asciiUpper("aZ09-z\xC3\xA4"), "AZ09-Z\xC3\xA4");
  EXPECT_TRUE(equalsIgnoreAsciiCase("EtherCAT", "ETHERcat"));
  EXPECT_FALSE(equalsIgnoreAsciiCase("\xC3\xA4", "\xC3\x84"));
  EXPECT_FALSE(equalsIgnoreAsciiCase("ab", "abc"));
}

}  // namespace
}  // namespace quillon
