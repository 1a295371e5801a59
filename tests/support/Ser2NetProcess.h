#pragma once
// A serial device server (ser2net) in front of a device, started for a test:
// one raw TCP port and one Telnet port with COM port control, on the loopback
// address, with a configuration file of its own in dir.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTcpServer>
#include <QThread>

namespace vt::test {

class Ser2NetProcess {
 public:
  Ser2NetProcess(QString device, QString dir) : device_(std::move(device)), dir_(std::move(dir)) {
    rawPort_ = freePort();
    telnetPort_ = freePort();
  }
  ~Ser2NetProcess() { stop(); }

  static QString program() { return QStandardPaths::findExecutable(QStringLiteral("ser2net")); }

  // Starts the server and waits (bounded) until both ports listen.
  bool start() {
    const QString config = dir_ + QStringLiteral("/ser2net.yaml");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(configText());
    f.close();
    proc_.setProgram(program());
    proc_.setArguments({QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"), config, QStringLiteral("-P"),
                        dir_ + QStringLiteral("/ser2net.pid")});
    proc_.setProcessChannelMode(QProcess::MergedChannels);
    proc_.start();
    if (!proc_.waitForStarted(5000)) return false;
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
      if (listening(rawPort_) && listening(telnetPort_)) return true;
      QThread::msleep(20);
    }
    return false;
  }

  void stop() {
    if (proc_.state() == QProcess::NotRunning) return;
    proc_.terminate();
    if (!proc_.waitForFinished(3000)) {
      proc_.kill();
      proc_.waitForFinished(3000);
    }
  }

  QString rawUrl() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(rawPort_); }
  QString telnetUrl() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(telnetPort_); }
  QByteArray output() { return proc_.readAll(); }

  // A port nobody listens on (as far as one can tell).
  static quint16 freePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
  }

 private:
  QByteArray configText() const {
    // The line's rate here is the raw port's; through the Telnet port the station sets it.
    const QString text = QStringLiteral(
                             "%YAML 1.1\n---\n"
                             "connection: &raw\n"
                             "    accepter: tcp,127.0.0.1,%1\n"
                             "    connector: serialdev,%3,9600n81,local\n"
                             "connection: &telnet\n"
                             "    accepter: telnet(rfc2217),tcp,127.0.0.1,%2\n"
                             "    connector: serialdev,%3,9600n81,local\n")
                             .arg(rawPort_)
                             .arg(telnetPort_)
                             .arg(device_);
    return text.toUtf8();
  }

  // Whether the port listens on the loopback address, read from the system's
  // table of sockets: a test connection would open the device behind it.
  static bool listening(quint16 port) {
    QFile tcp(QStringLiteral("/proc/net/tcp"));
    if (!tcp.open(QIODevice::ReadOnly)) return false;
    const QByteArray local = QByteArray("0100007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : tcp.readAll().split('\n')) {
      const QList<QByteArray> f = line.simplified().split(' ');
      if (f.size() > 3 && f[1] == local && f[3] == "0A") return true;
    }
    return false;
  }

  QString device_;
  QString dir_;
  quint16 rawPort_ = 0;
  quint16 telnetPort_ = 0;
  QProcess proc_;
};

}  // namespace vt::test
