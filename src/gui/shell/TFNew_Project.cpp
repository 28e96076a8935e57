/*
 * Builds the New Configuration dialog: a label and a line edit stacked in a vertical layout inside
 * the DialogFrame body. FormShow empties and focuses the field at each showing. OK creates the
 * project folder under Projects_Dir and then opens the project in the shared AppState. If creation
 * fails, it shows the message number the creation returned and leaves the dialog open.
 */
#include "gui/shell/TFNew_Project.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/shell/AppState.h"
#include "core/shell/Projects.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"

namespace quillon::gui {

TFNew_Project::TFNew_Project(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FNew_Project"));
  Label1 = new QLabel(body());
  E_New_Proj = new QLineEdit(body());
  E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
  // The buddy lets the label's mnemonic move focus to the name field.
  Label1->setBuddy(E_New_Proj);
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(16, 8, 16, 8);
  layout->addWidget(Label1);
  layout->addWidget(E_New_Proj);
  // The stretch keeps the label and field at the top when the dialog is made taller.
  layout->addStretch(1);
  // Enter in the name field presses OK (the default button), errors included.
  connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
  setDefaultClientSize(360, 170);
  Set_Lang();
}

void TFNew_Project::Set_Lang() {
  setWindowTitle(toQ(state_.msg(100)));
  L_SW_Desc->setText(toQ(state_.msg(101)));
  Label1->setText(toQ(state_.msg(102)));
  E_New_Proj->setToolTip(toQ(state_.msg(108)));
  Btn_OK->setText(toQ(state_.msg(103)));
  Btn_OK->setToolTip(toQ(state_.msg(109)));
  Btn_Cancel->setText(toQ(state_.msg(104)));
  Btn_Cancel->setToolTip(toQ(state_.msg(110)));
}

void TFNew_Project::FormShow() {
  E_New_Proj->clear();
  E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick() {
  const std::string name = toStd(E_New_Proj->text());
  // The name is passed on as typed; createNewProject decides whether it is acceptable and which
  // message explains a refusal.
  const NewProjectResult result = createNewProject(state_.Projects_Dir, name);
  if (!result.ok()) {
    services_.prompts.error(this, toQ(state_.msg(result.errorMessage)));
    return;
  }
  // The project is opened only after its folder exists; the main window then takes its lock and
  // records it as recent.
  openProject(state_, name);
  accept();
}

}  // namespace quillon::gui
