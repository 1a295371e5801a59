// The status panel and the Jog tab against the simulated unit in virtual
// time, driven with the mouse like an operator, and every way a drag can end
// without its release.

#include "AngularGauge.h"
#include "JogModel.h"
#include "LedDisplay.h"
#include "ShapeLed.h"
#include "SimPort.h"
#include "SimUnit.h"
#include "StatusModel.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

using namespace vt;
using vt::test::WindowRig;

namespace {

const QColor kGreen(0, 255, 0), kYellow(255, 255, 0), kRed(255, 0, 0), kGrey(224, 224, 224);

// The reading comes back as a double, so a position held as a float must be compared with the
// widened float: 12.3f becomes about 12.3000002, which QCOMPARE does not take for 12.3.
double value(const WindowRig& r, const QString& name) { return r.find<LedDisplay>(name)->Value(); }
QColor lamp(const WindowRig& r, const QString& name) { return r.find<ShapeLed>(name)->Color(); }
QString label(const WindowRig& r, const QString& name) { return r.find<QLabel>(name)->text(); }

// Looks at the bytes the station holds for sending, which change at once with the mouse or an
// event. It can be checked without advancing the clock, whereas unitStill() lags until the next
// poll has reached the simulated unit.
bool allStopped(WindowRig& r) {
  const JogBytes& j = r.station->link().jog();
  return !(j.pan || j.tilt || j.zoom1 || j.focus1 || j.zoom2 || j.focus2);
}

// What the unit heard in the last poll.
bool unitStill(WindowRig& r) {
  const auto& j = r.station->simUnit().state().platform.jog;
  return std::all_of(j.begin(), j.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

// Each test builds its own WindowRig, so no limit, tab or jog state carries over to the next. Time
// moves when r.clock is advanced or run until a condition holds; a condition not met within its
// limit fails the surrounding QVERIFY.
class JogPageTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each test function and each data row. From here a warning fails the test, so the
  // ones expected of the offscreen platform have to be announced with ignoreMessage() before the
  // step that causes them.
  void init() { vt::test::failOnAnyWarning(); }

  void panelBeforeStart() {
    WindowRig r;
    QCOMPARE(label(r, QStringLiteral("Label3")), QStringLiteral("Jog Disabled"));
    QCOMPARE(label(r, QStringLiteral("Label13(1)")), QStringLiteral("0.00"));
    QCOMPARE(lamp(r, QStringLiteral("CWLed")), QColor(224, 224, 224));
    QCOMPARE(lamp(r, QStringLiteral("PTOLed")), kGrey);
    QCOMPARE(lamp(r, QStringLiteral("DesLed")), kGrey);
    QCOMPARE(lamp(r, QStringLiteral("ExecLed")), kGrey);
    QCOMPARE(r.find(QStringLiteral("PanPosLED"))->toolTip(), QStringLiteral("Indicates Current Pan Position"));
    QCOMPARE(r.find(QStringLiteral("SetSLBut(2)"))->toolTip(),
             QStringLiteral("Jog To Desired Up Soft Limit Location And Press To Set"));
    QCOMPARE(r.find<QPushButton>(QStringLiteral("Command2"))->text(), QStringLiteral("SL Override"));
  }

  // Start, select Jog, drag right of centre into the CW soft limit, override
  // it, pass it, and set a new limit there.
  void jogIntoALimitAndSetANewOne() {
    WindowRig r;
    QVERIFY(r.goOnline());
    QCOMPARE(r.find<QTabWidget>(QStringLiteral("SSTab1"))->currentIndex(), 0);
    QCOMPARE(label(r, QStringLiteral("Label3")), QStringLiteral("Jog Pan And Tilt"));
    QCOMPARE(label(r, QStringLiteral("Label13(0)")), QStringLiteral("170.00"));
    QCOMPARE(label(r, QStringLiteral("Zoom1Label")), QStringLiteral("128"));
    // The expected value is the float widened to double; a plain 12.3 would differ by about 2e-7
    // and fail.
    QCOMPARE(value(r, QStringLiteral("PanPosLED")), double(12.3f));
    auto* gauge = r.find<AngularGauge>(QStringLiteral("PanGauge"));
    QCOMPARE(gauge->NeedleValues().at(NeedlePanMax), 170.0);

    QWidget* pad = r.find(QStringLiteral("JogBox"));
    // The press alone starts the jog and no mouse move follows: the platform keeps turning as
    // virtual time passes, until the release.
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(75, 60));
    QCOMPARE(pad->cursor().shape(), Qt::CrossCursor);
    QVERIFY(r.clock.runUntil([&] { return value(r, QStringLiteral("PanPosLED")) > 20; }, 5000));
    QCOMPARE(lamp(r, QStringLiteral("CWLed")), kGreen);
    // The pan needle stands at the whole degree below the reading, so 20.7 on the display puts it
    // at 20. The limit needle checked further down keeps its fraction.
    QCOMPARE(gauge->NeedleValues().at(NeedlePan), std::floor(value(r, QStringLiteral("PanPosLED"))));

    QVERIFY(r.clock.runUntil([&] { return lamp(r, QStringLiteral("CWLed")) == kYellow; }, 15000));
    // The platform must stop exactly on the limit, although the button is still held and the pad
    // still asks for movement.
    QCOMPARE(value(r, QStringLiteral("PanPosLED")), 170.0);
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(75, 60));

    // The first click turns the override on and the one at the end of this test turns it off. The
    // drag was released before it, so the movement past 170 comes from a new press made with the
    // override on.
    r.click(QStringLiteral("Command2"));
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(75, 60));
    QVERIFY(r.clock.runUntil([&] { return lamp(r, QStringLiteral("SLOverLed")) == kRed; }, 1000));
    QVERIFY(r.clock.runUntil([&] { return value(r, QStringLiteral("PanPosLED")) > 171; }, 5000));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(75, 60));
    // Gives the platform time to come to rest after the release. Were it still turning, the
    // reading taken next could differ from the position at which the new limit is set, and the
    // exact comparisons below would fail.
    r.clock.advanceMs(1500);
    const double here = value(r, QStringLiteral("PanPosLED"));
    QVERIFY(here > 171 && here < 175);

    r.click(QStringLiteral("SetSLBut(0)"));
    // The new limit does not have to show at once, so the test waits for the old text to go before
    // comparing. The label rounds to two decimals (172.5 reads "172.50"), while the needle and the
    // start of the band must equal the reading itself.
    QVERIFY(r.clock.runUntil([&] { return label(r, QStringLiteral("Label13(0)")) != QStringLiteral("170.00"); }, 1000));
    QCOMPARE(label(r, QStringLiteral("Label13(0)")), QString::number(here, 'f', 2));
    QCOMPARE(gauge->NeedleValues().at(NeedlePanMax), here);
    QCOMPARE(r.station->status().gauge().band(BandPanBeyondCw).start, here);
    r.click(QStringLiteral("Command2"));
    // With the override off again the platform stands right at its new limit, so the lamp must
    // return to yellow without any further jog.
    QVERIFY(r.clock.runUntil([&] { return lamp(r, QStringLiteral("CWLed")) == kYellow; }, 1000));
  }

  void rightClickStepsTheAxesAndTheStripsDriveTheLenses() {
    WindowRig r;
    QVERIFY(r.goOnline());
    QWidget* pad = r.find(QStringLiteral("JogBox"));
    // One right click moves on from "Jog Pan And Tilt", the choice in force after going online, to
    // "Jog Pan Only".
    QTest::mouseClick(pad, Qt::RightButton, {}, QPoint(60, 60));
    QCOMPARE(label(r, QStringLiteral("Label3")), QStringLiteral("Jog Pan Only"));
    QWidget* focus = r.find(QStringLiteral("FocusBox1"));
    QTest::mousePress(focus, Qt::LeftButton, {}, QPoint(20, 1));
    QCOMPARE(int(r.station->link().jog().focus1), 0xFD);
    r.clock.advanceMs(1000);
    // Text that is not a number converts to 0 and so fails this check as well.
    QVERIFY(label(r, QStringLiteral("Focus1Label")).toInt() > 96);
    QTest::mouseRelease(focus, Qt::LeftButton, {}, QPoint(20, 1));
    QCOMPARE(int(r.station->link().jog().focus1), 0);
  }

  // Every way a drag can end without its release stops the pad or the strip being dragged.
  void dragEndsWithoutARelease_data() {
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("how");
    const std::pair<const char*, const char*> ways[] = {
        {"window loses focus", "deactivate"},
        {"application deactivated", "application"},
        {"grab lost to a popup", "popup"},
        {"grab lost to a modal box", "modal"},
        {"tab changed", "tab"},
        {"port fails", "port"},
        {"Exit", "exit"},
    };
    // Crosses the two surfaces with the seven endings into 14 rows, named like "ZoomBox2, port
    // fails". Both columns are QString; QTest converts the char pointers streamed into them.
    for (const char* surface : {"JogBox", "ZoomBox2"})
      for (const auto& [name, how] : ways)
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(surface), QLatin1String(name))))
            << surface << how;
  }
  void dragEndsWithoutARelease() {
    QFETCH(QString, surface);
    QFETCH(QString, how);
    WindowRig r;
    QVERIFY(r.goOnline());
    // The window has to be active first, or showing another window would take no activation away
    // from it and the "deactivate" row would test nothing.
    QVERIFY(QTest::qWaitForWindowActive(r.window.get()));
    QTest::mousePress(r.find(surface), Qt::LeftButton, {}, QPoint(20, 110));
    QVERIFY(!allStopped(r));
    // Long enough for a poll to carry the jog to the unit. Without seeing it move here, finding it
    // still at the end would prove nothing about the stop.
    r.clock.advanceMs(250);
    QVERIFY(!unitStill(r));

    // Both live outside the branches because the checks below must run while the other window or
    // the popup is still there.
    QWidget other;
    QMenu* menu = nullptr;
    if (how == QLatin1String("deactivate")) {
      other.show();
      other.activateWindow();
      // Waiting here ensures that the change of active window has been processed before the jog
      // bytes are checked.
      QVERIFY(QTest::qWaitForWindowActive(&other));
    } else if (how == QLatin1String("application")) {
      // Emits the application's own signal by name. The real application state stays as it was,
      // and slots connected directly have run by the time the call returns.
      QMetaObject::invokeMethod(qApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
    } else if (how == QLatin1String("popup")) {
      // What the offscreen platform cannot do for a popup.
      QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
      QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
      menu = r.find<QMenu>(QStringLiteral("MenuPort"));
      // popup() returns at once, where exec() would hold the test inside the menu until it closed.
      menu->popup(r.window->mapToGlobal(QPoint(0, 0)));
    } else if (how == QLatin1String("modal")) {
      QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
      emit r.station->messageRequested(QStringLiteral("Title"), QStringLiteral("Text."));
    } else if (how == QLatin1String("tab")) {
      r.find<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(TabCamera);
    } else if (how == QLatin1String("port")) {
      // The lost port is reported in a message box, which the offscreen platform cannot size.
      QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
      emit r.station->simPort().PortLost(QStringLiteral("cable pulled"));
    } else if (how == QLatin1String("exit")) {
      r.click(QStringLiteral("ExitBut"));
    }
    // Checked before the clock moves: the ending itself must clear the jog bytes, not some later
    // poll or timeout. The release is never sent.
    QVERIFY(allStopped(r));
    r.clock.advanceMs(250);
    // The unit has heard the stop, unless the port is gone.
    if (how != QLatin1String("port")) QVERIFY(unitStill(r));
    if (menu) menu->close();
  }
};

// Provides main() with a QApplication, which the widgets need. The moc include after it has to
// stay, since the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(JogPageTest)
#include "tst_jog_page.moc"
