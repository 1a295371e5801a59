#pragma once
// A spin button: an up and a down arrow, one above the other, with no value of
// its own. A press on an arrow (or the Up/Down key) raises spinUp() or
// spinDown(); held down, the arrow repeats.

#include <QTimer>
#include <QWidget>

namespace vt {

class SpinButton : public QWidget {
  Q_OBJECT
 public:
  explicit SpinButton(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Where the arrows are, in widget coordinates.
  QRect upRect() const;
  QRect downRect() const;

 signals:
  void spinDown();
  void spinUp();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  enum class Arrow { None, Up, Down };
  void press(Arrow arrow);
  void release();
  void fire();
  void drawArrow(QPainter& p, const QRect& r, Arrow arrow) const;

  Arrow pressed_ = Arrow::None;
  QTimer repeat_;
};

}  // namespace vt
