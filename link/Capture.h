#pragma once
// The protocol analyzer's state: the dumps of the last frame sent and
// received, and a copy of the last sent and received frame of one chosen
// opcode (the capture opcode, picked from a fixed list with a spin button).

#include "FrameEvent.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <utility>

namespace vt {

inline constexpr std::array<std::uint8_t, 45> kCaptureList{
    0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x40, 0x41, 0x42, 0x43, 0x50, 0x51, 0x52, 0x53,
    0x54, 0x55, 0x56, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x70, 0x71, 0x80, 0x81, 0x82, 0x83,
    0x84, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x97, 0x98, 0x99, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F};

// One dump box's text: a text as given, or the dump of the last frame put
// in, formatted when the box is read. The link puts in every frame, ten a
// second and more, while the analyzer window is mostly closed.
class DumpText {
 public:
  explicit DumpText(QString text) : text_(std::move(text)) {}
  void set(const QString& text);
  void set(const FrameEvent& frame);
  QString text() const;

 private:
  mutable QString text_;
  FrameEvent frame_;  // assigned in place, so its payload keeps its storage from frame to frame
  mutable bool pending_ = false;
};

class CaptureModel : public QObject {
  Q_OBJECT
 public:
  explicit CaptureModel(QObject* parent = nullptr);

  QString sentDump() const { return tx_.text(); }
  QString receivedDump() const { return rx_.text(); }
  QString capturedSentDump() const { return capTx_.text(); }
  QString capturedReceivedDump() const { return capRx_.text(); }
  int CaptureIndex() const { return index_; }
  QString captureOpcode() const { return opcodeText_; }  // the capture opcode in hex, "31"

  void showSent(const QString& dump);
  void showReceived(const QString& dump);
  // A frame's dump, as written or received; a frame without one changes nothing.
  void show(const FrameEvent& frame);
  void spinDown();  // previous entry, from the first to the last
  void spinUp();    // next entry, from the last to the first

  // True when the dump's third token (characters 7 and 8) is the capture opcode.
  static bool matches(const QString& dump, const QString& opcodeText);

 signals:
  void changed();

 private:
  void select(int index);
  DumpText tx_{QStringLiteral("TX Data")};
  DumpText rx_{QStringLiteral("RX Data")};
  DumpText capTx_{QStringLiteral("TX Data")};
  DumpText capRx_{QStringLiteral("RX Data")};
  int index_ = 0;
  QString opcodeText_ = QStringLiteral("31");
};

}  // namespace vt
