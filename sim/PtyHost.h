#pragma once
// Runs a simulated unit on a pseudo-terminal, so that the station or any
// serial tool opens it as a real port (slavePath()). The host reads what the
// station writes, feeds the unit, and writes each reply once it would have
// finished arriving on a line of the configured baud rate: its emission delay
// plus its wire time at ten bits a byte. It prints nothing itself.
//
// The host keeps a descriptor of the slave side open, so the master never sees
// a hang-up while the station has the port closed (the read notifier would
// otherwise fire without end). hangup() closes both sides: the device vanishes.

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "Clock.h"

class QSocketNotifier;

namespace vt::sim {

class SimUnit;

class PtyHost final : public QObject {
  Q_OBJECT
 public:
  explicit PtyHost(SimUnit& unit, QObject* parent = nullptr);
  ~PtyHost() override;

  void setBaud(qint32 baud);  // default 9600
  qint32 baud() const { return baud_; }
  qint64 nowUs() const { return clock_.nowUs(); }  // the host's time, which the unit's times follow

  // Creates the pseudo-terminal in raw mode; false (with errorText()) when it cannot.
  bool open();
  bool isOpen() const { return master_ >= 0; }
  QString slavePath() const { return slavePath_; }
  QString errorText() const { return error_; }

  // Closes both sides: the station's open port sees the device gone.
  void hangup();

 signals:
  void hungUp();

 private:
  struct Pending {
    qint64 atUs;
    std::vector<std::uint8_t> bytes;
  };

  void closeAll();
  void onReadable();
  void hear(std::uint8_t byte);
  void writeDue();
  void armWriter();
  qint64 wireUs(std::size_t bytes) const;

  SimUnit& unit_;
  QtClock clock_;
  std::unique_ptr<Timer> writer_;
  QSocketNotifier* notifier_ = nullptr;
  std::deque<Pending> pending_;
  int master_ = -1;
  int slave_ = -1;
  QString slavePath_;
  QString error_;
  qint32 baud_ = 9600;
  qint64 inboundFreeUs_ = 0;   // when the station's last byte has arrived
  qint64 outboundFreeUs_ = 0;  // when the unit's last reply has gone out
};

}  // namespace vt::sim
