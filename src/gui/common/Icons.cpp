#include "gui/common/Icons.h"

#include <QString>

// The resources live in this static library: register them before the first use. (At global
// scope: the registration function it names is a global one.)
static void registerIcons() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(icons);
    return true;
  }();
  (void)registered;
}

namespace quillon::gui {

QIcon programIcon(const char* name) {
  registerIcons();
  return QIcon(QStringLiteral(":/icons/") + QString::fromLatin1(name) + QStringLiteral(".svg"));
}

}  // namespace quillon::gui
