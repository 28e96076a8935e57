/*
 * Checks Split_IP_Address. It is true only for four decimal parts from 0 to 255, with blanks
 * ignored. The parts are filled whenever the text has three dots, and left untouched otherwise.
 */
#include <gtest/gtest.h>

#include "core/shell/IpAddress.h"

namespace quillon {
namespace {

TEST(SplitIpAddress, Cases) {
  const struct {
    const char* text;
    bool valid;
    std::array<std::string, 4> parts;  // expected when the text has three dots
  } cases[] = {
      {"192.168.2.205", true, {"192", "168", "2", "205"}},
      {"  192 . 168 .2. 205  ", true, {"192", "168", "2", "205"}},
      {"10.0.0.1", true, {"10", "0", "0", "1"}},
      {"0.0.0.0", true, {"0", "0", "0", "0"}},
      {"255.255.255.255", true, {"255", "255", "255", "255"}},
      {"256.1.1.1", false, {"256", "1", "1", "1"}},
      {"a.b.c.d", false, {"a", "b", "c", "d"}},
      {"1..2.3", false, {"1", "", "2", "3"}},
      {"192.168.2.205.1", false, {"192", "168", "2", "205.1"}},
      {"1.2.3.-1", false, {"1", "2", "3", "-1"}},
  };
  // Parts are compared for invalid texts too: "192.168.2.205.1" splits at its first three dots,
  // leaving "205.1" last.
  for (const auto& c : cases) {
    std::array<std::string, 4> parts;
    EXPECT_EQ(Split_IP_Address(c.text, parts), c.valid) << c.text;
    EXPECT_EQ(parts, c.parts) << c.text;
  }
  for (const char* tooFewDots : {"", "   ", "192.168.2", "192", "1.2"}) {
    std::array<std::string, 4> parts{"w", "x", "y", "z"};
    EXPECT_FALSE(Split_IP_Address(tooFewDots, parts)) << tooFewDots;
    // Only the first part is checked; it keeps "w" when the text has fewer than three dots.
    EXPECT_EQ(parts[0], "w") << "outputs untouched for " << tooFewDots;
  }
}

}  // namespace
}  // namespace quillon
