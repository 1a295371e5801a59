#pragma once
// Backing up and restoring a unit: the File menu's "Save Unit
// Configuration..." and "Restore Unit Configuration...", and the command-line
// tools, all run through this model. A save reads every register and writes
// the file; a restore reads the file, reads the unit, lists what differs and,
// once confirmed, writes it and reads it back. Each runs as one sequence on
// the command slot, so it never tramples another command.

#include "Differences.h"
#include "Register.h"
#include "Task.h"
#include "UnitSequences.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace vt {

class LinkEngine;

class UnitBackup : public QObject {
  Q_OBJECT
 public:
  UnitBackup(LinkEngine& link, TaskScope& tasks, RegisterTable table, std::function<bool()> factoryUnlocked,
             QObject* parent = nullptr);

  const RegisterTable& table() const { return table_; }
  bool busy() const { return busy_; }
  QString progress() const { return progress_; }  // what is read or written now

  // Reads the unit and writes the file. Ends with saved(); the messages say
  // what could not be read (named in the file as well).
  void save(const QString& path);
  QStringList unread() const { return unread_; }  // of the last save or restore's reading

  // Reads the file and the unit and lists what differs; ends with
  // differencesReady() (or a message when the file is refused).
  void prepareRestore(const QString& path);
  const std::vector<Difference>& differences() const { return diffs_; }
  // Differences planned for writing, waiting for writeDifferences().
  bool confirmable() const;
  // Not empty when the file comes from another firmware revision than the unit's.
  QString revisionNotice() const { return revisionNotice_; }
  QString fileRevision() const { return fileRevision_; }
  QString unitRevision() const { return unitRevision_; }

  // The confirmation: writes what differs, reads it back; ends with restored().
  void writeDifferences();
  void cancelRestore();  // forgets the prepared differences
  QStringList notTaken() const { return notTaken_; }

 signals:
  void busyChanged(bool busy);
  void progressChanged(const QString& what);
  void saved(bool complete);  // false when something could not be read or the file not written
  void differencesReady();
  void restoreRefused();      // the file could not be used, or the unit not reached
  void restored(bool complete);
  void message(const QString& title, const QString& text);

 private:
  bool begin(const QString& title);
  void end();
  void setProgress(const QString& what);
  Progress progressSink();
  Task readUnit(PassEnd& pass);
  void noteUnread();
  Task saveSequence(QString path);
  Task prepareSequence();
  Task writeSequence();
  void listDifferences();

  LinkEngine& link_;
  TaskScope& tasks_;
  RegisterTable table_;
  std::function<bool()> factoryUnlocked_;
  bool busy_ = false;
  QString progress_;
  QStringList unread_;
  Snapshot unit_;
  Snapshot file_;
  std::vector<Difference> diffs_;
  QString revisionNotice_, fileRevision_, unitRevision_;
  QStringList notTaken_;
  bool awaitingConfirmation_ = false;  // the differences listed have not been written yet
};

}  // namespace vt
