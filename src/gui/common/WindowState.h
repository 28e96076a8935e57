#pragma once

class QSettings;
class QWidget;

namespace quillon::gui {

// How the user left a window: its geometry, the state of each named splitter and the column
// widths of each named grid inside it, under the group "Windows/<objectName>" of the desktop
// settings. Restoring a grid without stored widths fits its columns to their contents.

void saveWindowState(QSettings& settings, const QWidget& window);
// Returns true when a stored geometry was applied. Grids without stored widths are marked to
// be fitted by fitGridColumns.
bool restoreWindowState(QSettings& settings, QWidget& window);
// Fits the columns of every grid of `window` marked by restoreWindowState to their contents
// and titles, none wider than a third of the window.
void fitGridColumns(QWidget& window);

}  // namespace quillon::gui
