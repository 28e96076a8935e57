/*
 * Table-driven checks of the list filters. A plain text match ignores ASCII case and blanks around
 * the filter. A hexadecimal match accepts a number with or without a 0x or #x prefix. The device
 * and CoE object filters try several fields in turn.
 */
#include <gtest/gtest.h>

#include "core/text/ListFilter.h"

namespace quillon {
namespace {

TEST(ListFilter, AnyPartWithoutRegardToCase) {
  const struct {
    const char* text;
    const char* filter;
    bool match;
  } cases[] = {
      {"EL2008 8Ch. Dig. Output 24V, 0.5A", "el2008", true},
      {"EL2008 8Ch. Dig. Output 24V, 0.5A", "  output 24 ", true},
      {"EL2008 8Ch. Dig. Output 24V, 0.5A", "EL2024", false},
      {"anything", "", true},
      {"anything", "   ", true},
      {"", "a", false},
      {"Größe", "GRÖ", false},  // only ASCII letters fold
      {"Größe", "Grö", true},
  };
  // Streaming both strings names the failing row.
  for (const auto& c : cases)
    EXPECT_EQ(textMatchesFilter(c.text, c.filter), c.match) << c.text << " / " << c.filter;
  EXPECT_TRUE(anyTextMatchesFilter({"Inputs", "Status"}, "stat"));
  EXPECT_FALSE(anyTextMatchesFilter({"Inputs", "Status"}, "outputs"));
  // A blank filter accepts even an item that has no texts at all.
  EXPECT_TRUE(anyTextMatchesFilter({}, ""));
}

TEST(ListFilter, HexadecimalNumbersInEveryForm) {
  const struct {
    const char* number;
    const char* filter;
    bool match;
  } cases[] = {
      {"#x6060", "6060", true},    {"#x6060", "0x6060", true}, {"#x6060", "#x6060", true},
      {"#x6060", "#X6060", true},  {"#x6060", "606", true},    {"#x6060", "0x606", true},
      {"#x6060", "0x060", false},  // a prefixed number matches from its first digit
      {"#x6060", "0x", false},     {"#x6060", "6061", false},  {"0x1A00", "1a00", true},
      {"#x07d83052", "7d8", true},
  };
  // An unprefixed filter may match inside the digits, as 7d8 inside 07d83052. A prefixed one is
  // anchored at the number's first digit, so 0x060 fails against 6060 although 060 occurs in it.
  for (const auto& c : cases)
    EXPECT_EQ(hexNumberMatchesFilter(c.number, c.filter), c.match) << c.number << " / " << c.filter;
}

TEST(ListFilter, DeviceByNameProductCodeOrRevision) {
  EXPECT_TRUE(deviceMatchesFilter("EL2008 8Ch. Dig. Output", "#x07d83052", "#x00100000", "el2008"));
  EXPECT_TRUE(deviceMatchesFilter("EL2008", "#x07d83052", "#x00100000", "0x07d83052"));
  EXPECT_TRUE(deviceMatchesFilter("EL2008", "#x07d83052", "#x00100000", "00100000"));
  // A device matches when its name, product code or revision matches, and fails only when none
  // does.
  EXPECT_FALSE(deviceMatchesFilter("EL2008", "#x07d83052", "#x00100000", "EL2024"));
}

TEST(ListFilter, CoeObjectByIndexSubIndexOrName) {
  const struct {
    const char* filter;
    bool match;
  } cases[] = {
      {"6060", true},    {"0x6060", true},    {"#x6060", true},  {"modes of", true},
      {"6060:0", true},  {"0x6060:00", true}, {"#x6060:", true}, {"6060:1", false},
      {"6061:0", false}, {"1A00", false},     {"", true},
  };
  for (const auto& c : cases) {
    // A colon splits the filter into index and sub-index. The sub-index compares as a number, so
    // 00 equals 0, and an empty one after the colon is accepted.
    EXPECT_EQ(coeObjectMatchesFilter("#x6060", "0", "Modes of operation", c.filter), c.match)
        << c.filter;
  }
}

}  // namespace
}  // namespace quillon
