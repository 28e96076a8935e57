#include "gui/shell/TFNew_Project.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/shell/AppState.h"
#include "core/shell/Projects.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"

namespace quillon::gui {

TFNew_Project::TFNew_Project(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FNew_Project"));
  Label1 = new QLabel(this);
  place(Label1, 16, 70, 297);
  E_New_Proj = new QLineEdit(this);
  E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
  place(E_New_Proj, 16, 94, 297);
  // Enter in the name field acts exactly as OK, errors included.
  connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
  connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
  setFixedClientSize(331, 162);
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
  const NewProjectResult result = createNewProject(state_.Projects_Dir, name);
  if (!result.ok()) {
    services_.prompts.error(this, toQ(state_.msg(result.errorMessage)));
    return;
  }
  openProject(state_, name);
  accept();
}

}  // namespace quillon::gui
