/*
 * Builds the shared dialog frame: a fixed-height title panel, a stretching body and a button
 * panel, stacked in a zero-margin vertical layout. Subclasses put their controls in the body,
 * often through place, which translates client coordinates that include the title panel. showModal
 * runs the subclass's FormShow, which may cancel the showing. It restores the saved window state
 * once per dialog object, renews the accessible names, and runs the modal loop through the
 * services. It saves the window state after every showing.
 */
#include "gui/common/DialogFrame.h"

#include <algorithm>

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "core/shell/AppState.h"
#include "gui/common/AccessibleNames.h"
#include "gui/common/DesktopSettings.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"
#include "gui/common/WindowState.h"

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
  // The maximise button and the size grip go with a frame that can be resized.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  P_Title = new QWidget(this);
  P_Title->setObjectName(QStringLiteral("P_Title"));
  P_Title->setMinimumHeight(kTitleHeight);
  P_Title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  L_SW_Code = new QLabel(toQ(state.SW_Code), P_Title);
  L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
  QFont codeFont = L_SW_Code->font();
  codeFont.setPixelSize(32);
  L_SW_Code->setFont(codeFont);
  L_SW_Desc = new QLabel(P_Title);
  L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
  // The title panel's labels keep their places; the description grows with the window.
  auto* titleLayout = new QVBoxLayout(P_Title);
  titleLayout->setContentsMargins(16, 2, 16, 4);
  titleLayout->setSpacing(0);
  titleLayout->addWidget(L_SW_Code);
  titleLayout->addWidget(L_SW_Desc);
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
  P_Button->setMinimumHeight(kButtonPanelHeight);
  auto* buttons = new QHBoxLayout(P_Button);
  buttons->setContentsMargins(8, 6, 8, 6);
  buttons->addStretch(1);
  Btn_OK = new QPushButton(P_Button);
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  Btn_Cancel = new QPushButton(P_Button);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  // Auto-default is off so that moving the focus to Cancel does not make Cancel the button Enter
  // presses.
  Btn_OK->setAutoDefault(false);
  Btn_Cancel->setAutoDefault(false);
  // Enter presses OK unless a cell editor or a control that acts on Enter takes the key.
  Btn_OK->setDefault(true);
  for (QPushButton* b : {Btn_OK, Btn_Cancel})
    b->setMinimumWidth(90);
  buttons->addWidget(Btn_OK);
  buttons->addWidget(Btn_Cancel);
  layout->addWidget(P_Button);

  // Only Cancel is connected in this constructor; OK is not.
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int DialogFrame::showModal() {
  // Reset before each showing so that a cancellation from an earlier FormShow does not carry over.
  showingCancelled_ = false;
  FormShow();
  if (showingCancelled_) return QDialog::Rejected;
  if (!stateRestored_) {
    // The first showing of a run takes the state the user left; without one the columns fit
    // their contents.
    stateRestored_ = true;
    if (const std::unique_ptr<QSettings> settings = openDesktopSettings(state_))
      restoreWindowState(*settings, *this);
    fitGridColumns(*this);
  }
  nameControls();
  // The settings are opened afresh before and after the modal loop; a null settings object skips
  // the restore or the save without failing.
  const int result = services_.modal.run(*this);
  if (const std::unique_ptr<QSettings> settings = openDesktopSettings(state_))
    saveWindowState(*settings, *this);
  return result;
}

void DialogFrame::nameControls() {
  nameForScreenReaders(*this);
}

void DialogFrame::place(QWidget* widget, int left, int top, int width, int height) {
  widget->setParent(body_);
  // For example, a control at client top 70 lands at 8 in the body, because the title panel is 62
  // high.
  widget->move(left, top - kTitleHeight);
  // With both sizes at their default of -1 the widget keeps its current size; a single size that
  // is not positive falls back to the size hint for that side.
  if (width > 0 || height > 0) {
    widget->resize(width > 0 ? width : widget->sizeHint().width(),
                   height > 0 ? height : widget->sizeHint().height());
  }
}

void DialogFrame::setDefaultClientSize(int width, int height) {
  resize(width, height);
  const QSize least = minimumSizeHint();
  // The minimum is the layout's least size raised to at least 320 by 200, but never above the
  // opening size; for example width 600 with a least width of 250 gives 320, while width 280 gives
  // 280.
  setMinimumSize(std::min(width, std::max(least.width(), 320)),
                 std::min(height, std::max(least.height(), 200)));
}

}  // namespace quillon::gui
