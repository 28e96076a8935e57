#include "gui/common/DialogFrame.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/shell/AppState.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"

namespace quillon::gui {

void applyWindowLook(QWidget& window) {
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, kWindowColour);
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  QFont font(QStringLiteral("Verdana"));
  font.setPointSize(8);
  window.setFont(font);
}

DialogFrame::DialogFrame(AppState& state, Services& services, QWidget* parent)
    : QDialog(parent), state_(state), services_(services) {
  applyWindowLook(*this);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  P_Title = new QWidget(this);
  P_Title->setObjectName(QStringLiteral("P_Title"));
  P_Title->setFixedHeight(kTitleHeight);
  L_SW_Code = new QLabel(toQ(state.SW_Code), P_Title);
  L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
  QFont codeFont = L_SW_Code->font();
  codeFont.setPixelSize(32);
  L_SW_Code->setFont(codeFont);
  L_SW_Code->move(16, 2);
  L_SW_Desc = new QLabel(P_Title);
  L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
  L_SW_Desc->move(16, 42);
  L_SW_Desc->setMinimumWidth(400);
  for (QLabel* label : {L_SW_Code, L_SW_Desc}) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kTitleGrey);
    label->setPalette(p);
  }
  layout->addWidget(P_Title);

  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("body"));
  layout->addWidget(body_, 1);

  P_Button = new QWidget(this);
  P_Button->setObjectName(QStringLiteral("P_Button"));
  P_Button->setFixedHeight(kButtonPanelHeight);
  auto* buttons = new QHBoxLayout(P_Button);
  buttons->setContentsMargins(8, 6, 8, 6);
  buttons->addStretch(1);
  Btn_OK = new QPushButton(P_Button);
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  Btn_Cancel = new QPushButton(P_Button);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  Btn_OK->setAutoDefault(false);
  Btn_Cancel->setAutoDefault(false);
  buttons->addWidget(Btn_OK);
  buttons->addWidget(Btn_Cancel);
  layout->addWidget(P_Button);

  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int DialogFrame::showModal() {
  FormShow();
  return services_.modal.run(*this);
}

void DialogFrame::place(QWidget* widget, int left, int top, int width, int height) {
  widget->setParent(body_);
  widget->move(left, top - kTitleHeight);
  if (width > 0 || height > 0) {
    widget->resize(width > 0 ? width : widget->sizeHint().width(),
                   height > 0 ? height : widget->sizeHint().height());
  }
}

void DialogFrame::setFixedClientSize(int width, int height) {
  setFixedSize(width, height);
}

}  // namespace quillon::gui
