#pragma once
// Shows a window of the station's, or raises it to the front when it already shows.

#include <QWidget>

namespace vt {

inline void bringUp(QWidget* w) {
  if (w->isVisible()) {
    w->raise();
    w->activateWindow();
  } else {
    w->show();
  }
}

}  // namespace vt
