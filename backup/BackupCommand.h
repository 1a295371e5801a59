#pragma once
// vantelor --save-config FILE and --restore-config FILE [--yes]: a unit backed
// up or restored without a window. Opens the port, polls, runs the backup
// and ends with an exit code: 0 done, 1 the file cannot be read or written or
// is not a unit configuration, 2 the port cannot be opened, 3 reads failed
// (something was not read, or did not take).

#include "LinkEngine.h"
#include "UnitBackup.h"

#include <QObject>
#include <QString>

#include <functional>

namespace vt {

inline constexpr int kBackupFileExit = 1;
inline constexpr int kBackupPortExit = 2;
inline constexpr int kBackupReadsFailedExit = 3;

struct BackupJob {
  bool restore = false;
  QString file;
  bool write = false;  // restore: write the differences (--yes); otherwise only list them
};

class BackupCommand : public QObject {
  Q_OBJECT
 public:
  using Print = std::function<void(const QString&)>;
  BackupCommand(LinkEngine& link, RegisterTable table, std::function<bool()> factoryUnlocked, Print out, Print err,
                QObject* parent = nullptr);

  // False (the reason printed) when the port cannot be opened; a network
  // port opens in the background and a failure then ends with done(2).
  bool start(const PortConfig& port, const BackupJob& job);
  UnitBackup& backup() { return backup_; }

 signals:
  void done(int exitCode);

 private:
  Task runOnceOpen(QString device);
  void run();
  void openFailed(const QString& device);
  void listDifferences();
  void finish(int code);

  LinkEngine& link_;
  TaskScope tasks_;
  UnitBackup backup_;
  Print out_, err_;
  BackupJob job_;
};

}  // namespace vt
