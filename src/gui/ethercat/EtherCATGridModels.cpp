/*
 * Provides the table models behind the slave-configuration grids. All of them read and write the
 * slaves of a shared device list held by reference. The device grid has one row per slave. The
 * input or output grid has one row per process data entry of one slave, and the CoE grid one row
 * per CoE object of one slave. All derive from HintedTableModel, which takes header titles from
 * consecutive messages and header tooltips from a hint list shifted by one column. Check-box
 * columns answer both a check state and "Y"/"N" text. Edits go directly into the device list and
 * emit dataChanged for that cell only. The process data and CoE models show the slave chosen by
 * showSlave.
 */
#include "gui/ethercat/EtherCATGridModels.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>

#include "core/ethercat/ConfigurationCheck.h"
#include "core/shell/AppState.h"
#include "core/text/ListFilter.h"
#include "gui/common/GridHelpers.h"
#include "gui/common/QtText.h"
#include "gui/common/ReadableCellDelegate.h"

namespace quillon::gui {

// The text form of a check-box cell, used by the edit role.
QString checkText(bool checked) {
  return checked ? QStringLiteral("Y") : QStringLiteral("N");
}

// A check-box cell takes "Y"/"N" as text or a check state.
bool isCheckText(const QVariant& value) {
  // A string counts as checked only when it is exactly "Y", so "y" is false. Any other value is
  // compared with Qt::Checked, so Qt::PartiallyChecked (1) is false.
  if (value.typeId() == QMetaType::QString) return value.toString() == QStringLiteral("Y");
  return value.toInt() == Qt::Checked;
}

namespace {

constexpr int kMsgIndexSubHeader = 5472;
constexpr int kMsgIndexSubHint = 5473;
constexpr int kMsgPadding = 5474;

// Display and other roles get nothing, so a check-box cell shows its box without text.
QVariant checkData(bool checked, int role) {
  if (role == Qt::CheckStateRole) return checked ? Qt::Checked : Qt::Unchecked;
  if (role == Qt::EditRole) return checkText(checked);
  return {};
}

// A check column accepts a write either as a check state from a click or as "Y"/"N" text in the
// edit role.
bool isCheckRole(int role) {
  return role == Qt::CheckStateRole || role == Qt::EditRole;
}

}  // namespace

EditGrid::EditGrid(QWidget* parent) : QTableView(parent) {}

// Pushes the value of an editor still open on the current cell into the model and closes it, so
// that edit is not lost. It does nothing when no editing is under way or no editor widget sits on
// the current index.
void EditGrid::commitOpenEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return;
  commitData(editor);
  // NoHint closes the editor without moving to another cell.
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Column c's header title is message firstHeader + c. hints[k] is the tooltip of column k+1.
HintedTableModel::HintedTableModel(const AppState& state, int firstHeader, int columns,
                                   const std::vector<std::string>& hints, QObject* parent)
    : QAbstractTableModel(parent),
      state_(state),
      firstHeader_(firstHeader),
      columns_(columns),
      hints_(hints) {}

int HintedTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant HintedTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  // For example, the device grid's column 3 reads message 5327 + 3 = 5330.
  if (role == Qt::DisplayRole) return toQ(state_.msg(firstHeader_ + section));
  if (role == Qt::ToolTipRole) {
    // Column 0 (the row number) has no hint.
    const std::size_t hint = static_cast<std::size_t>(section) - 1;
    if (section >= 1 && hint < hints_.size()) return toQ(hints_[hint]);
    return {};
  }
  return {};
}

void HintedTableModel::languageChanged() {
  emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

// An empty reset makes views read everything again after the device list was changed outside this
// model.
void HintedTableModel::refresh() {
  beginResetModel();
  endResetModel();
}

// ---- device grid ----

DeviceGridModel::DeviceGridModel(const AppState& state, std::vector<TESI_File>& devList,
                                 const std::vector<std::string>& hints, QObject* parent)
    : HintedTableModel(state, 5327, kColumns, hints, parent), devList_(devList) {}

// Returns null for any row outside the list, including the single row shown while the list is
// empty.
TESI_File* DeviceGridModel::slaveAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= devList_.size()) return nullptr;
  return &devList_[static_cast<std::size_t>(row)];
}

int DeviceGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // An empty list still shows one row, and all of its cells are empty because slaveAt returns null
  // for it.
  return devList_.empty() ? 1 : static_cast<int>(devList_.size());
}

QVariant DeviceGridModel::data(const QModelIndex& index, int role) const {
  const TESI_File* slave = slaveAt(index.row());
  if (!slave || !index.isValid()) return {};
  // For an unresolved slave every cell is grey, and the name cell shows a message prefix followed
  // by the file name. Cells other than number, enable, node address and mnemonic show empty text.
  // Those four fall through and show their stored values.
  if (slave->Unresolved()) {
    // A slave whose ESI file is missing: shown greyed, kept as it was saved.
    if (role == Qt::ForegroundRole) return QBrush(Qt::gray);
    if (index.column() == kDeviceName && (role == Qt::DisplayRole || role == Qt::EditRole))
      return toQ(state_.msg(kMsgUnresolvedSlaveRow) + slave->ESIFileName);
    if (index.column() != kNumber && index.column() != kEnable && index.column() != kNodeAddress &&
        index.column() != kMnemonic && (role == Qt::DisplayRole || role == Qt::EditRole))
      return QString();
  }
  // The enable column answers only the check roles and never reaches the text switch below.
  if (index.column() == kEnable) return checkData(slave->Enable, role);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  switch (index.column()) {
    case kNumber:
      // Row numbers start at 1.
      return index.row() + 1;
    case kDeviceName:
      // deviceGridRow is computed again for each of these four cells.
      return toQ(deviceGridRow(*slave).DeviceName);
    case kVendorName:
      return toQ(deviceGridRow(*slave).VendorName);
    case kProductCode:
      return toQ(deviceGridRow(*slave).ProductCode);
    case kRevision:
      return toQ(deviceGridRow(*slave).RevisionNo);
    case kNodeAddress:
      return toQ(slave->NodeAddress);
    case kMnemonic:
      return toQ(slave->Mnemonic);
    default:
      return {};
  }
}

bool DeviceGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TESI_File* slave = slaveAt(index.row());
  // Unresolved slaves and the placeholder row of an empty list refuse every edit.
  if (!slave || !index.isValid() || slave->Unresolved()) return false;
  switch (index.column()) {
    case kEnable:
      if (!isCheckRole(role)) return false;
      // A click arrives as Qt::Checked in the check state role; typed "Y" arrives in the edit
      // role. isCheckText reads both.
      slave->Enable = isCheckText(value);
      break;
    case kNodeAddress:
      if (role != Qt::EditRole) return false;
      slave->NodeAddress = toStd(value.toString());
      break;
    case kMnemonic:
      if (role != Qt::EditRole) return false;
      slave->Mnemonic = toStd(value.toString());
      break;
    default:
      return false;
  }
  // Only the changed cell is announced; other cells of the row are left as they are.
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags DeviceGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  const TESI_File* slave = slaveAt(index.row());
  if (!slave) return f;
  if (slave->Unresolved()) return f;  // only deleted or moved, never edited
  // The enable cell is checkable but not editable as text.
  if (index.column() == kEnable) return f | Qt::ItemIsUserCheckable;
  if (index.column() == kNodeAddress || index.column() == kMnemonic) return f | Qt::ItemIsEditable;
  return f;
}

// ---- process data grids ----

ProcessDataModel::ProcessDataModel(const AppState& state, bool input,
                                   std::vector<TESI_File>& devList,
                                   const std::vector<std::string>& hints, QObject* parent)
    : HintedTableModel(state, input ? 5342 : 5357, kColumns, hints, parent),
      input_(input),
      devList_(devList) {}

TESI_File* ProcessDataModel::current() const {
  if (slave_ < 0 || static_cast<std::size_t>(slave_) >= devList_.size()) return nullptr;
  return &devList_[static_cast<std::size_t>(slave_)];
}

// The slave index and the rows change inside one reset. The rows are a snapshot taken here, so a
// later change to the slave's process data layout needs another showSlave. An out-of-range slave
// gives no rows.
void ProcessDataModel::showSlave(int slave) {
  beginResetModel();
  slave_ = slave;
  const TESI_File* shown = current();
  rows_ = shown ? processDataRows(*shown, input_) : std::vector<ProcessDataRow>{};
  endResetModel();
}

int ProcessDataModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ProcessDataModel::data(const QModelIndex& index, int role) const {
  const TESI_File* slave = current();
  if (!slave || !index.isValid()) return {};
  // Only these roles are answered; kSkipOnJumpRole is the model's own role.
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole &&
      role != Qt::ForegroundRole && role != kSkipOnJumpRole) {
    return {};
  }
  const ProcessDataRow& row = rows_.at(static_cast<std::size_t>(index.row()));
  // A row that no longer matches the slave's data shows empty cells instead of reading a missing
  // entry.
  if (!processDataRowValid(*slave, input_, row)) return {};
  const TPD_Def& object = processDataObject(*slave, input_, row);
  const TPD_Entry_Def& entry = processDataEntry(*slave, input_, row);
  const bool padding = isPaddingEntry(entry);
  // The skip role answers whether the entry is padding.
  if (role == kSkipOnJumpRole) return padding;
  // Padding entries are drawn grey, and other entries keep the view's colour.
  if (role == Qt::ForegroundRole) return padding ? QVariant(QColor(Qt::gray)) : QVariant();
  if (role == Qt::ToolTipRole) {
    // The name's tooltip is the full name; other cells get theirs when clipped (the delegate).
    if (index.column() != kName) return {};
    QString tip = toQ(processDataName(*slave, object, entry));
    if (padding) tip += QStringLiteral("\n") + toQ(state_.msg(kMsgPadding));
    return tip;
  }
  switch (index.column()) {
    case kNumber:
      return index.row() + 1;
    case kSlot:
      // Slot text appears only on rows flagged as slot rows.
      return row.slot ? toQ(processDataSlotText(*slave, object)) : QString();
    case kName:
      return toQ(processDataShortName(object, entry));
    case kIndexSub:
      return toQ(processDataIndexSub(entry));
    case kType:
      return toQ(entry.Datatype);
    case kLength:
      return toQ(entry.Bit_Len);
    case kPosition:
      return toQ(entry.Position);
    case kStartBit:
      return toQ(entry.StartBit);
    case kMnemonic:
      return toQ(entry.Mnemonic);
    default:
      return {};
  }
}

bool ProcessDataModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TESI_File* slave = current();
  // Only typed edits in the edit role are written.
  if (!slave || !index.isValid() || role != Qt::EditRole) return false;
  const ProcessDataRow& row = rows_.at(static_cast<std::size_t>(index.row()));
  if (!processDataRowValid(*slave, input_, row)) return false;
  // A reference into the slave's own entry, so the edit lands directly in the device list.
  TPD_Entry_Def& entry = processDataEntry(*slave, input_, row);
  switch (index.column()) {
    case kPosition:
      entry.Position = toStd(value.toString());
      break;
    case kStartBit:
      entry.StartBit = toStd(value.toString());
      break;
    case kMnemonic:
      entry.Mnemonic = toStd(value.toString());
      break;
    default:
      return false;
  }
  emit dataChanged(index, index);
  return true;
}

QVariant ProcessDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The index:sub column takes its title and tooltip from messages of its own instead of
  // firstHeader + section and the hint list.
  if (orientation == Qt::Horizontal && section == kIndexSub) {
    if (role == Qt::DisplayRole) return toQ(state_.msg(kMsgIndexSubHeader));
    if (role == Qt::ToolTipRole) return toQ(state_.msg(kMsgIndexSubHint));
    return {};
  }
  return HintedTableModel::headerData(section, orientation, role);
}

// Returns the texts a filter is matched against: short name, slot, index:sub, type and mnemonic. A
// row outside the range, or one not valid for the slave, gives none.
std::vector<std::string> ProcessDataModel::filterTexts(int r) const {
  const TESI_File* slave = current();
  if (!slave || r < 0 || static_cast<std::size_t>(r) >= rows_.size()) return {};
  const ProcessDataRow& row = rows_[static_cast<std::size_t>(r)];
  if (!processDataRowValid(*slave, input_, row)) return {};
  const TPD_Def& object = processDataObject(*slave, input_, row);
  const TPD_Entry_Def& entry = processDataEntry(*slave, input_, row);
  return {processDataShortName(object, entry), processDataSlotText(*slave, object),
          processDataIndexSub(entry), entry.Datatype, entry.Mnemonic};
}

Qt::ItemFlags ProcessDataModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  const int c = index.column();
  // Editability depends only on a slave being shown; setData still refuses rows that are no longer
  // valid.
  if (current() && (c == kPosition || c == kStartBit || c == kMnemonic)) f |= Qt::ItemIsEditable;
  return f;
}

// ---- CoE grid ----

CoeObjectModel::CoeObjectModel(const AppState& state, std::vector<TESI_File>& devList,
                               const std::vector<std::string>& hints, QObject* parent)
    : HintedTableModel(state, 5372, kColumns, hints, parent), devList_(devList) {}

// A slave without CoE objects counts as none, which leaves the grid showing its single placeholder
// row.
TESI_File* CoeObjectModel::current() const {
  if (slave_ < 0 || static_cast<std::size_t>(slave_) >= devList_.size()) return nullptr;
  TESI_File* slave = &devList_[static_cast<std::size_t>(slave_)];
  return slave->COE_Objects_List.empty() ? nullptr : slave;
}

// Only the slave index is stored, and rows are read live from the slave's object list, so no
// snapshot can go stale.
void CoeObjectModel::showSlave(int slave) {
  beginResetModel();
  slave_ = slave;
  endResetModel();
}

int CoeObjectModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  const TESI_File* slave = current();
  // With no objects the grid keeps one placeholder row.
  return slave ? static_cast<int>(slave->COE_Objects_List.size()) : 1;
}

namespace {

// The four columns shown as check boxes.
bool isCheckColumn(int column) {
  return column == CoeObjectModel::kEnable || column == CoeObjectModel::kOnChangeWrite ||
         column == CoeObjectModel::kOnCMDWrite || column == CoeObjectModel::kOnTimerWrite;
}

// The seven columns the user can type into.
bool isEditColumn(int column) {
  switch (column) {
    case CoeObjectModel::kPositionRead:
    case CoeObjectModel::kBitAddressRead:
    case CoeObjectModel::kTimeRead:
    case CoeObjectModel::kPositionWrite:
    case CoeObjectModel::kBitAddressWrite:
    case CoeObjectModel::kTimeWrite:
    case CoeObjectModel::kMnemonic:
      return true;
    default:
      return false;
  }
}

}  // namespace

QVariant CoeObjectModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int c = index.column();
  const TESI_File* slave = current();
  if (!slave) {
    // The empty row: empty cells, "N" in the check box columns.
    return isCheckColumn(c) && role == Qt::EditRole ? QVariant(checkText(false)) : QVariant();
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole) return {};
  // The number column never shows a check box.
  if (c == kNumber) return role == Qt::CheckStateRole ? QVariant() : QVariant(index.row() + 1);
  const std::size_t i = static_cast<std::size_t>(index.row());
  // The enable state is read through the list's Enabled accessor, not from a copied object.
  if (c == kEnable) return checkData(slave->COE_Objects_List.Enabled(i), role);
  // Only check columns answer the check state role.
  if (role == Qt::CheckStateRole && !isCheckColumn(c)) return {};
  // A copy of the object; reading it here leaves the list untouched.
  const TCOE_Object object = slave->COE_Objects_List[i];
  switch (c) {
    case kOnChangeWrite:
      return checkData(object.OnChangeWrite, role);
    case kOnCMDWrite:
      return checkData(object.OnCMDWrite, role);
    case kOnTimerWrite:
      return checkData(object.OnTimerWrite, role);
    case kIndex:
      return toQ(object.Index_);
    case kSubIndex:
      return toQ(object.SubIndex);
    case kName:
      return toQ(object.Name);
    case kBitLength:
      return toQ(object.BitLength);
    case kAccess:
      return toQ(object.Access);
    case kPositionRead:
      return toQ(object.PositionRead);
    case kBitAddressRead:
      return toQ(object.BitAddressRead);
    case kTimeRead:
      return toQ(object.TimeRead);
    case kPositionWrite:
      return toQ(object.PositionWrite);
    case kBitAddressWrite:
      return toQ(object.BitAddressWrite);
    case kTimeWrite:
      return toQ(object.TimeWrite);
    case kMnemonic:
      return toQ(object.Mnemonic);
    default:
      return {};
  }
}

bool CoeObjectModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TESI_File* slave = current();
  if (!slave || !index.isValid()) return false;
  const int c = index.column();
  // Check columns need a check role. Other columns must be edit columns written in the edit role.
  // For example, an edit-role write to the name column is refused.
  if (isCheckColumn(c) ? !isCheckRole(role) : (!isEditColumn(c) || role != Qt::EditRole)) {
    return false;
  }
  const std::size_t i = static_cast<std::size_t>(index.row());
  // The object is copied, changed and written back through Set. Without Set the change would stay
  // in the copy.
  TCOE_Object object = slave->COE_Objects_List[i];
  const std::string text = toStd(value.toString());
  switch (c) {
    case kEnable:
      object.Enable = isCheckText(value);
      break;
    case kOnChangeWrite:
      object.OnChangeWrite = isCheckText(value);
      break;
    case kOnCMDWrite:
      object.OnCMDWrite = isCheckText(value);
      break;
    case kOnTimerWrite:
      object.OnTimerWrite = isCheckText(value);
      break;
    case kPositionRead:
      object.PositionRead = text;
      break;
    case kBitAddressRead:
      object.BitAddressRead = text;
      break;
    case kTimeRead:
      object.TimeRead = text;
      break;
    case kPositionWrite:
      object.PositionWrite = text;
      break;
    case kBitAddressWrite:
      object.BitAddressWrite = text;
      break;
    case kTimeWrite:
      object.TimeWrite = text;
      break;
    case kMnemonic:
      object.Mnemonic = text;
      break;
    default:
      return false;
  }
  // Every accepted change reaches the list only through this call.
  slave->COE_Objects_List.Set(i, object);
  emit dataChanged(index, index);
  return true;
}

// Filter predicate for the CoE grid: matches the index, subindex and name. The placeholder row
// never matches.
bool CoeObjectModel::rowMatches(int row, const std::string& filter) const {
  const TESI_File* slave = current();
  if (!slave || row < 0 || static_cast<std::size_t>(row) >= slave->COE_Objects_List.size())
    return false;
  const TCOE_Object object = slave->COE_Objects_List[static_cast<std::size_t>(row)];
  return coeObjectMatchesFilter(object.Index_, object.SubIndex, object.Name, filter);
}

Qt::ItemFlags CoeObjectModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // The placeholder row is neither checkable nor editable.
  if (!current()) return f;
  if (isCheckColumn(index.column())) return f | Qt::ItemIsUserCheckable;
  if (isEditColumn(index.column())) return f | Qt::ItemIsEditable;
  return f;
}

// Gives a grid one-line rows of fixed height, user-resizable columns, pixel-wise horizontal
// scrolling and the clipped-text tooltip delegate.
void setUpEditorGrid(QTableView& grid, const AppState& state) {
  grid.setWordWrap(false);
  grid.verticalHeader()->setVisible(false);
  grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
  grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid.horizontalHeader()->setHighlightSections(false);
  grid.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The delegate is parented to the grid, so it is deleted with it.
  grid.setItemDelegate(new ReadableCellDelegate(&grid));
  installGridConveniences(grid, state);
}

// Creates a read-only grid where a whole row is selected at a time, one row at most. The last
// column stretches, set after setUpEditorGrid so the stretch stays in force.
QTableView* rowSelectionGrid(QWidget* parent, const char* name, QAbstractItemModel* model,
                             const AppState& state) {
  auto* view = new QTableView(parent);
  view->setObjectName(QString::fromLatin1(name));
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUpEditorGrid(*view, state);
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}

}  // namespace quillon::gui
