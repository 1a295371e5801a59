#pragma once
// The bus scan: get ID (9F 80) to each address 0-99 in turn, one at a time,
// each waiting at most the reply timeout, and the addresses that answered
// with the ID each reported. The scan holds the command slot throughout, so
// no poll or other command goes out meanwhile; it talks to each address as
// UnitID (the reply's LRC is seeded with it) and puts UnitID back after.
// A unit answers the broadcast address 0 whatever its own address, but its
// reply then carries its own address: it counts where that address is asked.

#include "LinkEngine.h"
#include "Task.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace vt {

struct ScanHit {
  int address = 0;
  int id = 0;
  bool operator==(const ScanHit&) const = default;
};

// "address 7: ID 7", as the scan prints and shows it.
QString describe(const ScanHit& hit);

class BusScan : public QObject {
  Q_OBJECT
 public:
  static constexpr int kLastAddress = 99;

  explicit BusScan(LinkEngine& link, QObject* parent = nullptr);

  // Scans with the link's port open; runs the poll timer for the scan when
  // it is not running (and stops it after). A second run while one is under
  // way does nothing.
  Task run();

  bool running() const { return running_; }
  int asking() const { return asking_; }  // the address asked now, -1 when none
  const std::vector<ScanHit>& hits() const { return hits_; }

 signals:
  void asked(int address);
  void found(const vt::ScanHit& hit);
  void finished();

 private:
  class Restore;
  static bool answered(const FrameEvent& reply, int address);
  void record(const FrameEvent& reply);

  LinkEngine& link_;
  std::vector<ScanHit> hits_;
  bool running_ = false;
  int asking_ = -1;
};

// vantelor --scan: opens the port, scans, writes one line per unit found and
// ends with the exit code: 0 when a unit answered, 1 when none did, 2 when
// the port could not be opened.
class ScanCommand : public QObject {
  Q_OBJECT
 public:
  ScanCommand(LinkEngine& link, std::function<void(const QString&)> print, QObject* parent = nullptr);

  // False (the exit code 2, the reason in errorText()) when the port cannot be
  // opened. A network port opens in the background: when that fails, done(2)
  // follows, the reason in errorText().
  bool start(const PortConfig& port);
  QString errorText() const { return error_; }
  // The scan itself, for its progress (asked()).
  BusScan& scan() { return scan_; }

 signals:
  void done(int exitCode);

 private:
  Task scanOnceOpen(QString device);
  void setOpenError(const QString& device);

  LinkEngine& link_;
  BusScan scan_;
  std::function<void(const QString&)> print_;
  QString error_;
  TaskScope tasks_;  // last: the scan goes before what it uses
};

}  // namespace vt
