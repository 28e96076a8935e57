/*
 * Stores a window's layout in QSettings under "Windows/<objectName>". The geometry goes under
 * "geometry", each named splitter's state under "splitter/<name>", and each named grid's column
 * widths as a list under "columns/<name>". Windows and children without an object name are
 * skipped. Restoring marks each grid whose stored widths are missing or unusable with a dynamic
 * property. A later call to fitGridColumns sizes the marked grids' columns and clears the mark, so
 * each grid is fitted at most once per restore.
 */
#include "gui/common/WindowState.h"

#include <algorithm>

#include <QHeaderView>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QWidget>

namespace quillon::gui {

namespace {

// Set on a grid whose columns are still to be fitted to their contents.
constexpr const char* kFitColumns = "quillonFitColumns";

QString groupOf(const QWidget& window) {
  return QStringLiteral("Windows/") + window.objectName();
}

template <typename T>
QList<T*> namedChildren(const QWidget& window) {
  // Only children with an object name can be given a key, so unnamed ones are left out.
  QList<T*> named;
  for (T* child : window.findChildren<T*>()) {
    if (!child->objectName().isEmpty()) named.push_back(child);
  }
  return named;
}

}  // namespace

void saveWindowState(QSettings& settings, const QWidget& window) {
  // Nothing is written for an unnamed window.
  if (window.objectName().isEmpty()) return;
  settings.beginGroup(groupOf(window));
  settings.setValue(QStringLiteral("geometry"), window.saveGeometry());
  for (const QSplitter* splitter : namedChildren<QSplitter>(window))
    settings.setValue(QStringLiteral("splitter/") + splitter->objectName(), splitter->saveState());
  for (const QTableView* grid : namedChildren<QTableView>(window)) {
    // The widths, one per column (a header state would also carry the model's sections).
    QVariantList widths;
    // Widths are stored for every header section, hidden ones included, so the count matches on
    // restore.
    const int columns = grid->horizontalHeader()->count();
    for (int c = 0; c < columns; ++c)
      widths.push_back(grid->columnWidth(c));
    settings.setValue(QStringLiteral("columns/") + grid->objectName(), widths);
  }
  settings.endGroup();
}

bool restoreWindowState(QSettings& settings, QWidget& window) {
  if (window.objectName().isEmpty()) return false;
  settings.beginGroup(groupOf(window));
  const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
  // An empty stored geometry is not passed on. Otherwise the result is whatever restoreGeometry
  // reports.
  const bool placed = !geometry.isEmpty() && window.restoreGeometry(geometry);
  for (QSplitter* splitter : namedChildren<QSplitter>(window)) {
    const QByteArray state =
        settings.value(QStringLiteral("splitter/") + splitter->objectName()).toByteArray();
    if (!state.isEmpty()) splitter->restoreState(state);
  }
  for (QTableView* grid : namedChildren<QTableView>(window)) {
    const QVariantList widths =
        settings.value(QStringLiteral("columns/") + grid->objectName()).toList();
    // Stored widths apply only when their count equals the grid's current column count. For
    // example, 9 stored widths for a 10-column grid are ignored, and the grid is fitted instead.
    const bool stored = !widths.isEmpty() && widths.size() == grid->horizontalHeader()->count();
    if (stored) {
      for (int c = 0; c < widths.size(); ++c) {
        const int width = widths[c].toInt();
        // A width of zero, or a value toInt cannot read, is skipped, and that column keeps its
        // current width.
        if (width > 0) grid->setColumnWidth(c, width);
      }
    }
    // A grid without stored widths fits its columns when first shown.
    grid->setProperty(kFitColumns, !stored);
  }
  // Every early return happens before beginGroup, so the group is always closed here.
  settings.endGroup();
  return placed;
}

void fitGridColumns(QWidget& window) {
  // The cap is a third of the window's width but never below 120. A 900-pixel window gives 300,
  // and a 300-pixel window gives 120.
  const int widest = std::max(120, window.width() / 3);
  for (QTableView* grid : window.findChildren<QTableView*>()) {
    // A grid that was never marked reads the absent property as false and is skipped.
    if (!grid->model() || !grid->property(kFitColumns).toBool()) continue;
    // The mark is cleared before fitting, so a second call leaves the columns as the user may
    // since have set them.
    grid->setProperty(kFitColumns, false);
    const int columns = grid->model()->columnCount();
    for (int c = 0; c < columns; ++c) {
      // Hidden columns keep their width.
      if (grid->isColumnHidden(c)) continue;
      grid->resizeColumnToContents(c);
      if (grid->columnWidth(c) > widest) grid->setColumnWidth(c, widest);
    }
  }
}

}  // namespace quillon::gui
