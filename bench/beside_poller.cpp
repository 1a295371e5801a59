/*
 * Runs a second process for as long as the object lives and sums its threads' CPU time from /proc.
 */
#include "beside_poller.h"

#include <QDir>
#include <QFile>

namespace vt::bench {

BesidePoller::BesidePoller(const QString& program, const QString& device) {
  process_.start(program, {QStringLiteral("--bare-poller"), device});
  process_.waitForStarted(5000);
}

BesidePoller::~BesidePoller() {
  process_.kill();
  process_.waitForFinished(2000);
}

double BesidePoller::cpuMs() const {
  // The first field of each thread's schedstat: nanoseconds on a CPU.
  const QString tasks = QStringLiteral("/proc/%1/task").arg(process_.processId());
  double ns = 0;
  for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
    // A thread that ends after the listing has no file left to open and adds nothing.
    if (f.open(QIODevice::ReadOnly)) ns += f.readAll().split(' ').value(0).toDouble();
  }
  // Nanoseconds to ms: 2,500,000 gives 2.5.
  return ns / 1e6;
}

}  // namespace vt::bench
