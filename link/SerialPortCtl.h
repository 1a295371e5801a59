#pragma once
// PortCtl over QSerialPort, for real COM ports, USB adapters and pseudo-terminals.
// Received bytes are kept in a buffer of our own; DataArrived is raised once per
// ETX that arrives. The buffer holds at most kInputLimit bytes: noise without
// an ETX pushes the oldest bytes out (counted and logged) instead of growing
// it without bound. On the first read, write or resource error the port is
// closed and PortLost raised once: Qt's serial port otherwise keeps reporting
// read errors in a tight loop once its device is gone. That is the one place
// a lost port is detected.

#include "InputBuffer.h"
#include "PortCtl.h"

class QSerialPort;

namespace vt {

class SerialPortCtl final : public PortCtl {
  Q_OBJECT
 public:
  static constexpr qsizetype kInputLimit = InputBuffer::kLimit;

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
  quint64 droppedBytes() const override { return in_.dropped(); }

 private:
  void onReadyRead();
  void onError(int error);

  QSerialPort* port_;
  InputBuffer in_;
};

}  // namespace vt
