#include "SerialPortCtl.h"

#include "PortOpenError.h"

#include <QLoggingCategory>
#include <QSerialPort>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <unistd.h>
#endif

namespace vt {

Q_LOGGING_CATEGORY(lcPort, "vantelor.link.port")

namespace {

// The device file a port name stands for ("ttyUSB0" is /dev/ttyUSB0).
QString deviceFile(const QString& name) {
  return name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
}

// Whether the user lacks the right to open the device file. Qt reports a busy
// device as a permission error too; only the file's own rights tell them apart.
bool accessDenied(const QString& file) {
#if defined(Q_OS_UNIX)
  return ::access(file.toLocal8Bit().constData(), R_OK | W_OK) != 0 && errno == EACCES;
#else
  Q_UNUSED(file);
  return false;
#endif
}

}  // namespace

SerialPortCtl::SerialPortCtl(QObject* parent) : PortCtl(parent), port_(new QSerialPort(this)) {
  connect(port_, &QSerialPort::readyRead, this, &SerialPortCtl::onReadyRead);
  connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onError(int(e)); });
}

SerialPortCtl::~SerialPortCtl() {
  if (port_->isOpen()) port_->close();
}

int SerialPortCtl::OpenPort(const PortConfig& config) {
  if (port_->isOpen()) port_->close();
  clearInput();
  error_.clear();
  device_ = config.device;
  port_->setPortName(config.device);
  port_->setBaudRate(config.baud);
  port_->setDataBits(QSerialPort::Data8);
  port_->setParity(QSerialPort::NoParity);
  port_->setStopBits(QSerialPort::OneStop);
  port_->setFlowControl(QSerialPort::NoFlowControl);
  if (!port_->open(QIODevice::ReadWrite)) {
    const QString file = deviceFile(config.device);
    error_ = openFailureReason(file, port_->errorString(),
                               port_->error() == QSerialPort::PermissionError && accessDenied(file));
    qCInfo(lcPort) << "cannot open" << config.device << error_;
    port_->clearError();
    return 0;
  }
  // Line-control outputs off, as the unit expects.
  port_->setDataTerminalReady(false);
  port_->setRequestToSend(false);
  port_->clear(QSerialPort::AllDirections);
  return 1;
}

int SerialPortCtl::ClosePort() {
  if (port_->isOpen()) port_->close();
  clearInput();
  return 0;
}

bool SerialPortCtl::PortIsOpen() const { return port_->isOpen(); }

int SerialPortCtl::BytesWaiting() { return int(in_.size() - pos_); }

int SerialPortCtl::ReadByte() {
  if (pos_ >= in_.size()) return 0;
  const int b = static_cast<quint8>(in_[pos_++]);
  if (pos_ == in_.size()) clearInput();
  return b;
}

int SerialPortCtl::WriteByte(int value) {
  if (!port_->isOpen()) return 0;
  const char c = char(value & 0xFF);
  return int(port_->write(&c, 1));
}

void SerialPortCtl::WriteFrame(const std::uint8_t* data, std::size_t size) {
  if (!port_->isOpen()) return;
  std::size_t done = 0;
#if defined(Q_OS_UNIX)
  // Straight to the device while Qt's own write buffer is empty: the frame
  // leaves at the tick, and the event loop is spared the write notifier it
  // would switch on and off again for every frame.
  if (port_->bytesToWrite() == 0) {
    const ssize_t n = ::write(int(port_->handle()), data, size);
    if (n > 0) done = std::size_t(n);
  }
#endif
  if (done < size) port_->write(reinterpret_cast<const char*>(data + done), qint64(size - done));
}

void SerialPortCtl::DiscardInput() {
  clearInput();
  if (port_->isOpen()) port_->clear(QSerialPort::Input);
}

void SerialPortCtl::clearInput() {
  in_.clear();
  pos_ = 0;
}

void SerialPortCtl::keepWithinLimit() {
  const qsizetype waiting = in_.size() - pos_;
  const qsizetype excess = waiting > kInputLimit ? waiting - kInputLimit : 0;
  // The bytes already taken go too, so that the buffer never holds more than the limit.
  in_.remove(0, pos_ + excess);
  pos_ = 0;
  if (excess == 0) return;
  if (droppedSinceEtx_ == 0) qCInfo(lcPort) << "input buffer full, dropping the oldest bytes (no ETX among them)";
  dropped_ += quint64(excess);
  droppedSinceEtx_ += quint64(excess);
}

void SerialPortCtl::onReadyRead() {
  const QByteArray data = port_->readAll();
  if (data.isEmpty()) return;
  in_.append(data);
  keepWithinLimit();
  const qsizetype etx = data.count(char(ETX));
  if (etx > 0 && droppedSinceEtx_ > 0) {
    qCInfo(lcPort) << "dropped" << droppedSinceEtx_ << "bytes before this frame," << dropped_ << "in all";
    droppedSinceEtx_ = 0;
  }
  for (qsizetype i = 0; i < etx && port_->isOpen(); ++i) emit DataArrived();
}

void SerialPortCtl::onError(int error) {
  const auto e = QSerialPort::SerialPortError(error);
  if (e != QSerialPort::ReadError && e != QSerialPort::WriteError && e != QSerialPort::ResourceError) return;
  if (!port_->isOpen()) return;
  error_ = port_->errorString();
  qCInfo(lcPort) << "port lost:" << error_;
  port_->close();
  clearInput();
  emit PortLost(error_);
}

}  // namespace vt
