/*
 * A dialog that searches the catalogue database and lists matches as a tree of vendors, groups,
 * devices and revisions, with a details pane for the current row and a status line. Each row
 * carries, in a custom data role, an index into entries_, which Show_Devices rebuilds in tree
 * order every time; entryOf, chosen and selectDevice are only meaningful against the latest build.
 * FormShow opens the catalogue once, lists it and starts a CatalogueIndexer refresh, whose queued
 * progress and finished signals drive the bar and status. When finished arrives, the database is
 * reopened and the tree is rebuilt, keeping the chosen revision selected.
 */
#include "gui/catalogue/TFCatalogue.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "core/catalogue/CatalogueFolders.h"
#include "core/shell/AppState.h"
#include "core/text/TextUtil.h"
#include "gui/catalogue/CatalogueIndexer.h"
#include "gui/catalogue/CatalogueSettings.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"

namespace quillon::gui {

namespace {

// Item data role holding the entries_ index; vendor and group rows store -1, meaning no device.
constexpr int kEntryRole = Qt::UserRole + 1;
// The whole catalogue is listed when nothing is typed; a search shows its best matches.
constexpr int kListLimit = 100000;
constexpr int kSearchLimit = 2000;
// A search with up to this many results opens its whole tree.
constexpr int kExpandLimit = 200;

}  // namespace

TFCatalogue::TFCatalogue(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FCatalogue"));
  // Parented to the dialog, so it is destroyed with it; its destructor sets the cancel flag and
  // joins the worker.
  indexer_ = new CatalogueIndexer(this);

  L_Search = new QLabel();
  E_Search = new QLineEdit();
  E_Search->setObjectName(QStringLiteral("E_Search"));
  E_Search->setClearButtonEnabled(true);
  TV_Devices = new QTreeWidget();
  TV_Devices->setObjectName(QStringLiteral("TV_Devices"));
  TV_Devices->setColumnCount(3);
  TV_Devices->setSelectionMode(QAbstractItemView::SingleSelection);
  TV_Devices->setUniformRowHeights(true);
  TV_Devices->header()->setStretchLastSection(false);
  TV_Devices->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  TV_Devices->setColumnWidth(1, 120);
  TV_Devices->setColumnWidth(2, 120);
  L_Details = new QLabel();
  L_Details->setObjectName(QStringLiteral("L_Details"));
  L_Details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  L_Details->setWordWrap(true);
  L_Details->setTextInteractionFlags(Qt::TextSelectableByMouse);
  L_Details->setMinimumWidth(280);
  PB_Index = new QProgressBar();
  PB_Index->setObjectName(QStringLiteral("PB_Index"));
  L_Status = new QLabel();
  L_Status->setObjectName(QStringLiteral("L_Status"));
  Btn_Refresh = new QPushButton();
  Btn_Refresh->setObjectName(QStringLiteral("Btn_Refresh"));
  Btn_Stop = new QPushButton();
  Btn_Stop->setObjectName(QStringLiteral("Btn_Stop"));

  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(8, 4, 8, 4);
  auto* searchRow = new QHBoxLayout();
  searchRow->addWidget(L_Search);
  searchRow->addWidget(E_Search, 1);
  layout->addLayout(searchRow);
  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->addWidget(TV_Devices);
  splitter->addWidget(L_Details);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter, 1);
  auto* statusRow = new QHBoxLayout();
  statusRow->addWidget(L_Status, 1);
  statusRow->addWidget(PB_Index);
  statusRow->addWidget(Btn_Refresh);
  statusRow->addWidget(Btn_Stop);
  layout->addLayout(statusRow);

  connect(E_Search, &QLineEdit::textChanged, this, [this] { Show_Devices(); });
  connect(TV_Devices, &QTreeWidget::currentItemChanged, this, [this] { showDetails(); });
  connect(TV_Devices, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // Only rows that map to an entry confirm on double click; vendor and group rows do not.
    if (entryOf(item) >= 0) Btn_OK->click();
  });
  connect(Btn_Refresh, &QPushButton::clicked, this, [this] { startRefresh(); });
  // Stop only sets the cancel flag; the bar and buttons are reset when finished arrives.
  connect(Btn_Stop, &QPushButton::clicked, indexer_, &CatalogueIndexer::cancel);
  connect(indexer_, &CatalogueIndexer::progress, this, [this](int done, int total, const QString&) {
    PB_Index->setRange(0, total);
    PB_Index->setValue(done);
    // The message gets done and total as its two numbers, for example 3 and 40 for the third of
    // forty files; the file name is not shown.
    L_Status->setText(withNumbers(toQ(state_.msg(5493)), {done, total}));
  });
  connect(indexer_, &CatalogueIndexer::finished, this,
          [this](const CatalogueRefreshReport& report) { indexed(report); });
  connect(Btn_OK, &QPushButton::clicked, this, [this] {
    // With no device row current, the click does nothing here.
    if (chosen()) accept();
  });
  // Closing stops the refresh after its current file; the next showing goes on from there.
  connect(this, &QDialog::finished, indexer_, &CatalogueIndexer::cancel);

  setFixedClientSize(kClientWidth, kClientHeight);
  Set_Lang();
}

TFCatalogue::~TFCatalogue() = default;

void TFCatalogue::Set_Lang() {
  setWindowTitle(toQ(state_.msg(5482)));
  L_SW_Desc->setText(toQ(state_.msg(5483)));
  L_Search->setText(toQ(state_.msg(5484)));
  TV_Devices->setHeaderLabels({QString(), toQ(state_.msg(5487)), toQ(state_.msg(5486))});
  Btn_Refresh->setText(toQ(state_.msg(5491)));
  Btn_Stop->setText(toQ(state_.msg(5492)));
  Btn_OK->setText(toQ(state_.msg(5315)));
  Btn_Cancel->setText(toQ(state_.msg(5317)));
  // The details are rebuilt so that their captions follow the language too.
  showDetails();
}

void TFCatalogue::FormShow() {
  Set_Lang();
  const CatalogueSettings settings(state_.Exe_Dir);
  openError_.clear();
  // The catalogue is opened once and kept open between showings. A failed open is remembered for
  // the status line, and Show_Devices still runs on the unopened catalogue.
  if (!catalogue_.isOpen() && !catalogue_.open(settings.databaseFile())) {
    openError_ = catalogue_.error();
  }
  Show_Devices();
  showCount();
  E_Search->setFocus();
  // Every showing starts a refresh unless one is still running.
  startRefresh();
}

bool TFCatalogue::indexing() const {
  return indexer_->running();
}

void TFCatalogue::startRefresh() {
  const CatalogueSettings settings(state_.Exe_Dir);
  // The folder list is the stored folders combined with the projects folder by catalogueFolders.
  // When start() refuses because a refresh is running, the bar and buttons are left as they are.
  if (!indexer_->start(settings.databaseFile(),
                       catalogueFolders(settings.folders(), state_.Projects_Dir)))
    return;
  PB_Index->setRange(0, 0);  // busy until the first file is counted
  PB_Index->setVisible(true);
  Btn_Stop->setEnabled(true);
  Btn_Refresh->setEnabled(false);
}

void TFCatalogue::indexed(const CatalogueRefreshReport& report) {
  PB_Index->setVisible(false);
  Btn_Stop->setEnabled(false);
  Btn_Refresh->setEnabled(true);
  // A failed refresh leaves the tree and catalogue_ as they were and shows the error after the
  // message text.
  if (!report.error.empty()) {
    L_Status->setText(toQ(state_.msg(5499)) + toQ(report.error));
    return;
  }
  // Opened again: a damaged file the refresh rebuilt is a new file.
  const CatalogueSettings settings(state_.Exe_Dir);
  // A successful reopen clears any earlier open error.
  if (catalogue_.open(settings.databaseFile())) openError_.clear();
  // Show what the refresh found, keeping the user's row.
  const std::optional<CatalogueEntry> before = chosen();
  // The choice is copied before the rebuild because its entries_ index is lost when the tree is
  // cleared, and it is found again by file and position. If the refresh dropped that device, a
  // full listing has no current row, and a search keeps its best match current.
  Show_Devices();
  if (before) selectDevice(before->file, before->device.position);
  showCount();
}

void TFCatalogue::showCount() {
  if (!openError_.empty()) {
    L_Status->setText(toQ(state_.msg(5499)) + toQ(openError_));
    return;
  }
  // The count comes from the database, not from the rows listed, so it can exceed what a search
  // shows.
  L_Status->setText(withNumbers(toQ(state_.msg(5494)), {catalogue_.deviceCount()}));
}

void TFCatalogue::Show_Devices() {
  const std::string text = toStd(E_Search->text());
  // Blank or spaces-only text lists the whole catalogue up to kListLimit; the untrimmed text is
  // still what is searched.
  const bool all = trim(text).empty();
  entries_ = catalogue_.search(text, all ? kListLimit : kSearchLimit);
  const std::vector<CatalogueTreeVendor> tree = catalogueTree(entries_);
  // The tree's rows refer to entries_ by position: rebuild it in the tree's order.
  std::vector<CatalogueEntry> ordered;
  ordered.reserve(entries_.size());
  // Painting is paused while possibly many thousands of rows are added, and it resumes after
  // expanding.
  TV_Devices->setUpdatesEnabled(false);
  TV_Devices->clear();
  const auto row = [](QTreeWidgetItem* parent, const QStringList& texts, int entry) {
    auto* item = new QTreeWidgetItem(parent, texts);
    item->setData(0, kEntryRole, entry);
    return item;
  };
  for (const CatalogueTreeVendor& vendor : tree) {
    auto* vendorItem = new QTreeWidgetItem(TV_Devices, {toQ(vendor.name)});
    vendorItem->setData(0, kEntryRole, -1);
    for (const CatalogueTreeGroup& group : vendor.groups) {
      QTreeWidgetItem* groupItem = row(vendorItem, {toQ(group.name)}, -1);
      for (const CatalogueTreeDevice& device : group.devices) {
        // This is the index the first revision row will get next, so the device row and its first
        // revision row share one entry; the row's revision column shows that same front revision.
        const int newest = static_cast<int>(ordered.size());
        QTreeWidgetItem* deviceItem =
            row(groupItem,
                {toQ(device.type) + QStringLiteral("  ") + toQ(device.name),
                 toQ(device.productCode), toQ(device.revisions.front().device.revision)},
                newest);
        // Each revision row takes ordered.size() before its entry is pushed, so row indexes match
        // positions. For example, devices with 2 and 3 revisions give rows 0,0,1 and 2,2,3,4.
        for (const CatalogueEntry& revision : device.revisions) {
          row(deviceItem,
              {toQ(revision.device.name), toQ(revision.device.productCode),
               toQ(revision.device.revision)},
              static_cast<int>(ordered.size()));
          ordered.push_back(revision);
        }
      }
    }
  }
  entries_ = std::move(ordered);
  // A search with at most 200 results opens everything, a larger search opens only the vendor
  // rows, and a full listing stays collapsed.
  if (!all && static_cast<int>(entries_.size()) <= kExpandLimit) {
    TV_Devices->expandAll();
  } else if (!all) {
    for (int i = 0; i < TV_Devices->topLevelItemCount(); ++i)
      TV_Devices->topLevelItem(i)->setExpanded(true);
  }
  TV_Devices->setUpdatesEnabled(true);
  // The best match is the first device of the tree.
  if (!all && !entries_.empty()) {
    QTreeWidgetItem* first = TV_Devices->topLevelItem(0);
    // The walk goes down first children past vendor and group rows. It stops at the device row,
    // whose index is not negative, so that row becomes current rather than its first revision.
    while (first && first->childCount() > 0 && entryOf(first) < 0)
      first = first->child(0);
    TV_Devices->setCurrentItem(first);
  }
  showDetails();
}

bool TFCatalogue::selectDevice(const std::string& file, int position) {
  // Only leaf rows with an entry are matched, which means revision rows, never the device row that
  // shares its first revision's index.
  for (QTreeWidgetItemIterator it(TV_Devices); *it; ++it) {
    const int entry = entryOf(*it);
    if (entry < 0 || (*it)->childCount() > 0) continue;
    const CatalogueEntry& e = entries_[static_cast<std::size_t>(entry)];
    if (e.file == file && e.device.position == position) {
      TV_Devices->setCurrentItem(*it);
      return true;
    }
  }
  return false;
}

int TFCatalogue::entryOf(const QTreeWidgetItem* item) const {
  if (!item) return -1;
  bool ok = false;
  const int entry = item->data(0, kEntryRole).toInt(&ok);
  // A missing or non-numeric role value, or any index outside entries_, reads as no device.
  return ok && entry >= 0 && static_cast<std::size_t>(entry) < entries_.size() ? entry : -1;
}

std::optional<CatalogueEntry> TFCatalogue::chosen() const {
  const int entry = entryOf(TV_Devices->currentItem());
  if (entry < 0) return std::nullopt;
  return entries_[static_cast<std::size_t>(entry)];
}

void TFCatalogue::showDetails() {
  const std::optional<CatalogueEntry> e = chosen();
  if (!e) {
    L_Details->clear();
    return;
  }
  const CatalogueDevice& d = e->device;
  // Each line is a bold caption with the value below it; both are HTML-escaped so that characters
  // such as < or & in names show as typed.
  const auto line = [this](int message, const QString& value) {
    return QStringLiteral("<b>") + toQ(state_.msg(message)).toHtmlEscaped() +
           QStringLiteral("</b><br>") + value.toHtmlEscaped() + QStringLiteral("<br><br>");
  };
  QString html = QStringLiteral("<b>") + toQ(d.type).toHtmlEscaped() + QStringLiteral("</b><br>") +
                 toQ(d.name).toHtmlEscaped() + QStringLiteral("<br>") +
                 toQ(d.vendorName).toHtmlEscaped() + QStringLiteral("<br><br>");
  // The file is followed by the device's position within it, for example "x.xml #2".
  html += line(5485, toQ(e->file) + QStringLiteral(" #") + QString::number(d.position));
  html += line(5487, toQ(d.productCode));
  html += line(5486, toQ(d.revision));
  // Both counts go on one line, tx first, for example "4 / 2".
  html += line(5488, QString::number(d.txPdos) + QStringLiteral(" / ") + QString::number(d.rxPdos));
  html += line(5489, QString::number(d.coeObjects));
  // The modular flag is shown as Y or N.
  html += line(5490, d.modular ? QStringLiteral("Y") : QStringLiteral("N"));
  L_Details->setText(html);
}

}  // namespace quillon::gui
