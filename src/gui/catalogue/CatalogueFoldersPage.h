#pragma once

#include <filesystem>
#include <functional>

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace quillon {
struct AppState;
}

namespace quillon::gui {

// The Options page of the device catalogue: the folders whose ESI files form the catalogue
// (the ESI_Files folder of every project is always part of it and not listed). Changes are
// kept in the desktop settings only when the Options are confirmed.
class CatalogueFoldersPage : public QWidget {
  Q_OBJECT

 public:
  explicit CatalogueFoldersPage(const AppState& state, QWidget* parent = nullptr);

  void Set_Lang();
  // Shows the stored folders.
  void load();
  // Stores the folders shown.
  void save() const;

  // Asks the user for a folder; an empty text when none is chosen. Tests put in their own.
  std::function<QString(QWidget* parent, const QString& start)> chooseFolder;

  QLabel* L_Folders = nullptr;
  QListWidget* LB_Folders = nullptr;
  QPushButton* Btn_Add_Folder = nullptr;
  QPushButton* Btn_Remove_Folder = nullptr;

 private:
  void addFolder();
  void removeFolder();

  const AppState& state_;
};

}  // namespace quillon::gui
