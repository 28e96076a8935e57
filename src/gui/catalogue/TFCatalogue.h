#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/catalogue/Catalogue.h"
#include "gui/common/DialogFrame.h"

class QLineEdit;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillon::gui {

class CatalogueIndexer;

// "Add from Catalogue…": finds an EtherCAT slave device among all the ESI files of the
// catalogue folders. A search box narrows a tree vendor → group → device → revisions (newest
// first) as the user types; a details pane shows the chosen revision's file and contents.
// Each showing refreshes the catalogue in a worker thread (progress bar, "Stop") while the
// index as it is can already be searched. OK closes only with a device chosen.
class TFCatalogue : public DialogFrame {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 1000;
  static constexpr int kClientHeight = 600;

  TFCatalogue(AppState& state, Services& services, QWidget* parent);
  ~TFCatalogue() override;

  void Set_Lang() override;
  // Opens the catalogue, shows what it holds and starts refreshing it.
  void FormShow() override;

  // The device of the selected tree row (a revision, or a device's newest revision).
  std::optional<CatalogueEntry> chosen() const;
  // Shows the devices that match the search box.
  void Show_Devices();
  // Selects the revision row of `file` and `position`; false when the tree has none.
  bool selectDevice(const std::string& file, int position);
  bool indexing() const;

  QLabel* L_Search = nullptr;
  QLineEdit* E_Search = nullptr;
  QTreeWidget* TV_Devices = nullptr;
  QLabel* L_Details = nullptr;
  QProgressBar* PB_Index = nullptr;
  QLabel* L_Status = nullptr;
  QPushButton* Btn_Refresh = nullptr;
  QPushButton* Btn_Stop = nullptr;

 private:
  void startRefresh();
  void showDetails();
  void indexed(const CatalogueRefreshReport& report);
  void showCount();
  int entryOf(const QTreeWidgetItem* item) const;

  Catalogue catalogue_;
  std::vector<CatalogueEntry> entries_;  // of the tree's rows
  CatalogueIndexer* indexer_ = nullptr;
  std::string openError_;
};

}  // namespace quillon::gui
