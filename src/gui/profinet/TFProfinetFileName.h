#pragma once

#include <string>

#include "gui/common/DialogFrame.h"

class QLabel;
class QLineEdit;

namespace quillon::gui {

// Step 4, first part: the name of the GSDML file, from a fixed first part, a part the user
// types and a fixed last part with the date the program was started on, side by side.
class TFProfinetFileName : public DialogFrame {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 540;
  static constexpr int kClientHeight = 205;

  TFProfinetFileName(AppState& state, Services& services, QWidget* parent);

  void Set_Lang() override;
  // Composes the name into Name_File_XML and closes with OK; a user part that cannot be part
  // of a file name is refused with an error box and the dialog stays open.
  void Btn_OKClick();

  // The composed file name, set by OK.
  std::string Name_File_XML;

  QLabel* L_Select_Name = nullptr;
  QLabel* L_FixPart_1 = nullptr;
  QLabel* L_UsedPart = nullptr;
  QLabel* L_FixPart_2 = nullptr;
  QLabel* L_XML_Fix1 = nullptr;     // "GSDML-V2.31-Velmora-DIZ9A40"
  QLineEdit* E_XML_User = nullptr;  // kept between showings
  QLabel* L_XML_Fix2 = nullptr;     // "-YYYYMMDD.xml"
};

}  // namespace quillon::gui
