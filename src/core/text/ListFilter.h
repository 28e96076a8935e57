#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The filter boxes over the program's lists and grids. A filter text matches a row when it
// is empty (after trimming) or occurs in one of the row's texts, any part, ASCII letters
// compared without regard to case. Numbers written in hexadecimal match in any of the forms
// the user types or the ESI writes: "6060", "0x6060" and "#x6060" find "#x6060".

// True when `filter` (trimmed) is empty or occurs in `text`, ignoring ASCII letter case.
bool textMatchesFilter(std::string_view text, std::string_view filter);

// True when `filter` (trimmed) is empty or occurs in one of `texts`.
bool anyTextMatchesFilter(const std::vector<std::string>& texts, std::string_view filter);

// `text` without a leading "0x"/"0X"/"#x"/"#X" (a hexadecimal number's prefix).
std::string_view withoutHexPrefix(std::string_view text);

// True when `filter` matches the hexadecimal number `number`, the prefixes of both ignored
// ("0x6060" and "6060" both find "#x6060"), or matches its text as written.
bool hexNumberMatchesFilter(std::string_view number, std::string_view filter);

// A device of an ESI file (the device selection's row): name, product code or revision.
bool deviceMatchesFilter(std::string_view name, std::string_view productCode,
                         std::string_view revision, std::string_view filter);

// A CoE object: its index ("6060", "0x6060", "#x6060"), "index:sub-index" ("6060:0"), or
// its name.
bool coeObjectMatchesFilter(std::string_view index, std::string_view subIndex,
                            std::string_view name, std::string_view filter);

}  // namespace quillon
