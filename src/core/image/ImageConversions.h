#pragma once

#include <cstdint>
#include <string_view>

#include "core/image/LittleEndian.h"

namespace quillon {

// How the image builder turns the texts of the project documents into numbers. Every result is
// a 32-bit pattern; the caller keeps as many low bytes as its field is wide.

// Identity values (vendor, product, revision, node address): the integer text as written; not
// an integer gives all 32 bits set.
std::uint32_t identityValue(std::string_view text);
// Sync manager values, indexes, sub-indexes, bit lengths and offsets of objects: "#x" (either
// case) first becomes "0x"; not an integer gives 0.
std::uint32_t hexCapableValue(std::string_view text);
// Plain values (alignment, flags, positions, start bits, times): not an integer gives 0.
std::uint32_t plainValue(std::string_view text);
// A process data entry's `Bit_Len`: the upper-cased text; not an integer gives 8.
std::uint32_t bitLengthValue(std::string_view text);
// The CoE attributes and `DS402Channels`: "TRUE" (trimmed, any case) gives 1, otherwise the
// integer text; "false" or an empty text gives 0.
std::uint32_t CoE_Flag_Value(std::string_view text);

// The firmware's code of an entry's data type: BIT 1, SINT 2, INT 3, DINT 4, USINT 5, UINT 6,
// UDINT 7, FLOAT32 8, STRING 9 (upper-cased, exact); anything else is 1.
std::uint8_t Datatype_Code(std::string_view datatype);
// The firmware's code of a CoE object's access: RO 2, WO 1, anything else (RW) 3.
std::uint8_t Access_Code(std::string_view access);

// An init command's data: pairs of hexadecimal digits, the first pair the first byte; an odd
// length gets a "0" in front ("ABC" is 0x0A 0xBC); a pair that is not hexadecimal gives 0.
Bytes decodeInitCommandData(std::string_view text);

}  // namespace quillon
