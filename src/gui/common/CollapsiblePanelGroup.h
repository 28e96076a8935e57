#pragma once

#include <QScrollArea>
#include <QString>
#include <QWidget>

class QToolButton;
class QVBoxLayout;
class QResizeEvent;
class QWheelEvent;

namespace quillon::gui {

// One panel of a CollapsiblePanelGroup: a header line with a chevron and the caption, which
// collapses or expands the panel when clicked, and a body whose controls stand at fixed places.
class CollapsiblePanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeaderHeight = 24;

  explicit CollapsiblePanel(QWidget* parent = nullptr);

  void setCaption(const QString& caption);
  QString caption() const;
  // The area below the header; place controls in it with coordinates relative to it.
  QWidget* body() const { return body_; }
  QToolButton* header() const { return header_; }

  // The height of the expanded panel, header included.
  void setExpandedHeight(int height);
  int expandedHeight() const { return expandedHeight_; }

  bool isCollapsed() const { return collapsed_; }
  void setCollapsed(bool collapsed);

 signals:
  void collapsedChanged(bool collapsed);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyHeight();

  QToolButton* header_ = nullptr;
  QWidget* body_ = nullptr;
  int expandedHeight_ = kHeaderHeight;
  bool collapsed_ = false;
};

// A vertically scrolling stack of collapsible panels, stacked from the top in the order they
// were added; hidden panels take no room. The mouse wheel over the group scrolls it by the
// desktop's number of wheel scroll lines, one line step at a time.
class CollapsiblePanelGroup : public QScrollArea {
  Q_OBJECT

 public:
  explicit CollapsiblePanelGroup(QWidget* parent = nullptr);

  // Adds a panel at the bottom of the stack.
  CollapsiblePanel* addPanel(const QString& objectName);
  int headerHeight() const { return CollapsiblePanel::kHeaderHeight; }

  // Scrolls by `steps` line steps, down for a wheel turned towards the user (a negative
  // `wheelDelta`) and up otherwise; a zero delta (a sideways wheel) scrolls nothing.
  void scrollByWheel(int wheelDelta, int steps);

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  QWidget* content_ = nullptr;
  QVBoxLayout* stack_ = nullptr;
};

}  // namespace quillon::gui
