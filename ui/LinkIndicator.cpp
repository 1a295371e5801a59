/*
 * Turns link state passed in by the caller into a picture and a text, keeping nothing itself.
 */
#include "LinkIndicator.h"

#include "Icons.h"
#include "LinkEngine.h"

namespace vt {

QIcon linkPicture(LinkAnswer answer) {
  switch (answer) {
    case LinkAnswer::Answering:
      return icons::handshake();
    case LinkAnswer::NotAnswering:
      return icons::brokenCable();
    case LinkAnswer::Untold:
      break;
  }
  return {};
}

// Any negative address counts as none heard; 0 is an address and is shown as one.
QString receivedIdentityText(int address) {
  if (address < 0) return QStringLiteral("Received Identity");
  return QStringLiteral("Currently Receiving ID Of %1").arg(address);
}

}  // namespace vt
