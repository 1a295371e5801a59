/*
 * Holds each camera's box text, format and CR flag, and turns them into a passthrough command on
 * transmit. Typing, list picks and history recall all go through the same setters, which keep CR
 * off in Hex and signal the page.
 */
#include "CameraTransmit.h"

#include "TxString.h"

namespace vt {

CameraTransmit::CameraTransmit(LinkEngine& link, QObject* parent) : QObject(parent), link_(link) {}

void CameraTransmit::setTxText(int cam, const QString& text) {
  Cam& c = cams_[idx(cam)];
  if (c.text == text) return;
  c.text = text;
  emit changed(cam ? 1 : 0);
}

void CameraTransmit::clearTx(int cam) { setTxText(cam, QString()); }

void CameraTransmit::setHex(int cam, bool hex) {
  Cam& c = cams_[idx(cam)];
  // Compared before the assignment; formatChanged() goes out last, when hex and cr already agree.
  const bool formatChanges = c.hex != hex;
  c.hex = hex;
  if (hex) c.cr = false;
  emit changed(cam ? 1 : 0);
  if (formatChanges) emit formatChanged(cam ? 1 : 0, hex);
}

void CameraTransmit::setCr(int cam, bool on) {
  Cam& c = cams_[idx(cam)];
  c.cr = on && !c.hex;
  // Also when nothing changed: the page's box shows the refused click undone.
  emit changed(cam ? 1 : 0);
}

bool CameraTransmit::transmit(int cam) {
  Cam& c = cams_[idx(cam)];
  const TxString t = parseTxString(c.text, c.hex, c.cr);
  if (!t.ok) {
    emit message(t.title, t.text);
    return false;
  }
  // Rewritten before sending, so the history stores the normalised text, and the box keeps it even
  // if the command is not queued.
  setTxText(cam, t.normalised);
  const bool queued = link_.command(CameraPassthroughCommand(cam ? 1 : 0, t.bytes));
  if (queued) c.history.sent(TxEntry{c.text, c.hex, c.cr});
  return queued;
}

bool CameraTransmit::recallOlder(int cam) {
  Cam& c = cams_[idx(cam)];
  // The box's present content is handed over along with the request for the older entry.
  const std::optional<TxEntry> e = c.history.older(TxEntry{c.text, c.hex, c.cr});
  if (e) show(cam, *e);
  return e.has_value();
}

bool CameraTransmit::recallNewer(int cam) {
  const std::optional<TxEntry> e = cams_[idx(cam)].history.newer();
  if (e) show(cam, *e);
  return e.has_value();
}

void CameraTransmit::show(int cam, const TxEntry& entry) {
  // The format must come first: setCr() would drop an ASCII entry's CR while the box is still in
  // Hex.
  setHex(cam, entry.hex);
  setCr(cam, entry.cr);
  setTxText(cam, entry.text);
}

void CameraTransmit::putCommand(int cam, bool hex, const QString& text) {
  // Switching to ASCII leaves the CR option as it was.
  setHex(cam, hex);
  setTxText(cam, text);
}

}  // namespace vt
