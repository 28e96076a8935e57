#pragma once

#include "gui/common/DialogFrame.h"

class QLabel;
class QLineEdit;

namespace quillon::gui {

// Step 1, "New Configuration": asks for the name of a new project and creates its folder.
class TFNew_Project : public DialogFrame {
  Q_OBJECT

 public:
  TFNew_Project(AppState& state, Services& services, QWidget* parent);

  void Set_Lang() override;
  void FormShow() override;
  // Creates the project named in `E_New_Proj`; closes with OK, or shows why not and stays.
  void Btn_OKClick();

  QLabel* Label1 = nullptr;
  QLineEdit* E_New_Proj = nullptr;
};

}  // namespace quillon::gui
