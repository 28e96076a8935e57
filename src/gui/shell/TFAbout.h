#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quillon {
struct AppState;
}

namespace quillon::gui {

struct Services;

// The About box: product, software code, version and document code, and the maker's web
// address. Its texts are the product's own and are not translated.
class TFAbout : public QDialog {
  Q_OBJECT

 public:
  TFAbout(AppState& state, Services& services, QWidget* parent);

  int showModal();

  QLabel* I_Logo = nullptr;
  QLabel* L_Title = nullptr;
  QLabel* L_Desc = nullptr;
  QLabel* L_Code = nullptr;
  QLabel* L_Version = nullptr;
  QLabel* L_Doc_Code = nullptr;
  QLabel* L_Web = nullptr;
  QPushButton* Btn_OK = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Services& services_;
};

// The product logo, drawn at `size` pixels.
QPixmap productLogo(int size);

}  // namespace quillon::gui
