#pragma once

#include <QIcon>

namespace quillon::gui {

// The program's one icon set: simple line drawings in SVG (sharp at every scale), kept in the
// program's resources under ":/icons/<name>.svg". Names: new, open, parameters, ethercat,
// gsdml, update, info, options, close. Drawing SVG needs Qt's SVG plugins (libqt6svg6); without
// them the icon is empty and the buttons show their captions only.
QIcon programIcon(const char* name);

}  // namespace quillon::gui
