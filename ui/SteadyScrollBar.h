#pragma once
// A scroll bar that repaints only when what it draws changes. A list that
// grows at the bottom while it is followed changes the bar's range ten times
// a second; the handle moves or shrinks by a pixel only now and then, and the
// bar is left as it is drawn until it does.

#include <QRect>
#include <QScrollBar>

namespace vt {

class SteadyScrollBar : public QScrollBar {
  Q_OBJECT
 public:
  explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  // Range, page and value set together: between hold() and settle() the bar
  // is not looked at; settle() looks at it once, there and then, with no
  // event posted for it.
  void hold();
  void settle();

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // What the drawing depends on beyond the widget's state: the handle's place
  // and whether either end is reached (an arrow at an end is drawn disabled).
  struct Look {
    QRect handle;
    bool atMin = false;
    bool atMax = false;
    bool operator==(const Look&) const = default;
  };
  Look look() const;

  void check();

  Look drawn_;
  bool checkQueued_ = false;
  bool held_ = false;
  bool changedWhileHeld_ = false;
};

}  // namespace vt
