/*
 * Carries the File menu's save and restore of a unit's configuration, from picking a file to
 * confirming what is written. A menu action opens a file dialog, and the picked path goes to
 * UnitBackup, which does the work and reports back through signals. One UnitBackupDialog serves
 * both actions and redraws itself from the backup's state on those signals. In a restore the
 * differences are listed first, and nothing is written from here until Write Differences is
 * clicked.
 */
#include "UnitBackupDialog.h"

#include "BringUp.h"
#include "UnitBackup.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vt {

namespace {

const QString kFilter = QStringLiteral("Unit configuration (*.json);;All files (*)");

// A file dialog that does not block: the path goes to `chosen` once picked.
void askForFile(QWidget* window, bool save, std::function<void(const QString&)> chosen) {
  auto* d = new QFileDialog(window, save ? QStringLiteral("Save Unit Configuration")
                                         : QStringLiteral("Restore Unit Configuration"));
  d->setObjectName(save ? QStringLiteral("SaveUnitFileDialog") : QStringLiteral("RestoreUnitFileDialog"));
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving may name a file that does not exist yet; restoring accepts only one that does.
  d->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  d->setNameFilter(kFilter);
  // Completes a name typed without an extension: "unit" becomes "unit.json".
  d->setDefaultSuffix(QStringLiteral("json"));
  // Cancelling the dialog emits no fileSelected, so `chosen` does not run. With the window as
  // context, the connection also ends when the window is destroyed.
  QObject::connect(d, &QFileDialog::fileSelected, window, std::move(chosen));
  // open() returns at once, so the dialog must live on the heap; WA_DeleteOnClose frees it.
  d->open();
}

}  // namespace

UnitBackupDialog::UnitBackupDialog(UnitBackup& backup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      backup_(backup),
      revision_(new QLabel),
      progress_(new QLabel),
      list_(new QTreeWidget),
      write_(new QPushButton(QStringLiteral("Write Differences"))),
      cancel_(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("UnitBackupDialog"));
  setWindowTitle(QStringLiteral("Unit Configuration"));
  revision_->setObjectName(QStringLiteral("BackupRevision"));
  revision_->setWordWrap(true);
  revision_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
  progress_->setObjectName(QStringLiteral("BackupProgress"));
  list_->setObjectName(QStringLiteral("DifferencesList"));
  list_->setHeaderLabels({QStringLiteral("Register"), QStringLiteral("Unit's Value"), QStringLiteral("File's Value"),
                          QStringLiteral("Action")});
  list_->setRootIsDecorated(false);
  list_->setWordWrap(true);
  // The last column would otherwise take the spare width. The two value columns share it instead,
  // while the register and action columns fit their contents.
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(2, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  write_->setObjectName(QStringLiteral("WriteDiffBut"));
  write_->setToolTip(QStringLiteral("Write the differences marked Write to the unit, then read them back"));
  cancel_->setObjectName(QStringLiteral("CancelRestoreBut"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(revision_);
  layout->addWidget(list_, 1);
  layout->addWidget(progress_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(write_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  resize(820, 420);

  connect(write_, &QPushButton::clicked, &backup_, &UnitBackup::writeDifferences);
  connect(cancel_, &QPushButton::clicked, this, &UnitBackupDialog::cancel);
  connect(&backup_, &UnitBackup::differencesReady, this, &UnitBackupDialog::listDifferences);
  connect(&backup_, &UnitBackup::busyChanged, this, &UnitBackupDialog::render);
  connect(&backup_, &UnitBackup::progressChanged, this, &UnitBackupDialog::render);
  // After a write the list is rebuilt from what the backup then holds, so the rows do not stay as
  // they were before it.
  connect(&backup_, &UnitBackup::restored, this, &UnitBackupDialog::listDifferences);
  render();
}

// Rebuilds the list from scratch, so it can run any number of times without doubling rows.
// render() follows because the status line and the Write button depend on the same differences.
void UnitBackupDialog::listDifferences() {
  list_->clear();
  for (const Difference& d : backup_.differences()) {
    auto* item = new QTreeWidgetItem({d.label, d.unitText, d.fileText, planText(d)});
    // A long value is cut short in its column: the tool tip holds it whole, and why it is not written.
    for (int c = 0; c < 4; ++c)
      item->setToolTip(c, d.note.isEmpty() ? item->text(c) : QStringLiteral("%1\n(%2)").arg(item->text(c), d.note));
    list_->addTopLevelItem(item);
  }
  render();
  bringUp(this);
}

// Derives every label and button from the backup's current state, so it can be called at any time
// and in any order of signals.
void UnitBackupDialog::render() {
  revision_->setText(backup_.revisionNotice());
  revision_->setVisible(!backup_.revisionNotice().isEmpty());
  // The first case that fits wins: busy, then no differences, then registers that did not take,
  // else blank. When idle with differences left and "A" and "B" not taken, the line reads "Did not
  // take: A, B".
  QString status = backup_.busy() ? QStringLiteral("Reading or writing: %1").arg(backup_.progress()) : QString();
  if (!backup_.busy() && backup_.differences().empty())
    status = QStringLiteral("No differences to write.");
  else if (!backup_.busy() && !backup_.notTaken().isEmpty())
    status = QStringLiteral("Did not take: %1").arg(backup_.notTaken().join(QStringLiteral(", ")));
  progress_->setText(status);
  write_->setEnabled(backup_.confirmable());
  // Disabled during a transfer, so a click cannot call cancelRestore() in the middle of one.
  cancel_->setEnabled(!backup_.busy());
}

void UnitBackupDialog::cancel() {
  backup_.cancelRestore();
  list_->clear();
  // Without WA_DeleteOnClose this only hides the window, and the pointer held by the menu's
  // actions stays valid for the next use.
  close();
}

QMenu* buildFileMenu(UnitBackup& backup, QWidget* window) {
  auto* menu = new QMenu(QStringLiteral("File"), window);
  menu->setObjectName(QStringLiteral("MenuFile"));
  // Created once and owned by `window`, like the menu. It keeps a reference to `backup`, which
  // therefore has to outlive it.
  auto* dialog = new UnitBackupDialog(backup, window);
  QAction* save = menu->addAction(QStringLiteral("Save Unit Configuration..."));
  save->setObjectName(QStringLiteral("MenuSaveUnit"));
  save->setToolTip(QStringLiteral("Read everything the unit keeps and save it to a file"));
  QObject::connect(save, &QAction::triggered, window, [&backup, window, dialog] {
    askForFile(window, true, [&backup, dialog](const QString& path) {
      // Comes before the work starts, so that the window is already up for progress reported
      // during the save.
      bringUp(dialog);
      backup.save(path);
    });
  });
  QAction* restore = menu->addAction(QStringLiteral("Restore Unit Configuration..."));
  restore->setObjectName(QStringLiteral("MenuRestoreUnit"));
  restore->setToolTip(QStringLiteral("Show what a saved file would change in the unit, and write it once confirmed"));
  QObject::connect(restore, &QAction::triggered, window, [&backup, window, dialog] {
    askForFile(window, false, [&backup, dialog](const QString& path) {
      bringUp(dialog);
      backup.prepareRestore(path);
    });
  });
  // Captures the action pointers by value because it runs long after this function has returned.
  // The menu owns both actions and is the connection's context, so the lambda cannot run once they
  // are gone.
  const auto enable = [save, restore](bool busy) {
    save->setEnabled(!busy);
    restore->setEnabled(!busy);
  };
  QObject::connect(&backup, &UnitBackup::busyChanged, menu, enable);
  return menu;
}

}  // namespace vt
