/*
 * A settings page that lists folder paths, lets the user add one through a replaceable folder
 * chooser or remove the selected one, and moves the list to and from CatalogueSettings. load()
 * replaces the rows with the stored folders, and save() writes the shown rows back in their order;
 * both use the AppState program folder. Edits made in between live only in the list widget until
 * save() is called.
 */
#include "gui/catalogue/CatalogueFoldersPage.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/shell/AppState.h"
#include "gui/catalogue/CatalogueSettings.h"
#include "gui/common/QtText.h"

namespace quillon::gui {

CatalogueFoldersPage::CatalogueFoldersPage(const AppState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
  setObjectName(QStringLiteral("TS_Catalogue"));
  // The default chooser opens the platform folder dialog, which returns an empty string on cancel;
  // addFolder treats that as no choice.
  chooseFolder = [](QWidget* parent, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, QString(), start);
  };
  L_Folders = new QLabel(this);
  LB_Folders = new QListWidget(this);
  LB_Folders->setObjectName(QStringLiteral("LB_Folders"));
  Btn_Add_Folder = new QPushButton(this);
  Btn_Add_Folder->setObjectName(QStringLiteral("Btn_Add_Folder"));
  Btn_Remove_Folder = new QPushButton(this);
  Btn_Remove_Folder->setObjectName(QStringLiteral("Btn_Remove_Folder"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(L_Folders);
  layout->addWidget(LB_Folders, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(Btn_Add_Folder);
  buttons->addWidget(Btn_Remove_Folder);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(Btn_Add_Folder, &QPushButton::clicked, this, [this] { addFolder(); });
  connect(Btn_Remove_Folder, &QPushButton::clicked, this, [this] { removeFolder(); });
  Set_Lang();
}

void CatalogueFoldersPage::Set_Lang() {
  L_Folders->setText(toQ(state_.msg(5496)));
  Btn_Add_Folder->setText(toQ(state_.msg(5497)));
  Btn_Remove_Folder->setText(toQ(state_.msg(5498)));
}

void CatalogueFoldersPage::load() {
  LB_Folders->clear();
  for (const std::string& folder : CatalogueSettings(state_.Exe_Dir).folders())
    LB_Folders->addItem(toQ(folder));
}

void CatalogueFoldersPage::save() const {
  std::vector<std::string> folders;
  for (int i = 0; i < LB_Folders->count(); ++i)
    folders.push_back(toStd(LB_Folders->item(i)->text()));
  CatalogueSettings(state_.Exe_Dir).setFolders(folders);
}

void CatalogueFoldersPage::addFolder() {
  // A cleared chooser counts as a cancelled one, so the list is left untouched.
  const QString folder = chooseFolder ? chooseFolder(this, QString()) : QString();
  if (folder.isEmpty()) return;
  // An exact duplicate is not added again, yet the last row is still selected even when the match
  // was an earlier row.
  if (LB_Folders->findItems(folder, Qt::MatchExactly).isEmpty()) LB_Folders->addItem(folder);
  LB_Folders->setCurrentRow(LB_Folders->count() - 1);
}

void CatalogueFoldersPage::removeFolder() {
  // With no current row, currentRow() is -1, takeItem returns null and deleting null does nothing.
  delete LB_Folders->takeItem(LB_Folders->currentRow());
}

}  // namespace quillon::gui
