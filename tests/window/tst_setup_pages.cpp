// The Setup and Factory tabs and the address selector, end to end against
// the simulated unit in virtual time: what start-up shows, the password
// cover, and controls that send.

#include "FactoryPassword.h"
#include "LinkEngine.h"
#include "SimUnit.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>

using namespace vt;
using vt::test::WindowRig;

namespace {

// A settings file whose factory password is "Open Sesame".
QByteArray iniWithPassword() {
  // The entry is made by FactoryPassword itself, so the test follows the stored form instead of
  // repeating it.
  return "[Factory]\nPassword=" + FactoryPassword::makeEntry(QStringLiteral("Open Sesame")).toLatin1() + "\n";
}

QString label(const WindowRig& r, const QString& name) { return r.find<QLabel>(name)->text(); }

}  // namespace

class SetupPagesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void startUpFillsTheSetupTab() {
    WindowRig r;
    // The values before going online are checked so that the ones after it are known to come from
    // the unit and not from the form's defaults.
    QCOMPARE(label(r, QStringLiteral("Label28")), QStringLiteral("0"));
    QCOMPARE(r.find<QScrollBar>(QStringLiteral("TOScroll"))->value(), 1);
    QVERIFY(r.goOnline());
    r.clock.advanceMs(300);
    // The simulated unit's factory values.
    QCOMPARE(label(r, QStringLiteral("Label28")), QStringLiteral("20"));
    // The reading has to move the scroll bar as well as fill the label, or the next step of the
    // bar would start from a wrong value.
    QCOMPARE(r.find<QScrollBar>(QStringLiteral("PSafeScroll"))->value(), 20);
    QCOMPARE(label(r, QStringLiteral("Label37")), QStringLiteral("12"));
    QCOMPARE(label(r, QStringLiteral("Label17")), QStringLiteral("30"));
    QCOMPARE(label(r, QStringLiteral("Label11")), QStringLiteral("2048"));
    QCOMPARE(label(r, QStringLiteral("Label12")), QStringLiteral("-512"));
    // Only the start is compared; what follows the revision number is left open.
    QVERIFY(label(r, QStringLiteral("RevLabel")).startsWith(QStringLiteral("Rev 2.15  ")));
    QVERIFY(r.find<QRadioButton>(QStringLiteral("HeatOp(1)"))->isChecked());
    QVERIFY(!r.find<QRadioButton>(QStringLiteral("HeatOp(3)"))->isVisible());
    QCOMPARE(label(r, QStringLiteral("Label25")), QStringLiteral("Currently Receiving ID Of 0"));
    // The factory values are read behind the cover as well.
    QCOMPARE(label(r, QStringLiteral("Label7")), QStringLiteral("200"));
    QCOMPARE(label(r, QStringLiteral("Label15")), QStringLiteral("9000"));
    QVERIFY(r.find<QCheckBox>(QStringLiteral("PENCCheck"))->isChecked());
    QVERIFY(!r.find<QCheckBox>(QStringLiteral("ConCheck"))->isChecked());
  }

  void scrollBarsAndOptionsForwardTheOperatorsInput() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabSetup);
    auto* stop = r.find<QScrollBar>(QStringLiteral("PStopScroll"));
    // triggerAction moves the bar as an operator's click beside the handle would, through the
    // slider's action handling, where setValue would only set the number.
    stop->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(label(r, QStringLiteral("Label38")), QStringLiteral("25"));
    r.click(QStringLiteral("SetRateBut"));
    r.clock.advanceMs(300);
    // The label changed with the bar alone; the value is looked for in the unit only after
    // SetRateBut. The cast gives QCOMPARE two operands of the same type.
    QCOMPARE(int(r.station->simUnit().state().setup.motionProfile[3]), 25);

    r.find<QRadioButton>(QStringLiteral("HeatOp(2)"))->click();  // a click on the option, wherever its text ends
    r.clock.advanceMs(300);
    // The option sends on its own click, with no Set button in between.
    QCOMPARE(int(r.station->simUnit().state().setup.heaterMode), 2);
    QVERIFY(r.find<QRadioButton>(QStringLiteral("HeatOp(2)"))->isChecked());
  }

  void addressSelectorMovesTheStationToAnotherUnit() {
    WindowRig r;
    QVERIFY(r.goOnline());
    QCOMPARE(label(r, QStringLiteral("Label22")), QStringLiteral("0"));
    r.station->simUnit().setAddress(4);
    auto* id = r.find<QScrollBar>(QStringLiteral("CurrIDScroll"));
    for (int i = 0; i < 4; ++i) id->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Online a move of the bar is only a choice: the polls stay with unit 0 until Use.
    QCOMPARE(label(r, QStringLiteral("Label22")), QStringLiteral("4 ?"));
    QCOMPARE(int(r.station->link().UnitID()), 0);
    r.clock.advanceMs(300);
    QVERIFY(r.find<QPushButton>(QStringLiteral("CurrIDUseBut"))->isEnabled());
    r.click(QStringLiteral("CurrIDUseBut"));
    QCOMPARE(label(r, QStringLiteral("Label22")), QStringLiteral("4"));
    QCOMPARE(int(r.station->link().UnitID()), 4);
    QVERIFY(!r.find<QPushButton>(QStringLiteral("CurrIDUseBut"))->isEnabled());
    r.clock.advanceMs(300);
    QVERIFY(!r.station->link().NoReply());
    QCOMPARE(label(r, QStringLiteral("Label25")), QStringLiteral("Currently Receiving ID Of 4"));
  }

  void homingButtonWaitsForTheUnitAndShowsItsReadings() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabSetup);
    WindowRig::expectBox();
    r.click(QStringLiteral("EncHomeBut"));
    QVERIFY(r.answer(true));
    QVERIFY(!r.find<QPushButton>(QStringLiteral("EncHomeBut"))->isEnabled());
    // The button's return is the sign that homing has ended. It takes far longer than a plain
    // command, hence the limit of 21000.
    QVERIFY(r.clock.runUntil([&] { return r.find<QPushButton>(QStringLiteral("EncHomeBut"))->isEnabled(); }, 21000));
    QCOMPARE(label(r, QStringLiteral("Label8")), QStringLiteral("312"));
    QCOMPARE(label(r, QStringLiteral("Label9")), QStringLiteral("-45"));
    QCOMPARE(label(r, QStringLiteral("Label39")), QStringLiteral("312"));
    QCOMPARE(label(r, QStringLiteral("Label40")), QStringLiteral("-45"));
  }

  // Settings of its own but no password is the usual case and says nothing; a
  // damaged entry is told once in the status bar; no start waits on a message box.
  void startUpTellsOnlyOfADamagedPasswordAndInTheStatusBar_data() {
    // An empty notice means that the status bar must stay empty; otherwise it is a word that the
    // message has to contain.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("notice");
    QTest::newRow("other settings, no password") << QByteArray("[Link]\nReplug=false\n") << QString();
    QTest::newRow("damaged") << QByteArray("[Link]\nReplug=false\n[Factory]\nPassword=letmein\n")
                             << QStringLiteral("damaged");
  }
  void startUpTellsOnlyOfADamagedPasswordAndInTheStatusBar() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, notice);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("VANTELOR.INI")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ini);
    // Closing flushes the buffered text, so the station finds the whole file when it loads.
    f.close();
    // The order of these locals matters: the clock must outlive the station that holds its
    // address, and the station must outlive the window built on it.
    ManualClock clock;
    StationOptions o;
    o.simulate = true;
    o.settingsDir = dir.path();
    o.clock = &clock;
    Station station(o);
    QStringList titles;
    // Connected before the first load, so a message requested during start-up is caught too. This
    // is why the parts are put together by hand here instead of by WindowRig.
    QObject::connect(&station, &Station::messageRequested,
                     [&](const QString& title, const QString&) { titles << title; });
    MainWindow window(station);  // as the program does it: the window first, then the load
    window.show();
    station.load();
    QCOMPARE(titles, QStringList());
    QVERIFY(!window.findChild<QMessageBox*>());
    const QString shown = window.statusBar()->currentMessage();
    if (notice.isEmpty())
      QCOMPARE(shown, QString());
    else
      QVERIFY2(shown.contains(notice), qPrintable(shown));
    // Once: the next renders leave the status bar to the operator.
    window.statusBar()->clearMessage();
    // A second load of the same damaged file must not bring the notice back.
    station.load();
    clock.advanceMs(500);
    QCOMPARE(window.statusBar()->currentMessage(), QString());
  }

  void passwordCoverOpensOnlyForThePassword() {
    WindowRig r({}, iniWithPassword());
    QVERIFY(r.goOnline());
    // The tab is selected first because isVisible is false for widgets on a page that is not
    // current, even for the cover.
    r.station->selectTab(TabFactory);
    auto* cover = r.find<QGroupBox>(QStringLiteral("PassFrame"));
    auto* controls = r.find(QStringLiteral("FactoryControls"));
    QVERIFY(cover->isVisible());
    QVERIFY(!controls->isVisible());
    auto* text = r.find<QLineEdit>(QStringLiteral("PassText"));
    QCOMPARE(text->echoMode(), QLineEdit::Password);
    // The leading blank makes this wrong, not the small letters: "OPEN SESAME" below is accepted
    // for a password set as "Open Sesame".
    QTest::keyClicks(text, QStringLiteral(" open sesame"));
    r.click(QStringLiteral("PassEntBut"));
    QVERIFY(cover->isVisible());
    QCOMPARE(text->text(), QStringLiteral(" open sesame"));  // a wrong password stays in the box
    // setText replaces the rejected text, which is still in the box; typing would add to it.
    text->setText(QStringLiteral("OPEN SESAME"));
    r.click(QStringLiteral("PassEntBut"));
    QVERIFY(!cover->isVisible());
    QVERIFY(controls->isVisible());
    QVERIFY(text->text().isEmpty());

    // Behind the cover: the direction bits go out with Set.
    r.find<QCheckBox>(QStringLiteral("RevCheck(1)"))->click();
    r.click(QStringLiteral("SetRevBut"));
    r.clock.advanceMs(300);
    // The box with index 1 stands for bit 1, 1 << 1 = 0x02. The exact comparison also requires the
    // other direction bits to be clear.
    QCOMPARE(int(r.station->simUnit().state().platform.directions), 0x02);
  }
};

QTEST_MAIN(SetupPagesTest)
#include "tst_setup_pages.moc"
