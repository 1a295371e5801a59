/*
 * Runs save and restore as coroutines over one shared state, with busy_ admitting a single pass at
 * a time. A save reads the unit into unit_ and writes the file. A restore takes two passes:
 * prepareRestore fills file_, unit_ and diffs_, then writeDifferences uses those same members once
 * the operator confirms. begin must succeed before a sequence is spawned, and each sequence calls
 * end when its work on the link is over, before it reports the outcome.
 */
#include "UnitBackup.h"

#include "LinkEngine.h"
#include "SaveFile.h"
#include "UnitFile.h"

#include <QDateTime>
#include <QFile>

namespace vt {

namespace {

const QString kSaveTitle = QStringLiteral("Save Unit Configuration");
const QString kRestoreTitle = QStringLiteral("Restore Unit Configuration");
constexpr int kPollEveryMs = 1000;  // a long pass still lets a poll out now and then

QString joined(const QStringList& items) { return items.join(QStringLiteral(", ")); }

}  // namespace

UnitBackup::UnitBackup(LinkEngine& link, TaskScope& tasks, RegisterTable table, std::function<bool()> factoryUnlocked,
                       QObject* parent)
    : QObject(parent),
      link_(link),
      tasks_(tasks),
      table_(std::move(table)),
      factoryUnlocked_(std::move(factoryUnlocked)) {}

// Emits the reason itself when it refuses, so a caller only adds its own closing signal. The flag
// is set before the sequence is spawned, which makes a second request fail at once.
bool UnitBackup::begin(const QString& title) {
  if (busy_) {
    emit message(title, QStringLiteral("A backup or restore is already running."));
    return false;
  }
  if (!link_.portIsOpen()) {
    emit message(title, QStringLiteral("Start the link to the unit first."));
    return false;
  }
  busy_ = true;
  emit busyChanged(true);
  return true;
}

void UnitBackup::end() {
  busy_ = false;
  setProgress({});
  emit busyChanged(false);
}

void UnitBackup::setProgress(const QString& what) {
  // Listeners hear of changes only; setting the same label twice emits one signal.
  if (progress_ == what) return;
  progress_ = what;
  emit progressChanged(what);
}

Progress UnitBackup::progressSink() {
  return [this](const QString& label) { setProgress(label); };
}

void UnitBackup::save(const QString& path) {
  if (!begin(kSaveTitle)) {
    emit saved(false);
    return;
  }
  tasks_.spawn(saveSequence(path));
}

// Reads every register into unit_ on a held command slot, then ends the busy state.
Task UnitBackup::readUnit(PassEnd& pass) {
  {
    // The inner block ends the lease's lifetime before end() announces that the model is idle. The
    // caller owns pass, which stays valid because the caller is suspended in its own frame
    // meanwhile.
    SlotLease lease = co_await link_.acquireSlot();
    lease.holdPending(true, kPollEveryMs);
    co_await readSnapshot(lease, table_, unit_, pass, progressSink());
  }
  end();
}

void UnitBackup::noteUnread() {
  unread_.clear();
  for (const QString& label : missingLabels(table_, unit_)) unread_ << label;
}

// Takes the path by value: the coroutine may run on after save() has returned and the caller's
// string is gone.
Task UnitBackup::saveSequence(QString path) {
  PassEnd pass;
  co_await readUnit(pass);
  // Only a refused pass abandons the save. When the unit merely stops answering, the file is still
  // written with the rest named as unread, and saved(false) follows.
  if (pass.refused) {
    emit message(kSaveTitle, QStringLiteral("The link closed before the unit was read; nothing was saved."));
    emit saved(false);
    co_return;
  }
  noteUnread();
  const QString error = saveFile(path, unitFileJson(table_, unit_, QDateTime::currentDateTimeUtc()));
  if (!error.isEmpty()) {
    emit message(kSaveTitle, QStringLiteral("Could not write %1: %2").arg(path, error));
    emit saved(false);
    co_return;
  }
  if (unread_.isEmpty())
    emit message(kSaveTitle, QStringLiteral("The unit's configuration is saved in %1.").arg(path));
  else
    emit message(kSaveTitle, QStringLiteral("Saved in %1, but the unit did not answer for: %2. The file names them as "
                                            "not read.")
                                 .arg(path, joined(unread_)));
  emit saved(unread_.isEmpty());
}

void UnitBackup::prepareRestore(const QString& path) {
  // Drops an earlier comparison first. During a running pass this does nothing, and begin below
  // then refuses the request.
  cancelRestore();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    emit message(kRestoreTitle, QStringLiteral("Could not read %1: %2").arg(path, f.errorString()));
    emit restoreRefused();
    return;
  }
  QString error;
  auto file = readUnitFile(table_, f.readAll(), error);
  if (!file) {
    emit message(kRestoreTitle, QStringLiteral("%1 cannot be restored. %2").arg(path, error));
    emit restoreRefused();
    return;
  }
  if (!begin(kRestoreTitle)) {
    emit restoreRefused();
    return;
  }
  // The file is parsed into a local and moved in only after begin succeeds, because a running
  // write sequence reads file_ by reference.
  file_ = std::move(file->snapshot);
  tasks_.spawn(prepareSequence());
}

Task UnitBackup::prepareSequence() {
  PassEnd pass;
  co_await readUnit(pass);
  if (pass.refused) {
    emit message(kRestoreTitle, QStringLiteral("The link closed before the unit was read; nothing was written."));
    emit restoreRefused();
    co_return;
  }
  listDifferences();
  emit differencesReady();
}

void UnitBackup::listDifferences() {
  noteUnread();
  // The lock is asked once, here, and the answer is fixed in each difference's plan. A missing
  // callback counts as locked.
  diffs_ = findDifferences(table_, unit_, file_, factoryUnlocked_ && factoryUnlocked_());
  awaitingConfirmation_ = true;
  fileRevision_ = revisionText(table_, file_);
  unitRevision_ = revisionText(table_, unit_);
  revisionNotice_.clear();
  // The file's revision is tested first because the other two notices quote it. Equal revisions
  // leave the notice empty, and a notice does not stop the restore.
  if (fileRevision_.isEmpty())
    revisionNotice_ = QStringLiteral("The file does not name the firmware revision it was saved from.");
  else if (unitRevision_.isEmpty())
    revisionNotice_ = QStringLiteral("The unit's firmware revision could not be read; the file is from %1.").arg(fileRevision_);
  else if (fileRevision_ != unitRevision_)
    revisionNotice_ = QStringLiteral("The file was saved from firmware %1; this unit runs %2.").arg(fileRevision_, unitRevision_);
}

bool UnitBackup::confirmable() const {
  if (busy_ || !awaitingConfirmation_) return false;
  // A list holding only Locked or CannotWrite entries, or none at all, gives nothing to confirm.
  return std::any_of(diffs_.begin(), diffs_.end(), [](const Difference& d) { return d.plan == Plan::Write; });
}

void UnitBackup::cancelRestore() {
  // The running sequence iterates diffs_ by reference, so it must not be cleared under it.
  if (busy_) return;
  diffs_.clear();
  notTaken_.clear();
  awaitingConfirmation_ = false;
}

void UnitBackup::writeDifferences() {
  if (!confirmable()) {
    emit message(kRestoreTitle, QStringLiteral("There is nothing to write."));
    emit restored(false);
    return;
  }
  if (!begin(kRestoreTitle)) {
    emit restored(false);
    return;
  }
  // One comparison can be written once; after this, confirmable() stays false until another
  // prepareRestore has listed the differences again.
  awaitingConfirmation_ = false;
  tasks_.spawn(writeSequence());
}

Task UnitBackup::writeSequence() {
  PassEnd pass;
  {
    SlotLease lease = co_await link_.acquireSlot();
    lease.holdPending(true, kPollEveryMs);
    // The vt:: prefix is needed because the member of the same name hides the free function; the
    // same goes for notTaken below.
    co_await vt::writeDifferences(lease, table_, diffs_, file_, pass, progressSink());
    // Reads back under the same lease, and only if the link took every command.
    if (!pass.refused) co_await readBack(lease, table_, diffs_, unit_, pass, progressSink());
  }
  end();
  // Set ahead of the refusal check, so notTaken() is filled on both paths.
  notTaken_ = vt::notTaken(table_, diffs_, unit_, file_);
  if (pass.refused) {
    emit message(kRestoreTitle, QStringLiteral("The link closed during the restore; read the unit again to see what "
                                               "it holds."));
    emit restored(false);
    co_return;
  }
  // Entries that were never planned for writing are named in the message but do not make
  // restored() report false.
  QStringList left;
  for (const Difference& d : diffs_)
    if (d.plan != Plan::Write) left << d.label;
  QString text = notTaken_.isEmpty() ? QStringLiteral("Everything written took.")
                                     : QStringLiteral("These did not take: %1.").arg(joined(notTaken_));
  if (!left.isEmpty()) text += QStringLiteral(" Not written: %1.").arg(joined(left));
  emit message(kRestoreTitle, text);
  emit restored(notTaken_.isEmpty());
}

}  // namespace vt
