#include "gui/common/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

namespace quillon::gui {

namespace {

// Marks a name this helper gave, so that it can renew it.
constexpr const char* kGivenName = "quillonGivenAccessibleName";

QString withoutMnemonic(QString text) {
  text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The label whose buddy is `widget`, if any.
QString buddyText(const QWidget& root, const QWidget* widget) {
  for (const QLabel* label : root.findChildren<QLabel*>()) {
    if (label->buddy() == widget) return withoutMnemonic(label->text());
  }
  return {};
}

// The object name as words: "ACG_EtherCATM_PD_Input" -> "ACG EtherCATM PD Input".
QString fromObjectName(const QWidget& widget) {
  QString name = widget.objectName();
  return name.replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
}

void give(QWidget& widget, const QString& name) {
  const QString current = widget.accessibleName();
  if (!current.isEmpty() && current != widget.property(kGivenName).toString()) return;
  widget.setAccessibleName(name);
  widget.setProperty(kGivenName, name);
}

QString firstOf(std::initializer_list<QString> candidates) {
  for (const QString& candidate : candidates) {
    if (!candidate.trimmed().isEmpty()) return candidate.trimmed();
  }
  return {};
}

}  // namespace

void nameForScreenReaders(QWidget& root) {
  for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
    give(*button,
         firstOf({withoutMnemonic(button->text()), button->toolTip(), fromObjectName(*button)}));
  }
  for (QAbstractItemView* view : root.findChildren<QAbstractItemView*>()) {
    give(*view, firstOf({buddyText(root, view), view->toolTip(), fromObjectName(*view)}));
  }
  for (QLineEdit* edit : root.findChildren<QLineEdit*>()) {
    // The edit box inside a combo box or a grid's cell editor is named by its owner.
    if (qobject_cast<QComboBox*>(edit->parentWidget())) continue;
    give(*edit, firstOf({buddyText(root, edit), edit->placeholderText(), edit->toolTip(),
                         fromObjectName(*edit)}));
  }
  for (QComboBox* box : root.findChildren<QComboBox*>())
    give(*box, firstOf({buddyText(root, box), box->toolTip(), fromObjectName(*box)}));
}

}  // namespace quillon::gui
