#pragma once
// A bordered label that the operator clicks or double-clicks: the baud,
// level and reply labels of the Camera tab.

#include <QLabel>

namespace vt {

class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ClickLabel(QWidget* parent = nullptr);

 signals:
  void clicked();
  void doubleClicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace vt
