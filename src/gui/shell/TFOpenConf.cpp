#include "gui/shell/TFOpenConf.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/shell/AppState.h"
#include "core/shell/Projects.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"

namespace quillon::gui {

TFOpenConf::TFOpenConf(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FOpenConf"));
  // This dialog's border can be dragged: the list grows with it.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(16, 70 - kTitleHeight, 16, 8);
  Label1 = new QLabel(body());
  ListBox1 = new QListWidget(body());
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(Label1);
  layout->addWidget(ListBox1, 1);
  connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  resize(377, 351);
  setMinimumSize(300, 250);
  Set_Lang();
}

void TFOpenConf::Set_Lang() {
  setWindowTitle(toQ(state_.msg(200)));
  L_SW_Desc->setText(toQ(state_.msg(201)));
  Label1->setText(toQ(state_.msg(202)));
  ListBox1->setToolTip(toQ(state_.msg(205)));
  Btn_OK->setText(toQ(state_.msg(203)));
  Btn_OK->setToolTip(toQ(state_.msg(206)));
  Btn_Cancel->setText(toQ(state_.msg(204)));
  Btn_Cancel->setToolTip(toQ(state_.msg(207)));
}

void TFOpenConf::FormShow() {
  SL = Load_Existing_Configuration(state_.Projects_Dir);
  const QSignalBlocker blocker(ListBox1);
  ListBox1->clear();
  for (const std::string& name : SL)
    ListBox1->addItem(toQ(name));
  const int selected = preselectedProject(SL, openProjectFolderName(state_));
  ListBox1->setCurrentRow(selected);
  Name_Conf = selected >= 0 ? SL[static_cast<std::size_t>(selected)] : std::string();
}

void TFOpenConf::ListBox1Click(int row) {
  if (row >= 0 && row < static_cast<int>(SL.size())) Name_Conf = SL[static_cast<std::size_t>(row)];
}

}  // namespace quillon::gui
