#pragma once

#include <cstdint>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>

#include "core/ethercat/ExchangeArray.h"
#include "core/shell/MessageList.h"

namespace quillon::gui {

// The gateway's exchange array as a grid: one row per byte (2000), one column per bit. A cell
// shows which datum writes the bit (or, when none does, which reads it): the datum's short
// name at its first bit, the colour of its slave on every bit, red for bits written twice and
// for data that run past the end; free bits stay plain. The tool tip names every datum on the
// bit. A thin adapter over the core's exchange-array model.
class ExchangeArrayModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kBits = 8;
  // The position in data() of the datum shown in a cell, or -1.
  static constexpr int kDatumRole = Qt::UserRole + 1;
  // True on the first bit of a datum (the delegate draws its left edge).
  static constexpr int kStartRole = Qt::UserRole + 2;

  // `messages` (the program's list, which must outlive the model) gives the column titles and
  // the tool tips.
  explicit ExchangeArrayModel(const MessageList& messages, QObject* parent = nullptr);

  // Builds the model of `DevList` (which must outlive the next rebuild) and shows it.
  void rebuild(const std::vector<TESI_File>& DevList);
  const ExchangeModel& model() const { return model_; }
  // The cell of the first bit of datum `datum`, or an invalid index when it is not in the array.
  QModelIndex indexOfDatum(int datum) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // Shows the column titles and tool tips again after a language change.
  void languageChanged();

  // The colour of slave `slave` (position in the list).
  static QColor slaveColour(int slave);

 private:
  QString shortName(const ExchangeDatum& datum) const;
  QString longName(const ExchangeDatum& datum) const;

  const MessageList& messages_;
  const std::vector<TESI_File>* devList_ = nullptr;
  ExchangeModel model_;
  std::vector<int> writer_;        // per bit: the first datum writing it, or -1
  std::vector<int> reader_;        // per bit: the first datum reading it, or -1
  std::vector<std::uint8_t> red_;  // per bit: written twice, or part of a datum past the end
};

// Paints a cell of the exchange-array grid: its colour, a darker left edge where a datum
// starts, and the datum's short name.
class ExchangeArrayDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace quillon::gui
