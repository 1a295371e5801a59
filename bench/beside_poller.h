#pragma once
// A bare poller beside the station: this benchmark run again as its own
// process (--bare-poller DEVICE), polling a unit of its own on its own
// pseudo-terminal at the same time as a phase of the station. On a shared
// machine whose load comes and goes, both then pay for the same moments, and
// its CPU time is read from the kernel's count for its threads.

#include <QProcess>
#include <QString>

namespace vt::bench {

class BesidePoller {
 public:
  // Starts `program --bare-poller device`.
  BesidePoller(const QString& program, const QString& device);
  ~BesidePoller();
  BesidePoller(const BesidePoller&) = delete;
  BesidePoller& operator=(const BesidePoller&) = delete;

  bool polling() const { return process_.state() == QProcess::Running; }
  // The CPU time its threads have had so far, in ms.
  double cpuMs() const;

 private:
  QProcess process_;
};

}  // namespace vt::bench
