#pragma once
// A round, filled lamp of a settable colour. It repaints only when the colour changes.

#include <QColor>
#include <QWidget>

namespace vt {

class ShapeLed : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor Color READ Color WRITE setColor NOTIFY ColorChanged)
  Q_PROPERTY(bool Dimmed READ Dimmed WRITE setDimmed NOTIFY ColorChanged)
 public:
  explicit ShapeLed(const QColor& color, QWidget* parent = nullptr);

  QColor Color() const { return color_; }
  void setColor(const QColor& color);
  // Dimmed: drawn faded, for a state that is no longer known to be current.
  bool Dimmed() const { return dimmed_; }
  void setDimmed(bool dimmed);

  QSize sizeHint() const override { return {16, 16}; }

 signals:
  void ColorChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  bool dimmed_ = false;
};

}  // namespace vt
