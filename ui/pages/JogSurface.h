#pragma once
// The jog pad (JogBox) and the four lens strips (ZoomBox1, FocusBox1,
// ZoomBox2, FocusBox2): they draw their picture and hand every press, move
// and release to the jog model, and take the pointer shape it asks for.
//
// A drag must never outlive the button: besides the release, the surface
// stops its motion when its window loses the input (deactivated, blocked by
// a modal box), when the application is deactivated, when the mouse grab
// goes elsewhere (a popup opens, another widget receives a button), and when
// it is hidden or disabled.

#include <QWidget>

namespace vt {

class JogModel;

class JogSurface : public QWidget {
  Q_OBJECT
 public:
  // strip: -1 for the pad, else the LensStrip it drives.
  JogSurface(JogModel& jog, int strip, QWidget* parent = nullptr);
  ~JogSurface() override;

  bool dragging() const { return dragging_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isPad() const { return strip_ < 0; }
  void drive(QMouseEvent* event, bool press);
  void takePointer(int pointer);
  void setDragging(bool on);
  void stop();
  void drawPad(QPainter& p) const;
  void drawStrip(QPainter& p) const;

  JogModel& jog_;
  int strip_;
  bool dragging_ = false;
};

}  // namespace vt
