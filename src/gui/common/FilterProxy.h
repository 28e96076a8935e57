#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QSortFilterProxyModel>

class QLabel;
class QLineEdit;
class QTableView;

namespace quillon {
struct AppState;
}

namespace quillon::gui {

// The rows of a grid that match the text of its filter box. Which rows match is the core's
// rule (see core/text/ListFilter.h), asked per source row. Filtering only hides rows: the
// model below keeps every row, and an edit made in the filtered view reaches the source row
// the user sees. A row stays shown while it is edited; the filter applies anew when its text
// changes or the grid is filled again.
class FilterProxy final : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  // Whether source row `row` matches `filter` (UTF-8, never empty when asked).
  using RowMatches = std::function<bool(int row, const std::string& filter)>;

  FilterProxy(RowMatches matches, QObject* parent);

  void setFilterText(const QString& text);
  const QString& filterText() const { return filter_; }
  // The source row of proxy row `row`, or -1.
  int sourceRow(int row) const;
  // The proxy row of source row `row`, or -1 while it is filtered out.
  int proxyRow(int row) const;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  RowMatches matches_;
  QString filter_;
  std::string filterUtf8_;
};

// A filter box over `grid` (whose model is `proxy`): typing filters, Up/Down/Page keys in
// the box move the grid's current row, and `count` (if given) shows "12 of 141". The box's
// accessible name and placeholder are the "Filter" text of the language.
class FilterBox final : public QObject {
  Q_OBJECT

 public:
  FilterBox(QLineEdit& edit, QTableView& grid, FilterProxy& proxy, QLabel* count,
            const AppState& state);

  // Puts the language's texts on the box and the count.
  void languageChanged();
  // Empties the box (every row shown).
  void clear();
  // Shows the number of rows shown and of all rows.
  void updateCount();

 signals:
  void filtered();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit& edit_;
  QTableView& grid_;
  FilterProxy& proxy_;
  QLabel* count_;
  const AppState& state_;
};

// The display texts of row `row` of `model`, one per column, for a filter to look in.
std::vector<std::string> rowTexts(const QAbstractItemModel& model, int row);

// The text of message 5470 ("Filter"), and "12 of 141" (message 5471 between the numbers).
QString filterCaption(const AppState& state);
QString filterCountText(const AppState& state, int shown, int all);

}  // namespace quillon::gui
