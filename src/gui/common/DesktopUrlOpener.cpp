/*
 * Converts the address from UTF-8 into a QUrl and hands it to the desktop's URL handler.
 */
#include "gui/common/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace quillon::gui {

void DesktopUrlOpener::Open_Address(const std::string& address) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace quillon::gui
