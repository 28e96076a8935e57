#pragma once

#include <string>
#include <vector>

#include "gui/common/DialogFrame.h"

class QLabel;
class QListWidget;

namespace quillon::gui {

// Step 1, "Open Configuration": lists the project folders and lets the user pick one. Above
// the full list, the projects opened last (at most eight, most recent first, those that
// still exist); choosing one there chooses it in the full list.
class TFOpenConf : public DialogFrame {
  Q_OBJECT

 public:
  TFOpenConf(AppState& state, Services& services, QWidget* parent);

  void Set_Lang() override;
  void FormShow() override;

  // The project names found when the dialog was last shown.
  std::vector<std::string> SL;
  // The chosen project name, read by the main window after OK; empty when the list is empty.
  std::string Name_Conf;

  QLabel* Label1 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QLabel* L_Recent = nullptr;
  QListWidget* LB_Recent = nullptr;
  // The recent projects shown, most recent first.
  std::vector<std::string> Recent;

 private:
  void ListBox1Click(int row);
};

}  // namespace quillon::gui
