#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// ESI files write hexadecimal numbers as "#x1A00". Returns `text` with every "#x" or "#X"
// replaced by "0x", ready for the integer text rule.
std::string esiToIntegerText(std::string_view text);

// An ESI number: esiToIntegerText, then parseIntegerText. No value for the empty text or a
// text that does not read as a whole.
std::optional<std::int32_t> parseEsiNumber(std::string_view text);

// parseEsiNumber, or `fallback` when the text is not a number.
std::int32_t esiNumberOr(std::string_view text, std::int32_t fallback);

// A computed index written back as ESI text: "0x" and at least four upper-case hexadecimal
// digits (16 gives "0x0010", 6656 "0x1A00", 74565 "0x12345").
std::string formatEsiHex(std::uint32_t value);

}  // namespace quillon
