#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "gui/common/DialogFrame.h"

class QCheckBox;
class QTabWidget;

namespace quillon::gui {

class CatalogueFoldersPage;
class ClickableLabel;

// The Software Options: the language (six language files to a page, each with its flag),
// the connection options of the update check, and two table options.
class TFSoftOptions : public DialogFrame {
  Q_OBJECT

 public:
  TFSoftOptions(AppState& state, Services& services, QWidget* parent);

  void Set_Lang() override;
  void FormShow() override;

  // Lists the language files and shows page 1.
  void Create_Lang_List();
  // Shows language page `Num_Page` (from 1).
  void Update_Lang_Page(int Num_Page);
  // Applies the enabling rule of the connection options.
  void Update_CheckBox();
  // Asks, then switches every window to the language of slot `slot` (0 to 5) at once.
  void LangClick(int slot);
  void Btn_OKClick();
  // The manual update check: a link to the download page when a newer version is available,
  // "No Update Available" otherwise (also when the server cannot be reached).
  void Btn_Check_UpdateClick();
  // Opens the address of the clicked link of LL_Check_Update.
  void LL_Check_UpdateLinkClick(const QString& link);

  // Called after a language change so that every window takes the new texts.
  std::function<void()> onLanguageChanged;

  std::vector<std::string> SL_Languages;  // the language file names, sorted
  int Show_Page = 1;
  std::string Language_In_Use;

  QTabWidget* PC_Options = nullptr;
  QWidget* TS_Language = nullptr;
  QWidget* TS_Con_Options = nullptr;
  QWidget* TS_Soft_Settings = nullptr;
  QLabel* L_Sel_Lang = nullptr;
  std::array<ClickableLabel*, 6> I_L{};  // I_L1 to I_L6: flag pictures
  std::array<ClickableLabel*, 6> L_L{};  // L_L1 to L_L6: language names
  QLabel* L_Page_Lang = nullptr;
  QPushButton* Btn_Prev = nullptr;
  QPushButton* Btn_Next = nullptr;
  QCheckBox* CB_En_Con = nullptr;
  QCheckBox* CB_Update = nullptr;
  QPushButton* Btn_Check_Update = nullptr;
  QLabel* LL_Check_Update = nullptr;
  QCheckBox* CB_Soft_Set_Jump_Table = nullptr;
  QCheckBox* CB_DoubleClick_Auto_Size = nullptr;
  CatalogueFoldersPage* TS_Catalogue = nullptr;

 private:
  void Btn_NextClick(QObject* sender);
  int pageCount() const;
};

}  // namespace quillon::gui
