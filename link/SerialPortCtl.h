#pragma once
// PortCtl over QSerialPort, for real COM ports, USB adapters and pseudo-terminals.
// Received bytes are kept in a buffer of our own; DataArrived is raised once per
// ETX that arrives. The buffer holds at most kInputLimit bytes: noise without
// an ETX pushes the oldest bytes out (counted and logged) instead of growing
// it without bound. On the first read, write or resource error the port is
// closed and PortLost raised once: Qt's serial port otherwise keeps reporting
// read errors in a tight loop once its device is gone. That is the one place
// a lost port is detected.

#include "Frame.h"
#include "PortCtl.h"

#include <QByteArray>

class QSerialPort;

namespace vt {

class SerialPortCtl final : public PortCtl {
  Q_OBJECT
 public:
  // A few replies' worth: the longest reply, every byte stuffed, fits twice.
  static constexpr qsizetype kInputLimit = 4 * kBufSize;

  explicit SerialPortCtl(QObject* parent = nullptr);
  ~SerialPortCtl() override;

  int OpenPort(const PortConfig& config) override;
  int ClosePort() override;
  bool PortIsOpen() const override;
  int BytesWaiting() override;
  int ReadByte() override;
  int WriteByte(int value) override;
  void WriteFrame(const std::uint8_t* data, std::size_t size) override;
  void DiscardInput() override;

  // Bytes pushed out of the full input buffer since the port was created.
  quint64 droppedBytes() const override { return dropped_; }

 private:
  void onReadyRead();
  void onError(int error);
  void clearInput();
  void keepWithinLimit();

  QSerialPort* port_;
  QByteArray in_;
  qsizetype pos_ = 0;
  quint64 dropped_ = 0;
  quint64 droppedSinceEtx_ = 0;  // the current run of noise, logged when a frame ends it
};

}  // namespace vt
