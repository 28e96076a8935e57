/*
 * Checks the text-to-number converters, the datatype and access codes, and the decoding of
 * init-command data, one table row per input. Each failing row prints its text, so the broken case
 * can be found in the table.
 */
#include <gtest/gtest.h>

#include "core/image/ImageConversions.h"

namespace quillon {
namespace {

// The table fixes each converter's fallback. identityValue gives 0xFFFFFFFF for "", "#x2" or any
// other text it does not take. hexCapableValue also reads "#x"/"#X" and falls back to 0. In
// plainValue "-1" wraps to 0xFFFFFFFF. bitLengthValue defaults to 8 and reads "$" hex.
TEST(ImageConversions, NumbersFromDocumentTexts) {
  const struct {
    // Every converter shares this signature, so one table can mix all five.
    std::uint32_t (*convert)(std::string_view);
    const char* text;
    std::uint32_t value;
  } cases[] = {
      {identityValue, "0x00000002", 2},
      {identityValue, "0xFFFFFFFF", 0xFFFFFFFF},
      {identityValue, "#x2", 0xFFFFFFFF},
      {identityValue, "", 0xFFFFFFFF},
      {identityValue, "1234", 1234},
      {hexCapableValue, "#x1000", 4096},
      {hexCapableValue, "#X1000", 4096},
      {hexCapableValue, "0x1000", 4096},
      {hexCapableValue, "4096", 4096},
      {hexCapableValue, "x", 0},
      {hexCapableValue, "", 0},
      {plainValue, "12", 12},
      {plainValue, "#x12", 0},
      {plainValue, "-1", 0xFFFFFFFF},
      {bitLengthValue, "", 8},
      {bitLengthValue, "16", 16},
      {bitLengthValue, "abc", 8},
      {bitLengthValue, "$ff", 255},
      {CoE_Flag_Value, "true", 1},
      {CoE_Flag_Value, "TRUE ", 1},
      {CoE_Flag_Value, "1", 1},
      {CoE_Flag_Value, "false", 0},
      {CoE_Flag_Value, "", 0},
      {CoE_Flag_Value, "2", 2},
      {CoE_Flag_Value, " 1", 1},  // a leading blank is allowed by the integer rule
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.convert(c.text), c.value) << c.text;
}

TEST(ImageConversions, TypeAndAccessCodes) {
  const struct {
    const char* text;
    int code;
  } types[] = {{"BIT", 1},  {"SINT", 2},  {"INT", 3},     {"DINT", 4},   {"USINT", 5},
               {"uint", 6}, {"UDINT", 7}, {"FLOAT32", 8}, {"STRING", 9}, {"bool", 1},
               {"REAL", 1}, {"", 1},      {" UINT", 1}};
  // Datatype_Code ignores case ("uint" gives 6) but does not trim blanks. Unknown names, "bool",
  // "REAL" and "" all give 1, the BIT code.
  for (const auto& t : types)
    EXPECT_EQ(Datatype_Code(t.text), t.code) << t.text;
  EXPECT_EQ(Access_Code("ro"), 2);
  // Access_Code trims blanks, and an empty text gives 3, like "rw".
  EXPECT_EQ(Access_Code(" wo "), 1);
  EXPECT_EQ(Access_Code("rw"), 3);
  EXPECT_EQ(Access_Code(""), 3);
}

TEST(ImageConversions, InitCommandData) {
  // An odd digit count reads as if led by a 0, so "ABC" gives 0x0A, 0xBC. A non-hex pair like "zz"
  // gives 0.
  EXPECT_EQ(decodeInitCommandData("ABC"), (Bytes{0x0A, 0xBC}));
  EXPECT_EQ(decodeInitCommandData("0102ff"), (Bytes{0x01, 0x02, 0xFF}));
  EXPECT_EQ(decodeInitCommandData("zz10"), (Bytes{0x00, 0x10}));
  EXPECT_TRUE(decodeInitCommandData("").empty());
}

}  // namespace
}  // namespace quillon
