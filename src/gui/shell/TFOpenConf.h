#pragma once

#include <string>
#include <vector>

#include "gui/common/DialogFrame.h"

class QLabel;
class QListWidget;

namespace quillon::gui {

// Step 1, "Open Configuration": lists the project folders and lets the user pick one.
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

 private:
  void ListBox1Click(int row);
};

}  // namespace quillon::gui
