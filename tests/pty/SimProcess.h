/*
 * Ties a child process to an object's lifetime: the constructor blocks for the first output line,
 * commands go to standard input, and the destructor kills the child.
 */
#pragma once
// Starts vantelor-sim on a pseudo-terminal and reads the device path it prints first.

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
    // Output can arrive in pieces, so this waits for a whole line, up to 5 s per piece; if nothing
    // comes, device() stays empty.
    while (!proc_.canReadLine() && proc_.waitForReadyRead(5000)) {
    }
    device_ = QString::fromLocal8Bit(proc_.readLine()).trimmed();
  }
  ~SimProcess() {
    proc_.kill();
    proc_.waitForFinished(3000);
  }
  QString device() const { return device_; }
  void command(const QByteArray& line) {
    proc_.write(line + '\n');
    proc_.waitForBytesWritten(1000);
  }

 private:
  QProcess proc_;
  QString device_;
};

}  // namespace vt::test
