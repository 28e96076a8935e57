/*
 * Builds the Software Options dialog and moves values between it and the application state.
 * Showing the dialog copies the saved choices into the controls and lists the language files. The
 * paging buttons and the six flag-and-name slots browse that list. Clicking a language asks the
 * user, loads its texts at once and passes the change on to the other windows through
 * `onLanguageChanged`. Only OK writes the language name, the check boxes and the catalogue page
 * back into `state_`.
 */
#include "gui/shell/TFSoftOptions.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/shell/AppState.h"
#include "core/shell/LanguageFile.h"
#include "core/shell/LanguagePages.h"
#include "core/shell/VersionCheck.h"
#include "gui/catalogue/CatalogueFoldersPage.h"
#include "gui/common/ClickableLabel.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"

namespace quillon::gui {
namespace {

constexpr int kFlagSize = 48;
constexpr int kSlotTops[3] = {40, 94, 148};
constexpr int kLeftColumn = 12;
constexpr int kRightColumn = 254;

// The flag of the built-in language when the folder has none: a plain drawn flag (a white
// field with a red cross), so that English is never shown without a picture.
QPixmap builtInFlag(int size) {
  // At size 48 the picture is 48 by 32, the bar is 6 pixels wide, the upright bar starts at x 21
  // and the crossbar at y 13; `std::max` keeps the bar at least 2 pixels wide on small sizes.
  QPixmap pixmap(size, size * 2 / 3);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  const int bar = std::max(2, size / 8);
  painter.fillRect((pixmap.width() - bar) / 2, 0, bar, pixmap.height(), QColor(200, 16, 46));
  painter.fillRect(0, (pixmap.height() - bar) / 2, pixmap.width(), bar, QColor(200, 16, 46));
  painter.setPen(QColor(160, 160, 160));
  // The grey border is drawn one pixel inside the right and bottom edges, so it stays within the
  // pixmap.
  painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  return pixmap;
}

}  // namespace

TFSoftOptions::TFSoftOptions(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FSoftOptions"));
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(6, 4, 6, 0);
  PC_Options = new QTabWidget(body());
  PC_Options->setObjectName(QStringLiteral("PC_Options"));
  layout->addWidget(PC_Options);

  // Language page: six shown of flag and name, page label, paging buttons.
  TS_Language = new QWidget;
  L_Sel_Lang = new QLabel(TS_Language);
  L_Sel_Lang->move(12, 11);
  L_Sel_Lang->setMinimumWidth(460);
  // Slots 0 to 2 fill the left column and slots 3 to 5 the right, each at the top given by `k %
  // 3`; slot 4, for instance, sits at (254, 94). The name label starts 10 pixels right of the flag
  // and 16 pixels lower. Clicking either the flag or the name calls `LangClick` with the same
  // slot.
  for (int k = 0; k < 6; ++k) {
    const int left = k < 3 ? kLeftColumn : kRightColumn;
    const int top = kSlotTops[k % 3];
    I_L[k] = new ClickableLabel(TS_Language);
    I_L[k]->setObjectName(QStringLiteral("I_L%1").arg(k + 1));
    I_L[k]->setGeometry(left, top, kFlagSize, kFlagSize);
    I_L[k]->setCursor(Qt::PointingHandCursor);
    L_L[k] = new ClickableLabel(TS_Language);
    L_L[k]->setObjectName(QStringLiteral("L_L%1").arg(k + 1));
    L_L[k]->setGeometry(left + kFlagSize + 10, top + 16, 170, 18);
    L_L[k]->setCursor(Qt::PointingHandCursor);
    connect(I_L[k], &ClickableLabel::clicked, this, [this, k] { LangClick(k); });
    connect(L_L[k], &ClickableLabel::clicked, this, [this, k] { LangClick(k); });
  }
  L_Page_Lang = new QLabel(TS_Language);
  L_Page_Lang->move(220, 212);
  L_Page_Lang->setMinimumWidth(80);
  Btn_Prev = new QPushButton(TS_Language);
  Btn_Prev->setObjectName(QStringLiteral("Btn_Prev"));
  Btn_Prev->setGeometry(12, 206, 90, 26);
  Btn_Next = new QPushButton(TS_Language);
  Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
  Btn_Next->setGeometry(390, 206, 90, 26);
  // Both paging buttons share `Btn_NextClick`, which tells them apart by the button it is passed.
  // With auto-default off, Enter in the dialog does not press a paging button.
  for (QPushButton* b : {Btn_Prev, Btn_Next}) {
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, b] { Btn_NextClick(b); });
  }
  PC_Options->addTab(TS_Language, QString());

  // Connection options of the update check.
  TS_Con_Options = new QWidget;
  CB_En_Con = new QCheckBox(TS_Con_Options);
  CB_En_Con->setObjectName(QStringLiteral("CB_En_Con"));
  CB_En_Con->move(12, 16);
  CB_Update = new QCheckBox(TS_Con_Options);
  CB_Update->setObjectName(QStringLiteral("CB_Update"));
  CB_Update->move(36, 44);
  Btn_Check_Update = new QPushButton(TS_Con_Options);
  Btn_Check_Update->setObjectName(QStringLiteral("Btn_Check_Update"));
  Btn_Check_Update->setGeometry(36, 80, 200, 28);
  Btn_Check_Update->setAutoDefault(false);
  LL_Check_Update = new QLabel(TS_Con_Options);
  LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
  LL_Check_Update->setGeometry(36, 120, 440, 20);
  LL_Check_Update->setTextFormat(Qt::RichText);
  LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // With external links off, a click reaches `LL_Check_UpdateLinkClick`, which opens the address
  // through `services_.urls`.
  LL_Check_Update->setOpenExternalLinks(false);
  connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
  connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);
  PC_Options->addTab(TS_Con_Options, QString());

  // Table options.
  TS_Soft_Settings = new QWidget;
  CB_Soft_Set_Jump_Table = new QCheckBox(TS_Soft_Settings);
  CB_Soft_Set_Jump_Table->setObjectName(QStringLiteral("CB_Soft_Set_Jump_Table"));
  CB_Soft_Set_Jump_Table->move(12, 16);
  CB_DoubleClick_Auto_Size = new QCheckBox(TS_Soft_Settings);
  CB_DoubleClick_Auto_Size->setObjectName(QStringLiteral("CB_DoubleClick_Auto_Size"));
  CB_DoubleClick_Auto_Size->move(12, 44);
  PC_Options->addTab(TS_Soft_Settings, QString());
  TS_Catalogue = new CatalogueFoldersPage(state_);
  PC_Options->addTab(TS_Catalogue, QString());

  // Every toggle of any of the four boxes runs the enabling rule again.
  for (QCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size}) {
    connect(box, &QCheckBox::toggled, this, [this] { Update_CheckBox(); });
  }
  connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);

  // The pages place their controls at fixed spots: the dialog grows, never below them.
  setDefaultClientSize(509, 373);
  setMinimumSize(509, 373);
  // This page is only the starting tab; `FormShow` switches to the language page each time the
  // dialog is shown.
  PC_Options->setCurrentWidget(TS_Con_Options);
  Set_Lang();
}

void TFSoftOptions::Set_Lang() {
  const AppState& s = state_;
  setWindowTitle(toQ(s.msg(300)));
  L_SW_Desc->setText(toQ(s.msg(301)));
  PC_Options->setTabText(PC_Options->indexOf(TS_Language), toQ(s.msg(302)));
  PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), toQ(s.msg(303)));
  PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), toQ(s.msg(319)));
  L_Sel_Lang->setText(toQ(s.msg(304)));
  // Until `Update_Lang_Page` runs, the page label reads page 1 of 1.
  L_Page_Lang->setText(toQ(languagePageLabel(s.messages, 1, 1)));
  Btn_Prev->setText(toQ(s.msg(307)));
  Btn_Next->setText(toQ(s.msg(308)));
  CB_En_Con->setText(toQ(s.msg(309)));
  CB_Update->setText(toQ(s.msg(310)));
  Btn_Check_Update->setText(toQ(s.msg(311)));
  Btn_OK->setText(toQ(s.msg(312)));
  Btn_Cancel->setText(toQ(s.msg(313)));
  CB_Soft_Set_Jump_Table->setText(toQ(s.msg(320)));
  CB_DoubleClick_Auto_Size->setText(toQ(s.msg(321)));
  PC_Options->setTabText(PC_Options->indexOf(TS_Catalogue), toQ(s.msg(5496)));
  TS_Catalogue->Set_Lang();
  // The check boxes were placed with `move` and have no set width, so each is resized to fit the
  // text of the new language.
  for (QCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size}) {
    box->adjustSize();
  }
}

void TFSoftOptions::FormShow() {
  // The language name is read again from the settings each time the dialog is shown.
  Language_In_Use = state_.Language_Name;
  Create_Lang_List();
  LL_Check_Update->setVisible(false);
  PC_Options->setCurrentWidget(TS_Language);
  CB_En_Con->setChecked(state_.enable_internet);
  CB_Update->setChecked(state_.enable_update);
  CB_Soft_Set_Jump_Table->setChecked(state_.enable_jump_field_tables);
  CB_DoubleClick_Auto_Size->setChecked(state_.Double_Click_Auto_Size);
  TS_Catalogue->load();
  // `setChecked` emits `toggled` only when the state changes, so the enabling rule is applied here
  // explicitly.
  Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List() {
  // English is always offered, also without a language file, so the user can get back to it.
  SL_Languages = offeredLanguages(state_.Language_Dir);
  Show_Page = 1;
  Update_Lang_Page(Show_Page);
}

int TFSoftOptions::pageCount() const {
  return languagePageCount(static_cast<int>(SL_Languages.size()));
}

// `L_Sel_Lang` shows its prompt text followed by the name in `Language_In_Use`.
void TFSoftOptions::Update_Lang_Page(int Num_Page) {
  L_Sel_Lang->setText(toQ(state_.msg(304) + Language_In_Use));
  L_Page_Lang->setText(toQ(languagePageLabel(state_.messages, Num_Page, pageCount())));
  // One page needs no pager.
  const bool paged = pageCount() > 1;
  L_Page_Lang->setVisible(paged);
  // Prev is hidden on the first page and Next on the last; with three pages, page 2 shows both.
  Btn_Prev->setVisible(paged && Num_Page != 1);
  Btn_Next->setVisible(paged && Num_Page != pageCount());
  const std::vector<LanguageSlot> shown = languagePage(SL_Languages, state_.Language_Dir, Num_Page);
  for (std::size_t k = 0; k < 6; ++k) {
    // Slots past the end of the page's list are hidden, so a short last page shows only its own
    // languages.
    if (k >= shown.size()) {
      I_L[k]->setVisible(false);
      L_L[k]->setVisible(false);
      continue;
    }
    L_L[k]->setText(toQ(shown[k].name));
    L_L[k]->setVisible(true);
    QPixmap flag;
    // A language without a flag path, or whose flag file fails to load, shows its name with the
    // picture hidden. Only "English" falls back to the drawn flag.
    if (shown[k].flag) flag.load(toQ(*shown[k].flag));
    if (flag.isNull() && shown[k].name == "English") flag = builtInFlag(kFlagSize);
    I_L[k]->setPixmap(flag.isNull() ? QPixmap()
                                    : flag.scaled(kFlagSize, kFlagSize, Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation));
    I_L[k]->setVisible(!flag.isNull());
  }
}

void TFSoftOptions::Btn_NextClick(QObject* sender) {
  // The page stays within 1 to `pageCount()`; the page is drawn again even when it does not
  // change.
  if (sender == Btn_Next && Show_Page + 1 <= pageCount()) ++Show_Page;
  if (sender == Btn_Prev && Show_Page - 1 >= 1) --Show_Page;
  Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(int slot) {
  // The page is built again from `Show_Page`, so the slot maps to the same name that is shown. A
  // slot past the end of the list, which is a hidden label, does nothing.
  const std::vector<LanguageSlot> shown =
      languagePage(SL_Languages, state_.Language_Dir, Show_Page);
  if (slot < 0 || slot >= static_cast<int>(shown.size())) return;
  const std::string& name = shown[static_cast<std::size_t>(slot)].name;
  const QString question = toQ(languageChangeQuestion(state_.messages, Language_In_Use, name));
  if (services_.prompts.confirmYesNo(this, question) != Prompts::Answer::Yes) return;

  // The new texts show at once; the choice is remembered only when the dialog closes with OK.
  Language_In_Use = loadLanguage(state_.messages, state_.Language_Dir, name);
  if (onLanguageChanged) onLanguageChanged();
  // `Set_Lang` resets the page label to page 1 of 1. `Update_Lang_Page` must run after it to bring
  // back the real page label and the new language name.
  Set_Lang();
  Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Update_CheckBox() {
  // Unchecking `CB_En_Con` disables the update-check button even while `CB_Update` stays checked,
  // because the button needs `CB_Update` to be both enabled and checked.
  CB_Update->setEnabled(CB_En_Con->isChecked());
  Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::Btn_Check_UpdateClick() {
  if (Check_Version(services_.versions, state_.SW_Version)) {
    LL_Check_Update->setText(toQ(linkLabelText(downloadAddress(), state_.msg(314))));
  } else {
    // The label shows rich text, so the plain message is escaped to keep any `<` or `&` in it from
    // being read as markup.
    LL_Check_Update->setText(toQ(state_.msg(315)).toHtmlEscaped());
  }
  LL_Check_Update->setVisible(true);
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& link) {
  services_.urls.Open_Address(toStd(link));
}

void TFSoftOptions::Btn_OKClick() {
  state_.Language_Name = Language_In_Use;
  state_.enable_internet = CB_En_Con->isChecked();
  state_.enable_update = CB_Update->isChecked();
  state_.enable_jump_field_tables = CB_Soft_Set_Jump_Table->isChecked();
  state_.Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
  // The catalogue page stores its own settings before the dialog closes with an accepted result.
  TS_Catalogue->save();
  accept();
}

}  // namespace quillon::gui
