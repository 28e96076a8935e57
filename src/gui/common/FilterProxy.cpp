/*
 * Connects a grid's filter box to a proxy model that hides the rows that do not match. FilterProxy
 * keeps the trimmed filter text in UTF-8 and asks the caller's matcher once per top-level source
 * row. FilterBox, owned by the line edit, pushes each text change into the proxy and picks a
 * current row when none is set. It refreshes the "shown of all" count whenever the proxy's rows
 * change and forwards navigation keys from the box to the grid. The two free text helpers build
 * the localised caption and count from the program's messages.
 */
#include "gui/common/FilterProxy.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "core/shell/AppState.h"
#include "gui/common/QtText.h"

namespace quillon::gui {

namespace {

// Ids passed to AppState::msg for the caption and for the text between the two counts.
constexpr int kMsgFilter = 5470;
constexpr int kMsgCountOf = 5471;

}  // namespace

QString filterCaption(const AppState& state) {
  return toQ(state.msg(kMsgFilter));
}

QString filterCountText(const AppState& state, int shown, int all) {
  // For example shown 12 and all 141 give "12", the message text, then "141"; no spaces are added
  // here.
  return QString::number(shown) + toQ(state.msg(kMsgCountOf)) + QString::number(all);
}

std::vector<std::string> rowTexts(const QAbstractItemModel& model, int row) {
  std::vector<std::string> texts;
  for (int c = 0; c < model.columnCount(); ++c)
    texts.push_back(toStd(model.index(row, c).data(Qt::DisplayRole).toString()));
  return texts;
}

FilterProxy::FilterProxy(RowMatches matches, QObject* parent)
    : QSortFilterProxyModel(parent), matches_(std::move(matches)) {
  // An edited row stays where the user sees it.
  setDynamicSortFilter(false);
}

void FilterProxy::setFilterText(const QString& text) {
  // The comparison uses the untrimmed text, so adding a trailing space still refilters, with the
  // same trimmed filter.
  if (text == filter_) return;
  filter_ = text;
  filterUtf8_ = toStd(text.trimmed());
  invalidateFilter();
}

int FilterProxy::sourceRow(int row) const {
  const QModelIndex source = mapToSource(index(row, 0));
  // A row out of range gives an invalid proxy index, which maps to -1.
  return source.isValid() ? source.row() : -1;
}

int FilterProxy::proxyRow(int row) const {
  if (!sourceModel()) return -1;
  const QModelIndex shown = mapFromSource(sourceModel()->index(row, 0));
  return shown.isValid() ? shown.row() : -1;
}

bool FilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  // An empty trimmed filter accepts every row without calling the matcher; rows with a valid
  // parent (children in a tree model) are always accepted.
  if (filterUtf8_.empty() || sourceParent.isValid()) return true;
  return matches_(sourceRow, filterUtf8_);
}

FilterBox::FilterBox(QLineEdit& edit, QTableView& grid, FilterProxy& proxy, QLabel* count,
                     const AppState& state)
    : QObject(&edit), edit_(edit), grid_(grid), proxy_(proxy), count_(count), state_(state) {
  edit.setClearButtonEnabled(true);
  edit.installEventFilter(this);
  connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) {
    proxy_.setFilterText(text);
    // The first matching row is the current one, so Enter chooses it.
    if (!grid_.currentIndex().isValid() && proxy_.rowCount() > 0) {
      grid_.setCurrentIndex(proxy_.index(0, 0));
    }
    updateCount();
    emit filtered();
  });
  // The count follows every change of the proxy's rows, not only changes to the filter text.
  connect(&proxy, &QAbstractItemModel::modelReset, this, [this] { updateCount(); });
  connect(&proxy, &QAbstractItemModel::layoutChanged, this, [this] { updateCount(); });
  connect(&proxy, &QAbstractItemModel::rowsInserted, this, [this] { updateCount(); });
  connect(&proxy, &QAbstractItemModel::rowsRemoved, this, [this] { updateCount(); });
  languageChanged();
}

void FilterBox::languageChanged() {
  const QString caption = filterCaption(state_);
  edit_.setPlaceholderText(caption);
  edit_.setAccessibleName(caption);
  updateCount();
}

void FilterBox::clear() {
  edit_.clear();
  proxy_.setFilterText(QString());
  updateCount();
}

void FilterBox::updateCount() {
  if (!count_) return;
  // With no source model the total is 0.
  const int all = proxy_.sourceModel() ? proxy_.sourceModel()->rowCount() : 0;
  count_->setText(filterCountText(state_, proxy_.rowCount(), all));
}

bool FilterBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
        key == Qt::Key_PageDown) {
      // The list moves while the user keeps typing.
      QKeyEvent copy(QEvent::KeyPress, key, static_cast<QKeyEvent*>(event)->modifiers());
      QCoreApplication::sendEvent(&grid_, &copy);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace quillon::gui
