#pragma once
// The serial port as the station uses it: open, close, bytes waiting, read a
// byte, write a byte, discard input, and DataArrived raised once per ETX (0x03)
// put into the input buffer. Adapters: SerialPortCtl (a real or pseudo
// terminal through QSerialPort) and the in-process simulated unit's port.

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace vt {

// What the reception algorithm reads from. Pure interface, no Qt.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int BytesWaiting() = 0;
  virtual int ReadByte() = 0;  // the oldest waiting byte, 0-255
  virtual void DiscardInput() = 0;
};

struct PortConfig {
  QString device;      // device path (or a name the adapter knows)
  qint32 baud = 9600;  // 8 data bits, no parity, one stop bit, no handshaking
};

class PortCtl : public QObject, public ByteSource {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~PortCtl() override = default;

  virtual int OpenPort(const PortConfig& config) = 0;  // 1 or more: open; below 1: failed
  virtual int ClosePort() = 0;
  virtual bool PortIsOpen() const = 0;
  virtual int WriteByte(int value) = 0;  // returns at once; bytes leave in order
  // A whole frame at once; adapters that can hand it to the system in one go override it.
  virtual void WriteFrame(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) WriteByte(data[i]);
  }

  // Received bytes the adapter dropped because its input was full, since it was created.
  virtual quint64 droppedBytes() const { return 0; }

  // The last reason an open failed or the port was lost, for the operator's message.
  QString errorText() const { return error_; }
  // The device the port was last opened on, for the operator's messages.
  QString device() const { return device_; }

 signals:
  void DataArrived();
  // Raised once when an open port fails (device gone); the adapter has closed it.
  void PortLost(const QString& reason);

 protected:
  QString error_;
  QString device_;
};

}  // namespace vt
