#pragma once
// The station's pictures, drawn with QPainter so that they stay sharp at any
// size: the link pictures on StartBut and the STOP sign on StopBut; and the
// window icon, the station's own icon (data/icons/vantelor.svg) at every size
// it is rendered in.

#include <QIcon>
#include <QPixmap>

namespace vt::icons {

// Drawn once, then the same icon every call (needs the application object).
QIcon handshake();    // Picture1: the unit answers
QIcon brokenCable();  // Picture2: no valid answer
QIcon stopSign();     // StopBut
QIcon window();       // every window of the station; empty without the icon resources

// One picture rendered at size x size device-independent pixels.
QPixmap handshakePixmap(int size, qreal dpr = 1.0);
QPixmap brokenCablePixmap(int size, qreal dpr = 1.0);
QPixmap stopSignPixmap(int size, qreal dpr = 1.0);

}  // namespace vt::icons
