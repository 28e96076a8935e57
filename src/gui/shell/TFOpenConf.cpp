/*
 * Builds the Open Configuration dialog: a short list of recent projects above the list of all
 * project folders, in a layout that grows with the dialog. FormShow reloads both lists at each
 * showing: SL from the projects folder, and Recent from the desktop settings, kept only where the
 * name is in SL. It also preselects a row. Picking a recent name selects the same name in the full
 * list, whose row change sets Name_Conf. OK or a double click in either list accepts, and the main
 * window then reads Name_Conf.
 */
#include "gui/shell/TFOpenConf.h"

#include <algorithm>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/shell/AppState.h"
#include "core/shell/Projects.h"
#include "core/shell/RecentProjects.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"
#include "gui/shell/RecentProjectsStore.h"

namespace quillon::gui {

namespace {

// Title of the recent list; its message number lies apart from the dialog's other texts.
constexpr int kMsgRecent = 44;

}  // namespace

TFOpenConf::TFOpenConf(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FOpenConf"));
  // This dialog's border can be dragged: the list grows with it.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(body());
  // The top margin is 70 less DialogFrame's kTitleHeight, so the first control starts 70 pixels
  // down when the title height is counted.
  layout->setContentsMargins(16, 70 - kTitleHeight, 16, 8);
  L_Recent = new QLabel(body());
  L_Recent->setObjectName(QStringLiteral("L_Recent"));
  LB_Recent = new QListWidget(body());
  LB_Recent->setObjectName(QStringLiteral("LB_Recent"));
  LB_Recent->setSelectionMode(QAbstractItemView::SingleSelection);
  L_Recent->setBuddy(LB_Recent);
  Label1 = new QLabel(body());
  ListBox1 = new QListWidget(body());
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  Label1->setBuddy(ListBox1);
  layout->addWidget(L_Recent);
  layout->addWidget(LB_Recent);
  layout->addWidget(Label1);
  // Only the full list takes extra height; the recent list keeps the fixed height FormShow gives
  // it.
  layout->addWidget(ListBox1, 1);
  // A recent row is matched by name to its row in SL, and a name not found there selects nothing.
  // For example, Recent {B} with SL {A, B} selects row 1, and that row change sets Name_Conf
  // through ListBox1Click.
  connect(LB_Recent, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0 || row >= static_cast<int>(Recent.size())) return;
    const auto at = std::find(SL.begin(), SL.end(), Recent[static_cast<std::size_t>(row)]);
    if (at != SL.end()) ListBox1->setCurrentRow(static_cast<int>(at - SL.begin()));
  });
  connect(LB_Recent, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  setDefaultClientSize(377, 460);
  setMinimumSize(300, 250);
  Set_Lang();
}

void TFOpenConf::Set_Lang() {
  setWindowTitle(toQ(state_.msg(200)));
  L_SW_Desc->setText(toQ(state_.msg(201)));
  Label1->setText(toQ(state_.msg(202)));
  L_Recent->setText(toQ(state_.msg(kMsgRecent)));
  ListBox1->setToolTip(toQ(state_.msg(205)));
  Btn_OK->setText(toQ(state_.msg(203)));
  Btn_OK->setToolTip(toQ(state_.msg(206)));
  Btn_Cancel->setText(toQ(state_.msg(204)));
  Btn_Cancel->setToolTip(toQ(state_.msg(207)));
}

void TFOpenConf::FormShow() {
  SL = Load_Existing_Configuration(state_.Projects_Dir);
  // The blocker keeps ListBox1Click from firing while the list is cleared and refilled, so
  // Name_Conf is set by hand just below.
  const QSignalBlocker blocker(ListBox1);
  ListBox1->clear();
  for (const std::string& name : SL)
    ListBox1->addItem(toQ(name));
  const int selected = preselectedProject(SL, openProjectFolderName(state_));
  ListBox1->setCurrentRow(selected);
  // With no preselected row (-1), Name_Conf is empty, which is also what OK hands on when the
  // folder holds no projects.
  Name_Conf = selected >= 0 ? SL[static_cast<std::size_t>(selected)] : std::string();

  // Recent names whose folders are no longer in SL are dropped, and the stored order is kept.
  Recent = existingRecentProjects(loadRecentProjects(state_), SL);
  const QSignalBlocker recentBlocker(LB_Recent);
  LB_Recent->clear();
  for (const std::string& name : Recent)
    LB_Recent->addItem(toQ(name));
  // A short list: as many lines as names, no empty room.
  const int lines = std::max<int>(1, static_cast<int>(Recent.size()));
  // Each line takes the font height plus 4, plus 6 for the frame: three names in a 13-pixel font
  // give 3*13 + 12 + 6 = 57. An empty list is given one line but is hidden just below.
  LB_Recent->setFixedHeight(lines * LB_Recent->fontMetrics().height() + 4 * lines + 6);
  L_Recent->setVisible(!Recent.empty());
  LB_Recent->setVisible(!Recent.empty());
  ListBox1->setFocus();
}

void TFOpenConf::ListBox1Click(int row) {
  // Rows outside SL, such as -1 while a list is being cleared, leave Name_Conf as it was.
  if (row >= 0 && row < static_cast<int>(SL.size())) Name_Conf = SL[static_cast<std::size_t>(row)];
}

}  // namespace quillon::gui
