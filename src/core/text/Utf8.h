#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

// The character that stands for a byte that is not part of a well-formed UTF-8 sequence.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes the character that starts at byte `pos` of `text` and moves `pos` past it.
// A byte that does not start a well-formed sequence (stray continuation byte, truncated,
// overlong or surrogate sequence, value above U+10FFFF) decodes as U+FFFD and moves `pos` by
// one byte only. Never reads past the end; at or past the end it returns U+FFFD and leaves
// `pos` unchanged.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

// The number of characters of `text`; each malformed byte counts as one character.
std::size_t utf8Length(std::string_view text);

// The first `count` characters of `text` (all of it when it is shorter), as the bytes it
// holds.
std::string utf8Left(std::string_view text, std::size_t count);

// `text` without its last `count` characters (empty when it has no more than that).
std::string utf8DropLast(std::string_view text, std::size_t count);

// Appends `codePoint` to `out` in UTF-8; a surrogate or a value above U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

// One byte per character of `text`: the low 8 bits of its code point (a malformed byte,
// decoded as U+FFFD, gives 0xFD). For texts that go into 8-bit device images.
std::string latin1Bytes(std::string_view text);

// Converts bytes in the Windows-1252 code page (Western European) to UTF-8. The five bytes
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the code point of the
// same number.
std::string windows1252ToUtf8(std::string_view bytes);

// Converts UTF-16 bytes (without a byte-order mark) to UTF-8. Surrogate pairs give one
// character; a lone surrogate gives U+FFFD; an odd trailing byte is ignored.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);

// `text` with every malformed byte replaced by U+FFFD, so the result is well-formed UTF-8.
std::string sanitizeUtf8(std::string_view text);

// Decodes the contents of a text file to UTF-8. A byte-order mark selects UTF-8 (EF BB BF),
// UTF-16 LE (FF FE) or UTF-16 BE (FE FF) and is removed; without one the bytes are read as
// Windows-1252. The result is always well-formed UTF-8.
std::string decodeTextFile(std::string_view bytes);

}  // namespace quillon
