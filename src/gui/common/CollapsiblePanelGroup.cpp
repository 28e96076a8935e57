/*
 * Builds the collapsible panels and the scrolling column that holds them. A panel is a header
 * button above a body widget, both placed by hand rather than by a layout; applyHeight derives the
 * panel's fixed height from the collapsed flag and runs again whenever that flag or the expanded
 * height changes. The group is a scroll area whose content widget stacks the panels in a
 * zero-spacing vertical layout that ends in a stretch, so the panels pack at the top. Its wheel
 * handler turns each vertical wheel event into single line steps.
 */
#include "gui/common/CollapsiblePanelGroup.h"

#include <algorithm>

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace quillon::gui {

CollapsiblePanel::CollapsiblePanel(QWidget* parent) : QWidget(parent) {
  header_ = new QToolButton(this);
  header_->setObjectName(QStringLiteral("header"));
  header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header_->setArrowType(Qt::DownArrow);
  header_->setAutoRaise(true);
  header_->setFocusPolicy(Qt::TabFocus);
  header_->setStyleSheet(
      QStringLiteral("QToolButton { border: none; border-bottom: 1px solid #c8c6b8; "
                     "background: #ecebe0; font-weight: bold; text-align: left; "
                     "padding-left: 4px; }"
                     "QToolButton:hover { background: #e2e0d2; }"));
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("body"));
  connect(header_, &QToolButton::clicked, this, [this] { setCollapsed(!collapsed_); });
  applyHeight();
}

void CollapsiblePanel::setCaption(const QString& caption) {
  header_->setText(caption);
}

QString CollapsiblePanel::caption() const {
  return header_->text();
}

void CollapsiblePanel::setExpandedHeight(int height) {
  // Clamping keeps the body height (expanded height minus header) from going negative; for example
  // 10 becomes 24, which leaves a body of 0.
  expandedHeight_ = std::max(height, kHeaderHeight);
  applyHeight();
}

void CollapsiblePanel::setCollapsed(bool collapsed) {
  if (collapsed == collapsed_) return;
  collapsed_ = collapsed;
  header_->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
  applyHeight();
  emit collapsedChanged(collapsed);
}

void CollapsiblePanel::applyHeight() {
  const int height = collapsed_ ? kHeaderHeight : expandedHeight_;
  setFixedHeight(height);
  body_->setVisible(!collapsed_);
  // The body keeps its full expanded size even while hidden, so controls placed in it keep their
  // positions when the panel collapses and expands.
  body_->setGeometry(0, kHeaderHeight, width(), expandedHeight_ - kHeaderHeight);
  header_->setGeometry(0, 0, width(), kHeaderHeight);
}

void CollapsiblePanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  header_->resize(width(), kHeaderHeight);
  // Only the sizes are renewed here; the positions stay as applyHeight set them.
  body_->resize(width(), expandedHeight_ - kHeaderHeight);
}

CollapsiblePanelGroup::CollapsiblePanelGroup(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("CPG_content"));
  content_->setAutoFillBackground(false);
  stack_ = new QVBoxLayout(content_);
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->setSpacing(0);
  // The stretch stays the last item of the layout, and addPanel inserts before it.
  stack_->addStretch(1);
  setWidget(content_);
  viewport()->setAutoFillBackground(false);
}

CollapsiblePanel* CollapsiblePanelGroup::addPanel(const QString& objectName) {
  auto* panel = new CollapsiblePanel(content_);
  panel->setObjectName(objectName);
  stack_->insertWidget(stack_->count() - 1, panel);  // above the closing stretch
  return panel;
}

void CollapsiblePanelGroup::scrollByWheel(int wheelDelta, int steps) {
  if (wheelDelta == 0) return;
  for (int i = 0; i < steps; ++i) {
    // A negative delta gives SingleStepAdd, which moves down; for example a delta of -120 with 3
    // steps triggers three add steps.
    verticalScrollBar()->triggerAction(wheelDelta < 1 ? QAbstractSlider::SliderSingleStepAdd
                                                      : QAbstractSlider::SliderSingleStepSub);
  }
}

void CollapsiblePanelGroup::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) {
    // Ignoring a purely horizontal wheel event lets a parent widget take it.
    event->ignore();
    return;
  }
  scrollByWheel(delta, QApplication::wheelScrollLines());
  event->accept();
}

}  // namespace quillon::gui
