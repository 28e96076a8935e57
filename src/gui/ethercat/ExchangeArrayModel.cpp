/*
 * Turns the core's exchange model into a grid of bytes by bits and paints it. rebuild() walks the
 * placed data once and fills three per-bit vectors: the first datum writing each bit, the first
 * reading it, and a red flag. data() reads those vectors to choose the datum a cell shows, its
 * colour and whether the cell is that datum's first bit; only the tool tip scans every datum
 * again. The delegate paints from the BackgroundRole, kStartRole and DisplayRole values that
 * data() returns. Until rebuild() has run the vectors are empty, so every cell is blank.
 */
#include "gui/ethercat/ExchangeArrayModel.h"

#include <algorithm>

#include <QPainter>

#include "core/ethercat/EditorGrids.h"
#include "core/ethercat/ExchangeFindings.h"
#include "gui/common/QtText.h"

namespace quillon::gui {

namespace {

// Background of the bits flagged in red_: bits written by two data, or bits of a datum that runs
// past the end of the array.
const QColor kConflict(235, 80, 70);
// Column titles ("Bit %d") and the length after a datum in a tool tip (" (%d bits)").
constexpr int kMsgBitColumn = 5538;
constexpr int kMsgBitLength = 5539;

// The bits of `datum` inside the array: [first, end).
std::pair<std::int64_t, std::int64_t> bitsInArray(const ExchangeDatum& datum) {
  // A datum that starts beyond the array is clamped to its end, so its range comes out empty and
  // it marks no bit.
  const std::int64_t first = std::min(datum.firstBit(), kExchangeArrayBits);
  // Without a valid length the datum still marks one bit, its first: a datum at bit 5 gives [5,
  // 6).
  const std::int64_t end =
      datum.lengthValid ? std::min(datum.endBit(), kExchangeArrayBits) : first + 1;
  // first + 1 can pass the array when first was clamped to its end, so the end is clamped again,
  // which leaves an empty range.
  return {first, std::min(end, kExchangeArrayBits)};
}

}  // namespace

ExchangeArrayModel::ExchangeArrayModel(const MessageList& messages, QObject* parent)
    : QAbstractTableModel(parent), messages_(messages) {}

void ExchangeArrayModel::languageChanged() {
  emit headerDataChanged(Qt::Horizontal, 0, kBits - 1);
}

// The reset brackets the whole rebuild so that views drop every cell they hold. The list's address
// is kept for longName(), which is why the list must outlive the next rebuild.
void ExchangeArrayModel::rebuild(const std::vector<TESI_File>& DevList) {
  beginResetModel();
  devList_ = &DevList;
  model_ = buildExchangeModel(DevList);
  // All three vectors get one entry per bit of the array; -1 means that no datum writes or reads
  // the bit.
  const auto bits = static_cast<std::size_t>(kExchangeArrayBits);
  writer_.assign(bits, -1);
  reader_.assign(bits, -1);
  red_.assign(bits, 0);
  // Data are visited in order, so the datum with the lowest position owns a bit. A second writer
  // turns the bit red; a second reader changes nothing.
  for (std::size_t d = 0; d < model_.data.size(); ++d) {
    const ExchangeDatum& datum = model_.data[d];
    if (!datum.placed) continue;
    const auto [first, end] = bitsInArray(datum);
    const bool writes = writesArray(datum.direction);
    const bool past = datum.pastEnd();
    for (std::int64_t b = first; b < end; ++b) {
      const auto at = static_cast<std::size_t>(b);
      // Every bit of a datum that runs past the end is red, even where that datum is the bit's
      // only owner.
      if (past) red_[at] = 1;
      // A reference into the matching vector, so the assignment below lands in writer_ for writes
      // and in reader_ for reads.
      int& owner = writes ? writer_[at] : reader_[at];
      if (owner < 0) {
        owner = static_cast<int>(d);
      } else if (writes) {
        red_[at] = 1;  // written twice
      }
    }
  }
  endResetModel();
}

// The cell is row = byte, column = bit within the byte. Positions out of range, unplaced data and
// data starting at or beyond the end of the array give an invalid index.
QModelIndex ExchangeArrayModel::indexOfDatum(int datum) const {
  if (datum < 0 || static_cast<std::size_t>(datum) >= model_.data.size()) return {};
  const ExchangeDatum& d = model_.data[static_cast<std::size_t>(datum)];
  if (!d.placed || d.firstBit() >= kExchangeArrayBits) return {};
  return index(static_cast<int>(d.byte), static_cast<int>(d.bit));
}

int ExchangeArrayModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kExchangeArrayBytes;
}

int ExchangeArrayModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kBits;
}

// The hue is 40 + (slave × 67) mod 280, so it stays within 40 to 319. Slave 0 gets hue 40, slave 1
// gets 107, and slave 5 gets 40 + 335 mod 280 = 95.
QColor ExchangeArrayModel::slaveColour(int slave) {
  // Hues away from red, which marks bits written twice and data past the end.
  return QColor::fromHsv(40 + (slave * 67) % 280, 70, 245);
}

QString ExchangeArrayModel::shortName(const ExchangeDatum& datum) const {
  // The letters are indexed by the direction's numeric value. Slave and row are shown one-based:
  // direction 1, slave 2, row 0 gives "O3.1".
  static const char* const kind[] = {"I", "O", "R", "W"};
  return QStringLiteral("%1%2.%3")
      .arg(kind[static_cast<int>(datum.direction)])
      .arg(datum.slave + 1)
      .arg(datum.row + 1);
}

QString ExchangeArrayModel::longName(const ExchangeDatum& datum) const {
  // The label comes first. With no list given by rebuild() nothing more can be looked up, so the
  // label alone is returned.
  QString text = toQ(datumLabel(datum, messages_));
  if (!devList_) return text;
  const TESI_File& slave = (*devList_)[static_cast<std::size_t>(datum.slave)];
  // A process data datum adds its entry's name; a CoE datum adds "index:sub name" from the slave's
  // CoE list; any other datum adds only the bit length.
  if (datum.object && datum.entry) {
    text += QStringLiteral(": ") + toQ(processDataName(slave, *datum.object, *datum.entry));
  } else if (datum.grid == ExchangeGrid::Coe) {
    const TCOE_Object object = slave.COE_Objects_List[datum.coeObject];
    text += QStringLiteral(": ") + toQ(object.Index_) + QStringLiteral(":") + toQ(object.SubIndex) +
            QStringLiteral(" ") + toQ(object.Name);
  }
  text += toQ(formatMessage(messages_, kMsgBitLength, {static_cast<int>(datum.bitLength)}));
  return text;
}

QVariant ExchangeArrayModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || writer_.empty()) return {};
  // Each row holds eight bits, so row 3, column 5 is bit 3 × 8 + 5 = 29. A writer is shown in
  // preference to a reader.
  const auto bit = static_cast<std::size_t>(index.row() * kBits + index.column());
  const int shown = writer_[bit] >= 0 ? writer_[bit] : reader_[bit];
  switch (role) {
    case kDatumRole:
      return shown;
    case kStartRole:
    case Qt::DisplayRole: {
      if (shown < 0) return role == kStartRole ? QVariant(false) : QVariant();
      const ExchangeDatum& datum = model_.data[static_cast<std::size_t>(shown)];
      // Only the datum's first bit is a start, so the short name and the delegate's left edge
      // appear once per datum.
      const bool start = static_cast<std::size_t>(datum.firstBit()) == bit;
      if (role == kStartRole) return start;
      return start ? QVariant(shortName(datum)) : QVariant();
    }
    case Qt::BackgroundRole:
      // Red comes before the slave colour, so a conflict shows even on a bit that some datum owns.
      if (red_[bit]) return kConflict;
      if (shown < 0) return {};
      return slaveColour(model_.data[static_cast<std::size_t>(shown)].slave);
    // The tool tip scans every placed datum instead of using writer_ and reader_. A second writer,
    // and a reader hidden behind a writer, are therefore named too, one per line.
    case Qt::ToolTipRole: {
      QStringList names;
      for (const ExchangeDatum& datum : model_.data) {
        if (!datum.placed) continue;
        const auto [first, end] = bitsInArray(datum);
        if (static_cast<std::int64_t>(bit) >= first && static_cast<std::int64_t>(bit) < end)
          names << longName(datum);
      }
      return names.isEmpty() ? QVariant() : QVariant(names.join(QLatin1Char('\n')));
    }
    default:
      return {};
  }
}

QVariant ExchangeArrayModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return toQ(formatMessage(messages_, kMsgBitColumn, {section}));
  // Row headers are plain byte numbers, counted from 0.
  return QString::number(section);
}

void ExchangeArrayDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  // save() and restore() bracket the pen changes below, so later painting is not affected by them.
  painter->save();
  const QVariant background = index.data(Qt::BackgroundRole);
  if (background.canConvert<QColor>()) painter->fillRect(option.rect, background.value<QColor>());
  // The selection colour is laid over the cell at partial opacity, so the slave colour or red
  // stays visible beneath it.
  if (option.state & QStyle::State_Selected) {
    QColor highlight = option.palette.highlight().color();
    highlight.setAlpha(90);
    painter->fillRect(option.rect, highlight);
  }
  if (index.data(ExchangeArrayModel::kStartRole).toBool()) {
    painter->setPen(QPen(QColor(60, 60, 60), 2));
    painter->drawLine(option.rect.topLeft(), option.rect.bottomLeft());
  }
  const QString text = index.data(Qt::DisplayRole).toString();
  if (!text.isEmpty()) {
    painter->setPen(option.palette.text().color());
    // The 3-pixel left inset keeps the text clear of the 2-pixel start line drawn above.
    const QRect area = option.rect.adjusted(3, 0, -1, 0);
    painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
  }
  painter->restore();
}

}  // namespace quillon::gui
