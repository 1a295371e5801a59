#pragma once
// PortCtl over QSerialPort, for real COM ports, USB adapters and pseudo-terminals.
// Received bytes are kept in a buffer of our own; DataArrived is raised once per
// ETX that arrives. On the first read, write or resource error the port is
// closed and PortLost raised once: Qt's serial port otherwise keeps reporting
// read errors in a tight loop once its device is gone.

#include "PortCtl.h"

#include <QByteArray>

class QSerialPort;

namespace vt {

class SerialPortCtl final : public PortCtl {
  Q_OBJECT
 public:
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

 private:
  void onReadyRead();
  void onError(int error);
  void compact();

  QSerialPort* port_;
  QByteArray in_;
  qsizetype pos_ = 0;
};

}  // namespace vt
