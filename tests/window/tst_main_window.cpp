// The main window and the protocol analyzer, end to end: controls found by
// name, the station behind them running against the simulated unit in
// virtual time.

#include "DataWatch.h"
#include "Icons.h"
#include "LedDisplay.h"
#include "ShapeLed.h"
#include "SimUnit.h"
#include "SpinButton.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>

using namespace vt;
using vt::test::WindowRig;

namespace {

// Common to all captions compared in full; tests that care only about the end use endsWith
// instead.
const QString kCaptionStart = QStringLiteral("Dual Camera Remote Control Emulator Ver 2.40 Using ");

// Builds the six bytes of the settings file, low byte first: two for the port, four for the rate.
// Port 3 at 38400 (0x9600) gives 03 00 00 96 00 00.
QByteArray settingsBytes(qint16 port, qint32 baud) {
  QByteArray b;
  b.append(char(port & 0xFF)).append(char((port >> 8) & 0xFF));
  for (int i = 0; i < 4; ++i) b.append(char((baud >> (8 * i)) & 0xFF));
  return b;
}

// Indices of the checked items among names(first) .. names(last).
QList<int> checkedItems(const WindowRig& r, const QString& pattern, int first, int last) {
  // Collects every checked item, both ends of the range included, so comparing with a one-element
  // list also proves that no other item is checked.
  QList<int> checked;
  for (int i = first; i <= last; ++i)
    if (r.item(pattern.arg(i))->isChecked()) checked << i;
  return checked;
}

// QIcon has no comparison operator, so icons are compared by the pixels they give at 32 by 32.
QImage iconImage(const QIcon& icon) { return icon.pixmap(32, 32).toImage(); }

// Opens the analyzer as the operator does. The result is null if there is no window or it was not
// exposed in time, so callers check it before use.
DataWatch* analyzer(const WindowRig& r) {
  r.click(QStringLiteral("Command1"));
  DataWatch* dw = r.window->dataWatch();
  if (dw && !QTest::qWaitForWindowExposed(dw)) return nullptr;
  return dw;
}

// Reads a text box or a label by name. A missing control gives "<no NAME>", so a failed comparison
// names it instead of crashing on a null pointer.
QString text(QWidget* w, const QString& name) {
  if (auto* box = w->findChild<QPlainTextEdit*>(name)) return box->toPlainText();
  if (auto* label = w->findChild<QLabel*>(name)) return label->text();
  return QStringLiteral("<no %1>").arg(name);
}

// One widget holds both arrows, so the click is aimed at the middle of the upper or lower half.
void spin(DataWatch* dw, bool up) {
  auto* s = dw->findChild<SpinButton*>(QStringLiteral("SpinButton1"));
  QTest::mouseClick(s, Qt::LeftButton, {}, (up ? s->upRect() : s->downRect()).center());
}

// Found by type, so it is null as long as no message box exists under the main window.
QMessageBox* messageBox(const WindowRig& r) { return r.window->findChild<QMessageBox*>(); }

// Where the lamps of the status panel stand in the window: each group's
// horizontal centres (one entry when they form a column) and their top edges.
struct LampPlaces {
  // One set per group: lamps with the same x fall together, and a straight column leaves a single
  // entry.
  QList<QSet<int>> columns;
  // Takes the y of each lamp's centre, in the order the lamps are visited, for all groups in one
  // list.
  QList<int> tops;
  // Compares both members, which lets QCOMPARE check the whole layout at once.
  bool operator==(const LampPlaces&) const = default;
};

LampPlaces lampPlaces(const WindowRig& r) {
  // Applies pending layout changes first. Without it, a text set just before might not have moved
  // anything yet, and the old places would be compared with themselves.
  r.window->layout()->activate();
  // Mapped to window coordinates, since lamps under different parents have positions that cannot
  // be compared directly.
  const auto centre = [&](QWidget* w) { return w->mapTo(r.window.get(), w->rect().center()); };
  LampPlaces places;
  for (const char* side : {"CWLed CCWLed PTOLed PDELed PRFLed", "UpLed DownLed TTOLed TDELed TRFLed"}) {
    QSet<int> xs;
    for (const QString& lamp : QString::fromLatin1(side).split(QLatin1Char(' '))) {
      QWidget* w = r.find(lamp);
      xs << centre(w).x();
      places.tops << centre(w).y();
    }
    places.columns << xs;
  }
  // The right column: the executing, destination and override lamps and the legend beneath them.
  QSet<int> xs;
  // Reached through the parent of ExecLed, so every ShapeLed below that parent is counted, the
  // legend's too, without a list of names.
  for (ShapeLed* w : r.find(QStringLiteral("ExecLed"))->parentWidget()->findChildren<ShapeLed*>()) {
    xs << centre(w).x();
    places.tops << centre(w).y();
  }
  places.columns << xs;
  return places;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void loadShowsOfflineCaptionAndCheckedItems_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("captionTail");
    QTest::addColumn<int>("com");
    QTest::addColumn<int>("baudIndex");
    // The simulated unit is chosen: the caption names it in place of the COM port.
    QTest::newRow("first run") << QByteArray() << "Simulated Unit At 9600 Offline" << 1 << 0;
    QTest::newRow("COM3 at 38400") << settingsBytes(3, 38400) << "Simulated Unit At 38400 Offline" << 3 << 4;
    QTest::newRow("rate of no item") << settingsBytes(2, 115200) << "Simulated Unit At 115200 Offline" << 2 << -1;
    QTest::newRow("port 12, rate 0") << settingsBytes(12, 0) << "Simulated Unit At 9600 Offline" << 1 << 0;
  }
  void loadShowsOfflineCaptionAndCheckedItems() {
    QFETCH(QByteArray, file);
    QFETCH(QString, captionTail);
    QFETCH(int, com);
    QFETCH(int, baudIndex);
    WindowRig r(file, "[Ports]\nCOM2=/dev/pts/9\n");

    QCOMPARE(r.window->objectName(), QStringLiteral("VANTELOR"));
    QCOMPARE(r.window->windowTitle(), kCaptionStart + captionTail);
    QVERIFY(!(r.window->windowFlags() & Qt::WindowCloseButtonHint));
    // The simulated unit is the one port chosen: no COM item is checked beside it.
    QCOMPARE(checkedItems(r, QStringLiteral("MenuCOM(%1)"), 1, 8), QList<int>{});
    QCOMPARE(r.station->session().ports().checkedComPort(), com);
    QCOMPARE(checkedItems(r, QStringLiteral("MenuBPS(%1)"), 0, 5),
             baudIndex < 0 ? QList<int>{} : QList<int>{baudIndex});
    QVERIFY(r.item(QStringLiteral("MenuSim"))->isChecked());
    QCOMPARE(r.find<QLabel>(QStringLiteral("LinkTarget"))->text(), QStringLiteral("Simulated unit"));
    // With "(not present)" after it unless this machine has such a terminal now.
    QVERIFY(r.item(QStringLiteral("MenuCOM(2)"))->text().startsWith(QStringLiteral("COM2\t/dev/pts/9")));
    QCOMPARE(r.item(QStringLiteral("MenuBPS(5)"))->text(), QStringLiteral("57600"));

    auto* tabs = r.find<QTabWidget>(QStringLiteral("SSTab1"));
    QVERIFY(!tabs->isEnabled());
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Move To"));
    auto* start = r.find<QPushButton>(QStringLiteral("StartBut"));
    QCOMPARE(start->text(), QStringLiteral("Start"));
    QVERIFY(start->icon().isNull());
    QCOMPARE(r.find<QLabel>(QStringLiteral("Label2(0)"))->text(), QStringLiteral("Pan"));
    QCOMPARE(r.find<QLabel>(QStringLiteral("Label2(1)"))->text(), QStringLiteral("Tilt"));
  }

  void menuChoiceUpdatesCaptionChecksAndFile() {
    WindowRig r;
    // A COM item is a port choice of its own: the simulated unit is no longer checked.
    r.item(QStringLiteral("MenuCOM(3)"))->trigger();
    r.item(QStringLiteral("MenuBPS(2)"))->trigger();
    QVERIFY(!r.item(QStringLiteral("MenuSim"))->isChecked());
    QCOMPARE(r.window->windowTitle(), kCaptionStart + QStringLiteral("COM3 At 19200"));
    QCOMPARE(checkedItems(r, QStringLiteral("MenuCOM(%1)"), 1, 8), QList<int>{3});
    r.item(QStringLiteral("MenuSim"))->trigger();
    QVERIFY(r.item(QStringLiteral("MenuSim"))->isChecked());
    QCOMPARE(checkedItems(r, QStringLiteral("MenuCOM(%1)"), 1, 8), QList<int>{});
    QCOMPARE(r.window->windowTitle(), kCaptionStart + QStringLiteral("Simulated Unit At 19200"));
    QCOMPARE(checkedItems(r, QStringLiteral("MenuBPS(%1)"), 0, 5), QList<int>{2});
    QCOMPARE(r.settingsFile(), settingsBytes(3, 19200));
  }

  void startBringsTheWindowOnline() {
    WindowRig r;
    auto* start = r.find<QPushButton>(QStringLiteral("StartBut"));
    r.click(QStringLiteral("StartBut"));
    // Checked before the clock is advanced, so caption, heading, icon and cursor must change
    // within the click itself.
    QVERIFY(r.window->windowTitle().endsWith(QStringLiteral(" Initializing Pan & Tilt")));
    QCOMPARE(r.find<QLabel>(QStringLiteral("Label2(0)"))->text(), QStringLiteral("Initializing"));
    QCOMPARE(start->text(), QString());
    QCOMPARE(iconImage(start->icon()), iconImage(icons::brokenCable()));
    // overrideCursor() is null when no override is set, so this check has to come before the shape
    // is read.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // Going online takes many exchanges with the simulated unit; the limit is 20000 ms of virtual
    // time.
    QVERIFY(r.clock.runUntil([&] { return r.station->tabsEnabled(); }, 20000));
    auto* tabs = r.find<QTabWidget>(QStringLiteral("SSTab1"));
    QVERIFY(tabs->isEnabled());
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("JogTab"));
    QVERIFY(r.window->windowTitle().endsWith(QStringLiteral("At 9600 Online")));
    QCOMPARE(iconImage(start->icon()), iconImage(icons::handshake()));
    // Guards the two icon checks: if both icons drew the same pixels, they would pass without
    // telling the states apart.
    QVERIFY(iconImage(icons::handshake()) != iconImage(icons::brokenCable()));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(r.find<QLabel>(QStringLiteral("Label2(0)"))->text(), QStringLiteral("Pan"));
    QCOMPARE(r.find<QLabel>(QStringLiteral("Label2(1)"))->text(), QStringLiteral("Tilt"));
    QCOMPARE(r.find<QLabel>(QStringLiteral("Label25"))->text(), QStringLiteral("Currently Receiving ID Of 0"));
    QVERIFY(!messageBox(r));

    // The operator's tab choice reaches the station.
    QTabBar* bar = tabs->tabBar();
    // A real click on the tab bar, so the choice takes the operator's path from the control to the
    // station.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TabSetup).center());
    QCOMPARE(r.station->currentTab(), int(TabSetup));

    // Stop and Fault Reset travel with the next poll.
    r.click(QStringLiteral("StopBut"));
    r.click(QStringLiteral("ResetBut"));
    // The two low bits are requests that wait in CtrlFlags for the next poll.
    QCOMPARE(r.station->link().CtrlFlags() & 0x03, 0x03);
    // The bits clear once a poll has taken them. The transmit buffer still holds that frame:
    // opcode 0x31 first, then the flags byte with both bits set.
    QVERIFY(r.clock.runUntil([&] { return (r.station->link().CtrlFlags() & 0x03) == 0; }, 200));
    QCOMPARE(r.station->link().TxBuf()[0], std::uint8_t(0x31));
    QCOMPARE(r.station->link().TxBuf()[1] & 0x03, 0x03);
  }

  void statusLampsStayInTheirColumns() {
    // Each group of lamps stands in one column, and neither longer headings,
    // a display that needs more digits nor another unit address moves them.
    WindowRig r;
    // The window must be shown and laid out before its lamp positions mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(r.window.get()));
    const LampPlaces before = lampPlaces(r);
    // One x per group proves that the lamps are in line before the texts change; the comparison at
    // the end proves that they also stay where they were.
    for (const QSet<int>& column : before.columns) QCOMPARE(column.size(), 1);
    r.find<QLabel>(QStringLiteral("Label2(0)"))->setText(QStringLiteral("A Heading Much Wider Than Its Display"));
    r.find<QLabel>(QStringLiteral("Label2(1)"))->setText(QStringLiteral("Reinitializing"));
    // Both values need more digits than usual, one with a minus sign, to press the displays for
    // width.
    r.find<LedDisplay>(QStringLiteral("PanPosLED"))->setValue(-123456.78);
    r.find<LedDisplay>(QStringLiteral("TDesLed"))->setValue(98765.43);
    r.find<QLabel>(QStringLiteral("Label22"))->setText(QStringLiteral("255"));
    QCOMPARE(lampPlaces(r), before);
  }

  // After the first reply timeout the status bar counts the silence and the
  // displays and lamps dim; the first good reply brings them back.
  void silenceIsCountedAndDimsTheDisplays() {
    WindowRig r;
    QVERIFY(r.goOnline());
    auto* note = r.find<QLabel>(QStringLiteral("SilenceNote"));
    const QList<QWidget*> shown{r.find<LedDisplay>(QStringLiteral("PanPosLED")),
                                r.find<LedDisplay>(QStringLiteral("TiltPosLED")),
                                r.find<LedDisplay>(QStringLiteral("TDesLed")), r.find<ShapeLed>(QStringLiteral("ExecLed")),
                                r.find<ShapeLed>(QStringLiteral("PTOLed")), r.find<ShapeLed>(QStringLiteral("CWLed"))};
    const auto dimmed = [&] {
      QList<bool> d;
      for (QWidget* w : shown) d << w->property("Dimmed").toBool();
      return d;
    };
    r.clock.advanceMs(500);
    QCOMPARE(note->text(), QString());
    QCOMPARE(dimmed().count(true), 1);  // the destination, with nothing executing

    r.station->simUnit().faults().silent = true;
    QVERIFY(r.clock.runUntil([&] { return !note->text().isEmpty(); }, 1000));
    QCOMPARE(note->text(), QStringLiteral("No reply from unit 0 for 0 s"));
    QCOMPARE(dimmed(), QList<bool>(shown.size(), true));
    r.clock.advanceMs(3000);
    QCOMPARE(note->text(), QStringLiteral("No reply from unit 0 for 3 s"));

    r.station->simUnit().faults().silent = false;
    QVERIFY(r.clock.runUntil([&] { return note->text().isEmpty(); }, 1000));
    QCOMPARE(dimmed().count(true), 1);
  }

  // A unit that answers from another address: the station says so and offers
  // it, in a box that does not block; taking it starts up with that address.
  void unitAtAnotherAddressIsOffered() {
    WindowRig r;
    r.station->simUnit().setAddress(7);
    WindowRig::expectBox();
    r.click(QStringLiteral("StartBut"));
    QVERIFY(r.clock.runUntil([&] { return !r.question().isEmpty(); }, 10000));
    QVERIFY(r.question().startsWith(QStringLiteral("Replies come from address 7; the station talks to address 0.")));
    QVERIFY(!r.find(QStringLiteral("SSTab1"))->isEnabled());
    QVERIFY(!r.window->windowTitle().endsWith(QStringLiteral(" Online")));
    QVERIFY(r.answer(true));
    QVERIFY(r.clock.runUntil([&] { return r.station->tabsEnabled(); }, 20000));
    QCOMPARE(r.find<QLabel>(QStringLiteral("Label22"))->text(), QStringLiteral("7"));
    QVERIFY(r.window->windowTitle().endsWith(QStringLiteral(" Online")));
  }

  // While online the caption names the port in use and the state; a choice
  // for the next Start is added to it, and the one check mark shows that choice.
  void portChoiceWhileOnlineKeepsCaptionAndChecksApart() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.item(QStringLiteral("MenuCOM(2)"))->trigger();
    QCOMPARE(r.window->windowTitle(),
             kCaptionStart + QStringLiteral("Simulated Unit At 9600 Online (next Start: COM2 At 9600)"));
    QCOMPARE(checkedItems(r, QStringLiteral("MenuCOM(%1)"), 1, 8), QList<int>{2});
    QVERIFY(!r.item(QStringLiteral("MenuSim"))->isChecked());
    QVERIFY(r.station->link().portIsOpen());
    r.item(QStringLiteral("MenuSim"))->trigger();
    QCOMPARE(r.window->windowTitle(), kCaptionStart + QStringLiteral("Simulated Unit At 9600 Online"));
    QCOMPARE(checkedItems(r, QStringLiteral("MenuCOM(%1)"), 1, 8), QList<int>{});
  }

  void silentUnitShowsAWarningWithoutBlocking() {
    WindowRig r;
    // The unit no longer answers, so the connection attempt has to run into its timeout.
    r.station->simUnit().faults().silent = true;
    r.click(QStringLiteral("StartBut"));
    // The offscreen platform cannot fix a window's size, as the message box asks.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    // Long enough in virtual time for the attempt to give up. The test goes on past this line with
    // the box open, which shows that the box does not block.
    r.clock.advanceMs(2600);
    QMessageBox* box = messageBox(r);
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Could Not Establish Connection"));
    QCOMPARE(box->text(), QStringLiteral("There was a problem establishing a connection. Please check your port "
                                         "selection and baud rate and try again."));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!r.find(QStringLiteral("SSTab1"))->isEnabled());
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    // The box is deleted through the event loop after the click, so the check is retried while
    // events are processed.
    QTRY_VERIFY(!messageBox(r));
  }

  // Help > About: the version, the licence and where the settings files are, without blocking.
  void aboutShowsVersionLicenceAndSettingsFiles() {
    WindowRig r;
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");  // offscreen
    r.item(QStringLiteral("MenuAbout"))->trigger();
    auto* box = r.window->findChild<QMessageBox*>(QStringLiteral("AboutBox"));
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY2(box->text().contains(QStringLiteral("Version 2.40")), qPrintable(box->text()));
    QVERIFY(box->text().contains(QStringLiteral("GPL-3.0-or-later")));
    // The paths are built from the rig's own directory, so the box has to name the files really in
    // use.
    QVERIFY(box->text().contains(QDir(r.dir.path()).filePath(QStringLiteral("VANTELOR.BIN"))));
    QVERIFY(box->text().contains(QDir(r.dir.path()).filePath(QStringLiteral("VANTELOR.INI"))));
    box->button(QMessageBox::Ok)->click();
  }

  void analyzerShowsDumpsAndStepsTheCaptureOpcode() {
    WindowRig r;
    QVERIFY(r.goOnline());
    QPointer<DataWatch> dw = analyzer(r);
    QVERIFY(dw);
    QCOMPARE(dw->windowTitle(), QStringLiteral("Protocol Analyzer"));
    // The dump boxes keep their size; the frames pane below takes what the window grows by.
    for (const char* box : {"TXData", "RXData", "CapTXData", "CapRXData"}) {
      const auto* w = dw->findChild<QWidget*>(QLatin1String(box));
      QCOMPARE(w->minimumHeight(), w->maximumHeight());
    }
    QVERIFY(!(dw->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(r.window->isEnabled());  // not modal

    QVERIFY(r.clock.runUntil([&] { return text(dw, QStringLiteral("RXData")).startsWith(QStringLiteral("06 00 31 ")); },
                             300));
    QVERIFY(text(dw, QStringLiteral("TXData")).startsWith(QStringLiteral("02 00 31 ")));
    QCOMPARE(text(dw, QStringLiteral("CapTXData")), text(dw, QStringLiteral("TXData")));
    QCOMPARE(text(dw, QStringLiteral("CapRXData")), text(dw, QStringLiteral("RXData")));

    QCOMPARE(text(dw, QStringLiteral("Label5")), QStringLiteral("31"));
    spin(dw, false);
    QCOMPARE(text(dw, QStringLiteral("Label5")), QStringLiteral("9F"));
    spin(dw, true);
    spin(dw, true);
    QCOMPARE(text(dw, QStringLiteral("Label5")), QStringLiteral("32"));
    const QString captured = text(dw, QStringLiteral("CapTXData"));
    r.clock.advanceMs(300);
    QCOMPARE(text(dw, QStringLiteral("CapTXData")), captured);  // polls no longer captured

    // Closing discards the window with its state; the next dump starts afresh.
    dw->close();
    QVERIFY(!r.station->capture());
    QTRY_VERIFY(dw.isNull());
    r.clock.advanceMs(100);
    QVERIFY(r.station->capture());
    QPointer<DataWatch> again = analyzer(r);
    QVERIFY(again);
    QCOMPARE(text(again, QStringLiteral("Label5")), QStringLiteral("31"));
    QCOMPARE(text(again, QStringLiteral("TXData")), r.station->capture()->sentDump());
  }

  void closingTheWindowRunsExit_data() {
    QTest::addColumn<bool>("online");
    QTest::newRow("before Start") << false;
    QTest::newRow("online") << true;
  }
  // The analyzer is opened in both rows, to show that it goes away along with the main window.
  void closingTheWindowRunsExit() {
    QFETCH(bool, online);
    WindowRig r;
    if (online) QVERIFY(r.goOnline());
    QPointer<DataWatch> dw = analyzer(r);
    // Set up before close(), so that an exit which finishes at once is counted too.
    QSignalSpy finished(r.station.get(), &Station::exitFinished);

    r.window->close();
    if (online) {
      // Exit waits for the answer to the poll that carries the stop bit.
      QVERIFY(r.window->isVisible());
      QVERIFY(r.station->link().portIsOpen());
      // kFlagStop is a bit number, not a mask, hence the shift.
      QVERIFY(r.station->link().CtrlFlags() & (1 << kFlagStop));
    }
    // Offline there is no poll to wait for, but both rows must report the end of the exit exactly
    // once.
    QVERIFY(r.clock.runUntil([&] { return finished.size() == 1; }, 1000));
    QVERIFY(!r.station->link().portIsOpen());
    QTRY_VERIFY(!r.window->isVisible());
    QTRY_VERIFY(dw.isNull());
  }
};

// QTEST_MAIN creates the QApplication that the widgets need before any test runs.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
