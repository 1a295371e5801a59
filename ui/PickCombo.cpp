#include "PickCombo.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace vt {

namespace {

// The keys that open the list; the choice is then made in it.
bool opensList(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F4:
    case Qt::Key_Space:
    case Qt::Key_Select:
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      return e->modifiers() & Qt::AltModifier;
    default:
      return false;
  }
}

}  // namespace

PickCombo::PickCombo(QWidget* parent) : QComboBox(parent) {}

void PickCombo::wheelEvent(QWheelEvent* event) { event->ignore(); }

void PickCombo::keyPressEvent(QKeyEvent* event) {
  if (opensList(event)) {
    showPopup();
    event->accept();
    return;
  }
  event->ignore();
}

}  // namespace vt
