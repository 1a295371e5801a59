#pragma once
// A drop-down list that acts only on a deliberate pick: a click on an entry
// of its open list, or Enter there. A wheel notch or an arrow or letter key
// over the closed list leaves the choice as it is (the wheel scrolls
// whatever holds the list), so that passing over it with the mouse loads
// no file and puts no command into a box. activated() keeps its meaning: an
// entry was picked.

#include <QComboBox>

namespace vt {

class PickCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit PickCombo(QWidget* parent = nullptr);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vt
