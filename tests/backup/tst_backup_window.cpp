// File > "Save Unit Configuration..." and "Restore Unit Configuration..." in
// the window, against the simulated unit in virtual time: the file dialogs
// and the differences window never block, the list shows register, unit's
// value, file's value and what is done, and Write Differences puts the unit
// back as saved; without the link a clear message and nothing else.

#include "SimUnit.h"
#include "TourEditor.h"
#include "TestSupport.h"
#include "UnitBackup.h"
#include "WindowRig.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace vt;
using vt::test::WindowRig;

namespace {


// Picks `path` in the file dialog the menu item opened, as its button does.
bool choose(WindowRig& r, const QString& item, const QString& dialogName, const QString& path) {
  r.item(item)->trigger();
  auto* dialog = r.window->findChild<QFileDialog*>(dialogName);
  if (!dialog || !dialog->isVisible()) return false;
  dialog->selectFile(path);
  static_cast<QDialog*>(dialog)->accept();
  return true;
}

}  // namespace

class BackupWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // Any warning fails a test, but the offscreen platform's own: it cannot
  // raise windows or pass size hints on, and says so as new windows open.
  void init() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support ).*")));
  }

  void saveChangeRestore() {
    WindowRig r;
    QVERIFY(r.goOnline());
    UnitBackup& backup = r.station->unitBackup();
    const QString path = r.dir.filePath(QStringLiteral("unit.json"));
    QVERIFY(choose(r, QStringLiteral("MenuSaveUnit"), QStringLiteral("SaveUnitFileDialog"), path));
    QVERIFY(backup.busy());
    QVERIFY(!r.item(QStringLiteral("MenuRestoreUnit"))->isEnabled());
    QVERIFY(r.clock.runUntil([&] { return !backup.busy(); }, 30000));
    QVERIFY(QFile::exists(path));

    sim::SimState& s = r.station->simUnit().state();
    s.setup.commTimeout = 99;
    s.tours.entries[2] = {{0x03, 4}};
    QVERIFY(choose(r, QStringLiteral("MenuRestoreUnit"), QStringLiteral("RestoreUnitFileDialog"), path));
    QVERIFY(r.clock.runUntil([&] { return !backup.busy(); }, 30000));
    auto* dialog = r.find<QWidget>(QStringLiteral("UnitBackupDialog"));
    QVERIFY(dialog->isVisible());
    auto* list = r.find<QTreeWidget>(QStringLiteral("DifferencesList"));
    QCOMPARE(list->topLevelItemCount(), 2);
    const QTreeWidgetItem* timeout = list->topLevelItem(0);
    QCOMPARE(timeout->text(0), QStringLiteral("Comm timeout"));
    QCOMPARE(timeout->text(1), QStringLiteral("seconds 99"));
    QCOMPARE(timeout->text(2), QStringLiteral("seconds 30"));
    QCOMPARE(timeout->text(3), QStringLiteral("Write"));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Tour 3"));
    QVERIFY(!r.find<QLabel>(QStringLiteral("BackupRevision"))->isVisible());

    r.click(QStringLiteral("WriteDiffBut"));
    QVERIFY(r.clock.runUntil([&] { return !backup.busy(); }, 30000));
    QCOMPARE(s.setup.commTimeout, std::uint8_t(30));
    QVERIFY(s.tours.entries[2].empty());
    QVERIFY(backup.notTaken().isEmpty());
    // The Tours tab shows tour 1 again, as before the backup read every tour.
    QVERIFY(r.clock.runUntil([&] { return r.station->tours().rows().size() == 3; }, 10000));
    QCOMPARE(r.station->tours().CurrTour(), 0);
    QVERIFY(!r.find<QPushButton>(QStringLiteral("WriteDiffBut"))->isEnabled());
    const auto boxes = r.window->findChildren<QMessageBox*>();
    QVERIFY(std::any_of(boxes.begin(), boxes.end(), [](QMessageBox* b) {
      return b->isVisible() && b->text() == QStringLiteral("Everything written took.");
    }));
  }

  void offlineSaysSo() {
    WindowRig r;
    QVERIFY(choose(r, QStringLiteral("MenuSaveUnit"), QStringLiteral("SaveUnitFileDialog"),
                   r.dir.filePath(QStringLiteral("unit.json"))));
    QVERIFY(!r.station->unitBackup().busy());
    QVERIFY(!QFile::exists(r.dir.filePath(QStringLiteral("unit.json"))));
    const auto boxes = r.window->findChildren<QMessageBox*>();
    QVERIFY(std::any_of(boxes.begin(), boxes.end(), [](QMessageBox* b) {
      return b->isVisible() && b->text() == QStringLiteral("Start the link to the unit first.");
    }));
  }
};

QTEST_MAIN(BackupWindowTest)
#include "tst_backup_window.moc"
