#pragma once
// The link counters' group box, painted once and copied after. A counter
// shown anew repaints what lies under it, and the style draws a group box's
// frame and title again for that each time; a copy of what it drew gives the
// same pixels for a fraction of the work. Where a copy would not (a scaled
// device, a window background that is not one opaque colour) it paints as
// any group box does.

#include <QGroupBox>
#include <QImage>

namespace vt {

class KeptGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  using QGroupBox::QGroupBox;
  // Whether it paints from what it kept, for the tests.
  bool keeps() const { return !kept_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void keep();
  void forget();

  QImage kept_;
  QImage::Format wanted_ = QImage::Format_Invalid;  // a picture to make, of this format
  bool keeping_ = false;
};

}  // namespace vt
