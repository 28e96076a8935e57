#pragma once

#include "core/shell/UrlOpener.h"

namespace quillon::gui {

// Opens addresses with the desktop's default browser.
class DesktopUrlOpener final : public UrlOpener {
 public:
  void Open_Address(const std::string& address) override;
};

}  // namespace quillon::gui
