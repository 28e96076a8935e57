#pragma once

namespace quillon {

// The maker's web address as shown in the main window and the About box, and its home page
// that both open in the browser.
inline constexpr const char* kMakerWebAddress = "www.velmora.example";
inline constexpr const char* kMakerHomePage =
    "https://www.velmora.example/HOME/default.asp?frompg=SWX9T40";

}  // namespace quillon
