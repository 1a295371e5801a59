#pragma once
// The window of "Save Unit Configuration..." and "Restore Unit
// Configuration...": what the backup reads or writes now (BackupProgress),
// for a restore the firmware revision notice (BackupRevision) and the list of
// differences (DifferencesList: register, unit's value, file's value, what the
// restore does), and the confirmation (WriteDiffBut) or CancelRestoreBut. A
// window of its own that never blocks the main window.

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace vt {

class UnitBackup;

class UnitBackupDialog : public QWidget {
  Q_OBJECT
 public:
  explicit UnitBackupDialog(UnitBackup& backup, QWidget* parent = nullptr);

 private:
  void render();
  void listDifferences();
  void cancel();

  UnitBackup& backup_;
  QLabel* revision_;
  QLabel* progress_;
  QTreeWidget* list_;
  QPushButton* write_;
  QPushButton* cancel_;
};

// The File menu: "Save Unit Configuration..." (MenuSaveUnit) and "Restore Unit
// Configuration..." (MenuRestoreUnit), each asking for the file in a
// non-blocking file dialog.
QMenu* buildFileMenu(UnitBackup& backup, QWidget* window);

}  // namespace vt
