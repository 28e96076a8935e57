#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillon {

// Splits a dotted IPv4 address typed as text into its four parts. Blanks around the whole
// text and around each dot are allowed. The result is true exactly when the text has at least
// three dots and each part is an integer from 0 to 255; `parts` receives the four trimmed
// parts whenever the text has three dots, valid or not (the fourth part is all that remains
// after the third dot, so "1.2.3.4.5" gives "4.5" and is not valid).
bool Split_IP_Address(std::string_view address, std::array<std::string, 4>& parts);

}  // namespace quillon
