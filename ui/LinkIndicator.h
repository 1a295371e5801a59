#pragma once
// What the window shows of the link: the picture on StartBut for the latest
// answer, and Label25's text for the address of the last reply heard.

#include <QIcon>
#include <QString>

namespace vt {

enum class LinkAnswer;

// No picture until a start-up arms the indicator (the caption "Start" shows),
// then the handshake while the unit answers and the broken cable while not.
QIcon linkPicture(LinkAnswer answer);
// "Currently Receiving ID Of N", or the design caption before any reply (-1).
QString receivedIdentityText(int address);

}  // namespace vt
