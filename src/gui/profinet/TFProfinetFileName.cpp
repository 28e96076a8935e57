/*
 * Builds the dialog that composes the GSDML file name from a row of three parts: a fixed
 * first-part label, a line edit for the user part, and a label with the dated last part, each
 * under a grey title. The row's positions come from the first label's natural width, so the row
 * follows the font. OK checks the user part, joins it with the shown last part through
 * gsdmlFileName into Name_File_XML, and accepts. Set_Lang fills every text from the message table
 * and is called once at the end of construction.
 */
#include "gui/profinet/TFProfinetFileName.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/profinet/GsdmlFileName.h"
#include "core/shell/AppState.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"

namespace quillon::gui {
namespace {

// Shown when the user part holds a character a file name cannot hold.
constexpr int kMsgUserPartNotAllowed = 4809;

// These are client-area pixels: the row starts at kLeft, the user field is kUserWidth wide and
// kGap separates neighbours; the titles sit at kTitlesTop, with the parts 18 pixels below.
constexpr int kLeft = 16;
constexpr int kUserWidth = 170;
constexpr int kGap = 4;
constexpr int kTitlesTop = 100;
constexpr int kPartsTop = 118;

}  // namespace

TFProfinetFileName::TFProfinetFileName(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FProfinetFileName"));
  L_Select_Name = new QLabel(this);
  L_Select_Name->setObjectName(QStringLiteral("L_Select_Name"));
  QFont bold = L_Select_Name->font();
  bold.setBold(true);
  L_Select_Name->setFont(bold);
  place(L_Select_Name, kLeft, 72, kClientWidth - 2 * kLeft);

  // The three parts of the name side by side, each under its title.
  L_XML_Fix1 = new QLabel(QString::fromLatin1(kGsdmlFirstPart), this);
  L_XML_Fix1->setObjectName(QStringLiteral("L_XML_Fix1"));
  // The user field starts right after the first part's natural width: a 200-pixel label puts it at
  // 16 + 200 + 4 = 220.
  const int userLeft = kLeft + L_XML_Fix1->sizeHint().width() + kGap;
  // The fixed parts sit 3 pixels below the edit's top, and the first part gets exactly the room
  // left before the user field.
  place(L_XML_Fix1, kLeft, kPartsTop + 3, userLeft - kGap - kLeft);
  E_XML_User = new QLineEdit(this);
  E_XML_User->setObjectName(QStringLiteral("E_XML_User"));
  place(E_XML_User, userLeft, kPartsTop, kUserWidth, 21);
  // The date is the one the program started on.
  L_XML_Fix2 = new QLabel(toQ(gsdmlLastPart(services.clock.today())), this);
  L_XML_Fix2->setObjectName(QStringLiteral("L_XML_Fix2"));
  // The last part follows the user field: with userLeft at 220 it starts at 220 + 170 + 4 = 394.
  const int lastLeft = userLeft + kUserWidth + kGap;
  place(L_XML_Fix2, lastLeft, kPartsTop + 3, L_XML_Fix2->sizeHint().width());

  L_FixPart_1 = new QLabel(this);
  L_FixPart_1->setObjectName(QStringLiteral("L_FixPart_1"));
  // Each title takes the left edge and width of the part below it, so titles and parts line up
  // column by column.
  place(L_FixPart_1, kLeft, kTitlesTop, userLeft - kGap - kLeft);
  L_UsedPart = new QLabel(this);
  L_UsedPart->setObjectName(QStringLiteral("L_UsedPart"));
  place(L_UsedPart, userLeft, kTitlesTop, kUserWidth);
  L_FixPart_2 = new QLabel(this);
  L_FixPart_2->setObjectName(QStringLiteral("L_FixPart_2"));
  // The last title takes the rest of the client width, stopping kGap short of the right edge.
  place(L_FixPart_2, lastLeft, kTitlesTop, kClientWidth - lastLeft - kGap);
  for (QLabel* title : {L_FixPart_1, L_UsedPart, L_FixPart_2}) {
    QPalette p = title->palette();
    p.setColor(QPalette::WindowText, kTitleGrey);
    title->setPalette(p);
  }

  // OK runs the check below instead of accepting directly, so a refused user part keeps the dialog
  // open.
  connect(Btn_OK, &QPushButton::clicked, this, &TFProfinetFileName::Btn_OKClick);
  // The parts are placed side by side at fixed places: the dialog grows, never below them.
  setDefaultClientSize(kClientWidth, kClientHeight);
  setMinimumSize(kClientWidth, kClientHeight);
  Set_Lang();
}

void TFProfinetFileName::Set_Lang() {
  setWindowTitle(toQ(state_.msg(4800)));
  L_SW_Desc->setText(toQ(state_.msg(4801)));
  L_Select_Name->setText(toQ(state_.msg(4802)));
  L_FixPart_1->setText(toQ(state_.msg(4803)));
  L_UsedPart->setText(toQ(state_.msg(4804)));
  L_FixPart_2->setText(toQ(state_.msg(4805)));
  Btn_OK->setText(toQ(state_.msg(4806)));
  Btn_Cancel->setText(toQ(state_.msg(4807)));
}

void TFProfinetFileName::Btn_OKClick() {
  const std::string userPart = toStd(E_XML_User->text());
  if (!isAllowedGsdmlUserPart(userPart)) {
    services_.prompts.error(this, toQ(state_.msg(kMsgUserPartNotAllowed)));
    return;
  }
  // The date part is read back from the label, so the name carries exactly the date the user saw.
  Name_File_XML = gsdmlFileName(userPart, toStd(L_XML_Fix2->text()));
  accept();
}

}  // namespace quillon::gui
