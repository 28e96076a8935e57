#include "gui/common/WindowState.h"

#include <algorithm>

#include <QHeaderView>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QWidget>

namespace quillon::gui {

namespace {

QString groupOf(const QWidget& window) {
  return QStringLiteral("Windows/") + window.objectName();
}

template <typename T>
QList<T*> namedChildren(const QWidget& window) {
  QList<T*> named;
  for (T* child : window.findChildren<T*>()) {
    if (!child->objectName().isEmpty()) named.push_back(child);
  }
  return named;
}

}  // namespace

void saveWindowState(QSettings& settings, const QWidget& window) {
  if (window.objectName().isEmpty()) return;
  settings.beginGroup(groupOf(window));
  settings.setValue(QStringLiteral("geometry"), window.saveGeometry());
  for (const QSplitter* splitter : namedChildren<QSplitter>(window))
    settings.setValue(QStringLiteral("splitter/") + splitter->objectName(), splitter->saveState());
  for (const QTableView* grid : namedChildren<QTableView>(window)) {
    settings.setValue(QStringLiteral("columns/") + grid->objectName(),
                      grid->horizontalHeader()->saveState());
  }
  settings.endGroup();
}

bool restoreWindowState(QSettings& settings, QWidget& window) {
  if (window.objectName().isEmpty()) return false;
  settings.beginGroup(groupOf(window));
  const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
  const bool placed = !geometry.isEmpty() && window.restoreGeometry(geometry);
  for (QSplitter* splitter : namedChildren<QSplitter>(window)) {
    const QByteArray state =
        settings.value(QStringLiteral("splitter/") + splitter->objectName()).toByteArray();
    if (!state.isEmpty()) splitter->restoreState(state);
  }
  for (QTableView* grid : namedChildren<QTableView>(window)) {
    const QByteArray state =
        settings.value(QStringLiteral("columns/") + grid->objectName()).toByteArray();
    QHeaderView* header = grid->horizontalHeader();
    // The stored state is the user's widths; how the grid stretches stays as the window sets it.
    const bool stretch = header->stretchLastSection();
    if (!state.isEmpty()) header->restoreState(state);
    header->setStretchLastSection(stretch);
  }
  settings.endGroup();
  return placed;
}

void fitGridColumns(QWidget& window) {
  const int widest = std::max(120, window.width() / 3);
  for (QTableView* grid : window.findChildren<QTableView*>()) {
    if (!grid->model()) continue;
    const int columns = grid->model()->columnCount();
    for (int c = 0; c < columns; ++c) {
      if (grid->isColumnHidden(c)) continue;
      grid->resizeColumnToContents(c);
      if (grid->columnWidth(c) > widest) grid->setColumnWidth(c, widest);
    }
  }
}

}  // namespace quillon::gui
