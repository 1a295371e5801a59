#pragma once
// The raw transmit boxes of the two cameras: the box text, the Hex/ASCII
// choice and the CR option of each, and the transmit operation that checks
// the text and sends it through the unit with the passthrough command 0x62.
// The cameras' answers come back in the poll replies, not here. Each box
// keeps the strings it sent, for Up and Down to bring back.

#include "LinkEngine.h"
#include "TxHistory.h"

#include <QObject>
#include <QString>

#include <array>

namespace vt {

class CameraTransmit : public QObject {
  Q_OBJECT
 public:
  explicit CameraTransmit(LinkEngine& link, QObject* parent = nullptr);

  // --- what the page shows, per camera 0 or 1 ---
  QString txText(int cam) const { return cams_[idx(cam)].text; }  // TXBox(i)
  bool hex(int cam) const { return cams_[idx(cam)].hex; }         // HexOp1(i) selected, else AscOp1(i)
  bool cr(int cam) const { return cams_[idx(cam)].cr; }           // CRCheck(i)

  // --- operations behind the controls ---
  void setTxText(int cam, const QString& text);  // the operator typed
  void clearTx(int cam);                         // double-click on TXBox(i)
  void setHex(int cam, bool hex);                // HexOp1(i) / AscOp1(i); Hex clears the CR option
  void setCr(int cam, bool on);                  // CRCheck(i); stays off while Hex is selected
  // SendBut(i), Enter in TXBox(i): parse and check the box, rewrite it
  // normalised and send it. Returns whether the command was queued; a refused
  // text shows its message and is not kept in the box's history.
  bool transmit(int cam);
  // Up and Down in TXBox(i): the string sent before or after the one shown,
  // with the format it was sent in; false (the box unchanged) at either end.
  bool recallOlder(int cam);
  bool recallNewer(int cam);
  const TxHistory& history(int cam) const { return cams_[idx(cam)].history; }
  // A command picked from a camera control list: its format and text into the box.
  void putCommand(int cam, bool hex, const QString& text);

 signals:
  void changed(int cam);
  void formatChanged(int cam, bool hex);  // the reply line shows later answers in this format
  void message(const QString& title, const QString& text);

 private:
  struct Cam {
    // The box's text at start, which no format accepts as hex: a TX before
    // anything was typed or picked says so instead of sending an empty command.
    QString text = QStringLiteral("Outgoing");
    bool hex = true;
    bool cr = false;
    TxHistory history;
  };
  static std::size_t idx(int cam) { return cam ? 1 : 0; }

  void show(int cam, const TxEntry& entry);

  LinkEngine& link_;
  std::array<Cam, 2> cams_;
};

}  // namespace vt
