/*
 * Builds the About box with fixed geometry: a drawn logo on the left, a column of labels at x 108,
 * and an OK button that accepts. The logo and the web address share one event filter that opens
 * the maker's home page on a mouse release. showModal hands the dialog to the modal runner in
 * Services.
 */
#include "gui/shell/TFAbout.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "core/shell/AppState.h"
#include "core/shell/MakerSite.h"
#include "gui/common/DialogFrame.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"

namespace quillon::gui {

QPixmap productLogo(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(31, 92, 110));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
  QFont font(QStringLiteral("Verdana"));
  font.setBold(true);
  font.setPixelSize(size * 2 / 3);
  painter.setFont(font);
  painter.setPen(QColor(248, 247, 237));
  painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Q"));
  return pixmap;
}

TFAbout::TFAbout(AppState& state, Services& services, QWidget* parent)
    : QDialog(parent), services_(services) {
  setObjectName(QStringLiteral("FAbout"));
  applyWindowLook(*this);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("About"));
  setFixedSize(425, 148);

  I_Logo = new QLabel(this);
  I_Logo->setPixmap(productLogo(80));
  I_Logo->setGeometry(12, 12, 80, 80);
  I_Logo->setCursor(Qt::PointingHandCursor);
  I_Logo->installEventFilter(this);

  // Each text label is placed at x 108 at the given top and sized by Qt to its own text; the bold
  // flag only changes the font weight.
  auto text = [this](const QString& t, int top, bool bold) {
    auto* l = new QLabel(t, this);
    l->move(108, top);
    if (bold) {
      QFont f = l->font();
      f.setBold(true);
      l->setFont(f);
    }
    return l;
  };
  L_Title = text(QStringLiteral("Software Quillon "), 10, true);
  L_Desc = text(toQ(state.SW_Desc), 28, false);
  L_Code = text(QStringLiteral("Software Code : ") + toQ(state.SW_Code), 48, false);
  L_Version = text(QStringLiteral("Version :") + toQ(state.SW_Version), 64, false);
  L_Doc_Code = text(QStringLiteral("Document Code :") + QStringLiteral("MNX9T40"), 80, false);
  // The label only shows the address; the page a click opens is kMakerHomePage, opened in
  // eventFilter.
  L_Web = text(QString::fromLatin1(kMakerWebAddress), 104, true);
  L_Web->setCursor(Qt::PointingHandCursor);
  L_Web->installEventFilter(this);
  QPalette p = L_Web->palette();
  p.setColor(QPalette::WindowText, QColor(0, 0, 160));
  L_Web->setPalette(p);

  Btn_OK = new QPushButton(QStringLiteral("OK"), this);
  Btn_OK->setGeometry(333, 110, 80, 26);
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
}

int TFAbout::showModal() {
  return services_.modal.run(*this);
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
  // Only a mouse release on the logo or the address opens the page, and returning true keeps the
  // label from handling that event itself.
  if ((watched == I_Logo || watched == L_Web) && event->type() == QEvent::MouseButtonRelease) {
    services_.urls.Open_Address(kMakerHomePage);
    return true;
  }
  // Every other object and event goes through the normal handling.
  return QDialog::eventFilter(watched, event);
}

}  // namespace quillon::gui
