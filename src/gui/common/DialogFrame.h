#pragma once

#include <QColor>
#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

namespace quillon {
struct AppState;
}

namespace quillon::gui {

struct Services;

// The background of every window of the program.
inline const QColor kWindowColour(248, 247, 237);
// The colour of the product code and description labels.
inline const QColor kTitleGrey(128, 128, 128);

// Applies the program's window look: background colour and default font.
void applyWindowLook(QWidget& window);

// The shared layout of the program's dialogs: a title panel `P_Title` with the product code
// `L_SW_Code` and the dialog's description `L_SW_Desc`, the working area `body()`, and a
// bottom panel `P_Button` with `Btn_OK` and `Btn_Cancel`. Every dialog exists for the whole
// run and is shown modally through `showModal()`, which first runs `FormShow()`.
// Dialogs are built from layouts and can be resized and maximised; each remembers its size,
// position, splitters and column widths in the desktop settings (see DesktopSettings.h).
// "OK" is the default button: Enter presses it whenever no cell editor takes the key, and
// Escape cancels.
class DialogFrame : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kTitleHeight = 62;
  static constexpr int kButtonPanelHeight = 41;

  DialogFrame(AppState& state, Services& services, QWidget* parent);

  // Puts the current language's texts on the dialog's controls.
  virtual void Set_Lang() = 0;
  // Prepares the dialog each time it is shown.
  virtual void FormShow() {}
  // FormShow, then shows the dialog modally; returns QDialog::Accepted or Rejected.
  int showModal();

  QWidget* P_Title = nullptr;
  QLabel* L_SW_Code = nullptr;
  QLabel* L_SW_Desc = nullptr;
  QWidget* P_Button = nullptr;
  QPushButton* Btn_OK = nullptr;
  QPushButton* Btn_Cancel = nullptr;

 protected:
  // The working area between the title and the button panel.
  QWidget* body() const { return body_; }
  // Places `widget` in the working area at a position given in the dialog's client
  // coordinates (the title panel included).
  void place(QWidget* widget, int left, int top, int width = -1, int height = -1);
  // Sets the size the dialog opens with before the user has sized it, and a minimum size
  // that keeps its layout readable.
  void setDefaultClientSize(int width, int height);
  // Dialogs written for fixed sizes: the size is now the opening size, the dialog stays
  // resizable.
  void setFixedClientSize(int width, int height) { setDefaultClientSize(width, height); }
  // Renews the names screen readers announce (call after the texts change).
  void nameControls();
  // Called from FormShow when the user stopped the preparation: showModal then returns
  // Rejected without showing the dialog.
  void cancelShowing() { showingCancelled_ = true; }

  AppState& state_;
  Services& services_;

 private:
  QWidget* body_ = nullptr;
  bool stateRestored_ = false;
  bool showingCancelled_ = false;
};

}  // namespace quillon::gui
