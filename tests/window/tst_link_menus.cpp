// The link's extras in the window: the Port menu's Devices submenu and COM
// texts over a made-up list of ports, "Scan For Units" with its result
// window, "Fast Link" in the Baud menu and the analyzer's log checkbox.

#include "BusScan.h"
#include "DataWatch.h"
#include "NetPortDialog.h"
#include "ScanDialog.h"
#include "SimUnit.h"
#include "TestSupport.h"
#include "UnitIdentity.h"
#include "WindowRig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace vt;
using vt::test::WindowRig;

namespace {

// Stands in for the machine's own list of ports, so the texts are the same wherever the test runs.
// The fields are device, serial number, description and manufacturer, which the menu puts together
// as "/dev/ttyUSB0 - FT232R USB UART (FTDI, serial A12345)".
QList<PresentPort> madeUpPorts() {
  return {{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("A12345"), QStringLiteral("FT232R USB UART"),
           QStringLiteral("FTDI")}};
}

}  // namespace

// Actions are triggered and signals emitted directly, without opening the menus on screen. The
// dialogs are not modal, so each test can go on working with them and with the main window side by
// side.
class LinkMenusTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void devicesSubmenuMapsTheChosenComItem() {
    WindowRig r({}, {}, &madeUpPorts);
    auto* devices = r.find<QMenu>(QStringLiteral("MenuDevices"));
    // Takes the place of opening the Port menu. The device item is looked up only after this
    // signal.
    emit r.find<QMenu>(QStringLiteral("MenuPort"))->aboutToShow();
    QAction* device = r.item(QStringLiteral("MenuDevice(0)"));
    QCOMPARE(device->text(), QStringLiteral("/dev/ttyUSB0 - FT232R USB UART (FTDI, serial A12345)"));
    QCOMPARE(devices->actions().size(), 1);
    // The order matters: a device is mapped to whichever COM item is checked, so COM2 is chosen
    // first. The mapping is shown by serial number, followed by the device that has that number
    // now.
    r.item(QStringLiteral("MenuCOM(2)"))->trigger();
    device->trigger();
    QCOMPARE(r.item(QStringLiteral("MenuCOM(2)"))->text(),
             QStringLiteral("COM2\tserial:A12345 = /dev/ttyUSB0 - FT232R USB UART (FTDI, serial A12345)"));
    // The other items keep their devices.
    QVERIFY(r.item(QStringLiteral("MenuCOM(1)"))->text().startsWith(QStringLiteral("COM1\t/dev/ttyS0")));
  }

  // "Network Port..." maps the checked COM item to a serial device server; the
  // Port menu, the caption and VANTELOR.INI show it. A host that is not one changes nothing.
  void networkPortMapsTheCheckedComItem() {
    WindowRig r({}, {}, &madeUpPorts);
    r.item(QStringLiteral("MenuSim"))->trigger();  // off: the caption names the port
    r.item(QStringLiteral("MenuCOM(3)"))->trigger();
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");  // offscreen
    r.item(QStringLiteral("MenuNetwork"))->trigger();
    NetPortDialog* dialog = r.window->netPortDialog();
    QVERIFY(dialog && dialog->isVisible() && !dialog->isModal());
    auto* host = dialog->findChild<QLineEdit*>(QStringLiteral("NetHostBox"));
    auto* port = dialog->findChild<QSpinBox*>(QStringLiteral("NetPortBox"));
    auto* kind = dialog->findChild<QComboBox*>(QStringLiteral("NetKindList"));
    auto* error = dialog->findChild<QLabel*>(QStringLiteral("NetError"));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("NetOkBut"));
    QVERIFY(host && port && kind && error && ok);
    // COM3 has no network mapping yet, so there is no host to show.
    QCOMPARE(host->text(), QString());
    host->setText(QStringLiteral("10.1.2.3"));
    port->setValue(4001);
    kind->setCurrentIndex(1);  // raw TCP
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(r.item(QStringLiteral("MenuCOM(3)"))->text(),
             QStringLiteral("COM3\ttcp://10.1.2.3:4001 - serial device server, raw TCP"));
    QVERIFY2(r.window->windowTitle().endsWith(QStringLiteral(" Using tcp://10.1.2.3:4001 At 9600")),
             qPrintable(r.window->windowTitle()));
    QFile ini(r.dir.filePath(QStringLiteral("VANTELOR.INI")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("COM3=tcp://10.1.2.3:4001"));

    // Opening it again must fill in what COM3 is mapped to. The field pointers found earlier are
    // used again, which relies on the window keeping the same dialog object after OK has hidden
    // it.
    r.item(QStringLiteral("MenuNetwork"))->trigger();
    QCOMPARE(host->text(), QStringLiteral("10.1.2.3"));
    QCOMPARE(port->value(), 4001);
    QCOMPARE(kind->currentIndex(), 1);
    // The space makes this an invalid host. The dialog must stay open with its error and leave the
    // old mapping alone, even though the kind was changed as well.
    host->setText(QStringLiteral("mast 3"));
    kind->setCurrentIndex(0);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(error->text(), QStringLiteral("\"mast 3\" is not a host name or address."));
    QCOMPARE(r.station->session().ports().deviceFor(3), QStringLiteral("tcp://10.1.2.3:4001"));
    host->setText(QStringLiteral("mast-3"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(r.station->session().ports().deviceFor(3), QStringLiteral("rfc2217://mast-3:4001"));
  }

  void scanShowsUnitsAndSetsTheAddress() {
    WindowRig r;
    // The station starts out talking to address 0, so a unit at 7 is found only if the scan asks
    // other addresses too.
    r.station->simUnit().setAddress(7);
    r.item(QStringLiteral("MenuScan"))->trigger();
    ScanDialog* dialog = r.window->scanDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(r.window->isEnabled());
    auto* status = dialog->findChild<QLabel*>(QStringLiteral("ScanStatus"));
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("ScanList"));
    auto* use = dialog->findChild<QPushButton*>(QStringLiteral("ScanUseBut"));
    // No virtual time has passed yet, so the scan is still asking and there is no unit to use.
    QVERIFY(status->text().startsWith(QStringLiteral("Asking address")));
    QVERIFY(!use->isEnabled());
    QVERIFY(r.clock.runUntil([&] { return !r.station->session().busScan().running(); }, 60000));
    QCOMPARE(status->text(), QStringLiteral("1 unit answered"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("address 7: ID 7"));
    // The test selects no row itself: with one unit found, the button must be ready as soon as the
    // scan ends.
    QVERIFY(use->isEnabled());
    QTest::mouseClick(use, Qt::LeftButton);
    QCOMPARE(r.station->unitIdentity().currentId(), 7);
    // A second scan starts the list afresh; the window, still open, comes to the front.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    r.item(QStringLiteral("MenuScan"))->trigger();
    // Checked without advancing the clock, so the old result has to go when the scan starts and
    // not when it finishes.
    QCOMPARE(list->count(), 0);
  }

  void fastLinkItemAndLogCheck() {
    WindowRig r;
    QAction* fast = r.item(QStringLiteral("MenuFastLink"));
    QVERIFY(fast->isCheckable());
    QVERIFY(!fast->isChecked());
    fast->trigger();
    QVERIFY(r.station->fastLink());
    QVERIFY(fast->isChecked());

    r.click(QStringLiteral("Command1"));
    DataWatch* dw = r.window->dataWatch();
    QVERIFY(dw);
    QVERIFY(QTest::qWaitForWindowExposed(dw));
    auto* log = dw->findChild<QCheckBox*>(QStringLiteral("LogCheck"));
    QVERIFY(!log->isChecked());
    QVERIFY(log->toolTip().contains(QStringLiteral("VANTELOR.LOG")));
    const QPoint box(6, log->height() / 2);  // on the box itself: the rest of the row is not the button
    QTest::mouseClick(log, Qt::LeftButton, {}, box);
    // Logging is switched on before going online, so the file also takes in the frames exchanged
    // during startup.
    QVERIFY2(r.station->frameLogging(), qPrintable(r.station->frameLogPath()));
    QVERIFY(log->isChecked());
    QVERIFY(r.goOnline());
    QFile f(r.station->frameLogPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is read while logging is still on, so frames must reach it as they occur and not
    // only when the log is closed. The text looked for is the start of a sent poll, opcode 31.
    QVERIFY(f.readAll().contains(" TX 02 00 31 "));
    QTest::mouseClick(log, Qt::LeftButton, {}, box);
    QVERIFY(!r.station->frameLogging());
  }
};

QTEST_MAIN(LinkMenusTest)
#include "tst_link_menus.moc"
