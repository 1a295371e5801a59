/*
 * Runs one backup or restore from opening the port to an exit code, driven by the signals of
 * UnitBackup. start() opens the port at once or through a coroutine, run() begins polling and the
 * job, and the connected handlers carry it on. A save ends at the saved signal; a restore first
 * lists the differences and, when told to write, ends at the restored signal. Apart from failures
 * before the job runs, all paths end in finish().
 */
#include "BackupCommand.h"

#include "PortOpenError.h"

#include <QFile>

namespace vt {

BackupCommand::BackupCommand(LinkEngine& link, RegisterTable table, std::function<bool()> factoryUnlocked, Print out,
                             Print err, QObject* parent)
    : QObject(parent),
      link_(link),
      backup_(link, tasks_, std::move(table), std::move(factoryUnlocked)),
      out_(std::move(out)),
      err_(std::move(err)) {
  connect(&backup_, &UnitBackup::message, this, [this](const QString&, const QString& text) { err_(text); });
  // An incomplete save has two causes, told apart by the unread list: with names in it the reads
  // failed (3), and when it is empty the file could not be written (1).
  connect(&backup_, &UnitBackup::saved, this, [this](bool complete) {
    finish(complete ? 0 : backup_.unread().isEmpty() ? kBackupFileExit : kBackupReadsFailedExit);
  });
  connect(&backup_, &UnitBackup::restoreRefused, this, [this] { finish(kBackupFileExit); });
  connect(&backup_, &UnitBackup::differencesReady, this, &BackupCommand::listDifferences);
  connect(&backup_, &UnitBackup::restored, this,
          [this](bool complete) { finish(complete ? 0 : kBackupReadsFailedExit); });
}

bool BackupCommand::start(const PortConfig& port, const BackupJob& job) {
  job_ = job;
  QFile file(job.file);
  // Opened only to test it; the restore later reads it by its path. The signal is queued because
  // the caller may not have entered its event loop yet, and start() returns true so that it does.
  if (job.restore && !file.open(QIODevice::ReadOnly)) {  // said before the port is touched
    err_(QStringLiteral("Could not read %1: %2").arg(job.file, file.errorString()));
    QMetaObject::invokeMethod(this, [this] { emit done(kBackupFileExit); }, Qt::QueuedConnection);
    return true;
  }
  const int opened = link_.openPort(port);
  // Pending is tested before the failure check, so an open still under way is not taken for a
  // failed one.
  if (opened == kOpenPending) {
    tasks_.spawn(runOnceOpen(port.device));
    return true;
  }
  if (opened < 1) {
    openFailed(port.device);
    return false;
  }
  run();
  return true;
}

// The device is taken by value: the coroutine outlives start(), whose port argument may be a
// temporary.
Task BackupCommand::runOnceOpen(QString device) {
  // The result is taken into a variable first: GCC 12 skips the coroutine
  // body when a co_await in an if's condition guards another co_await.
  const int opened = co_await link_.port()->openOutcome();
  if (opened < 1) {
    openFailed(device);
    emit done(kBackupPortExit);
    co_return;
  }
  run();
}

void BackupCommand::openFailed(const QString& device) {
  // The link may have no port, in which case the message is built with an empty reason.
  err_(openFailureText(device, link_.port() ? link_.port()->errorText() : QString()));
}

void BackupCommand::run() {
  link_.startPolling();
  if (job_.restore)
    backup_.prepareRestore(job_.file);
  else
    backup_.save(job_.file);
}

void BackupCommand::listDifferences() {
  if (!backup_.revisionNotice().isEmpty()) err_(backup_.revisionNotice());
  if (!backup_.unread().isEmpty())
    err_(QStringLiteral("The unit did not answer for: %1.").arg(backup_.unread().join(QStringLiteral(", "))));
  const auto& diffs = backup_.differences();
  if (diffs.empty()) out_(QStringLiteral("The unit already holds the file's configuration: nothing to write."));
  for (const Difference& d : diffs) {
    QString line = QStringLiteral("%1: unit %2; file %3 [%4]").arg(d.label, d.unitText, d.fileText, planText(d));
    if (!d.note.isEmpty()) line += QStringLiteral(" (%1)").arg(d.note);
    out_(line);
  }
  // Nothing here can be written, so the command ends: with 0 if everything was read, otherwise
  // with 3.
  if (!backup_.confirmable()) {
    finish(backup_.unread().isEmpty() ? 0 : kBackupReadsFailedExit);
    return;
  }
  if (!job_.write) {
    err_(QStringLiteral("Nothing written: run again with --yes to write the differences marked Write."));
    finish(0);
    return;
  }
  backup_.writeDifferences();
}

// The port is closed before the signal, since a receiver may end the program on it.
void BackupCommand::finish(int code) {
  link_.closePort();
  emit done(code);
}

}  // namespace vt
