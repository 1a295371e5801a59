#pragma once

#include <unistd.h>

// Starts vantelor-sim on a pseudo-terminal and reads the device path it prints first.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vt::test {

class SimProcess {
 public:
  explicit SimProcess(const QStringList& args = {}) {
    proc_.setProgram(qEnvironmentVariable("VANTELOR_SIM_BIN"));
    proc_.setArguments(args);
    proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc_.start();
    if (!proc_.waitForStarted(5000)) return;
    while (!proc_.canReadLine() && proc_.waitForReadyRead(5000)) {
    }
    device_ = QString::fromLocal8Bit(proc_.readLine()).trimmed();
  }
  ~SimProcess() {
    proc_.kill();
    proc_.waitForFinished(3000);
  }
  QString device() const { return device_; }
  QProcess& process() { return proc_; }
  void command(const QByteArray& line) {
    proc_.write(line + '\n');
    proc_.waitForBytesWritten(1000);
  }
  // User and system time of the program so far, in seconds.
  double cpuSeconds() const {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(proc_.processId()));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return double(f.value(11).toLongLong() + f.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
  }

 private:
  QProcess proc_;
  QString device_;
};

}  // namespace vt::test
