#pragma once

#include <string>
#include <string_view>

#include "core/shell/Clock.h"

namespace quillon {

// The GSDML file of the gateway is named like every GSDML file: schema version, maker and
// product, an optional part of the user's and the date of issue, for example
// "GSDML-V2.31-Velmora-DIZ9A40_line2-20260305.xml".

// The fixed first part of the name.
inline constexpr const char* kGsdmlFirstPart = "GSDML-V2.31-Velmora-DIZ9A40";

// The fixed last part for `date`: "-", the year in four digits, month and day in two digits
// each, and ".xml".
std::string gsdmlLastPart(const LocalDate& date);

// The name for the user part `userPart` (taken as typed, not trimmed): the first part, then
// nothing when the user part is empty or blank, the user part itself when it begins with
// "_", or "_" and the user part otherwise, then `lastPart`.
std::string gsdmlFileName(std::string_view userPart, std::string_view lastPart);

// True when `userPart` may go into the name: it is blank (and left out), or it holds none of
// the characters a file name cannot hold on the desktops the program runs on: the path
// separators "/" and "\", the characters : * ? " < > | and control characters. Anything else
// would write the file somewhere else than the chosen folder, or not at all.
bool isAllowedGsdmlUserPart(std::string_view userPart);

}  // namespace quillon
