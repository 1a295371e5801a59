// Replug in real time: the station talks to vantelor-sim through a symbolic
// link; the device goes away (the unit hangs up, or its program ends) and a
// unit comes back behind the same link. The station says once that the port
// was lost, watches, reopens and starts up again, and says so in the status bar.

#include "PtyStation.h"
#include "SimProcess.h"
#include "Station.h"
#include "StationConfig.h"
#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vt;
using vt::test::stationOn;

namespace {

// A unit behind the link: a new vantelor-sim, the link pointed at its terminal.
std::unique_ptr<vt::test::SimProcess> unitBehind(const QString& link) {
  auto sim = std::make_unique<vt::test::SimProcess>();
  QFile::remove(link);
  if (!QFile::link(sim->device(), link)) return nullptr;
  return sim;
}

}  // namespace

class PtyReplugTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void deviceComesBack_data() {
    QTest::addColumn<bool>("hangup");
    QTest::newRow("the unit hangs up") << true;
    QTest::newRow("the unit's program ends") << false;
  }
  void deviceComesBack() {
    QFETCH(bool, hangup);
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyUnit"));
    auto sim = unitBehind(link);
    QVERIFY(sim);
    auto st = stationOn(link, dir.path());
    QSignalSpy messages(st.get(), &Station::messageRequested);
    st->session().start();
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 60000);
    QCOMPARE(st->session().replugStatus(), QString());

    if (hangup)
      sim->command("hangup");
    else
      sim.reset();
    // The path goes with the device: a terminal number is soon given to another
    // program's terminal, which a link left behind would point at.
    QFile::remove(link);
    QTRY_VERIFY_WITH_TIMEOUT(!st->tabsEnabled(), 10000);
    QCOMPARE(st->session().replugStatus(), QStringLiteral("%1 is gone: waiting for it to come back").arg(link));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Serial Port Lost"));
    QTest::qWait(1500);  // nothing there yet: the watch waits
    QVERIFY(!st->link().portIsOpen());

    auto back = unitBehind(link);
    QVERIFY(back);
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 60000);
    QCOMPARE(st->session().replugStatus(), QStringLiteral("Reconnected to %1").arg(link));
    QVERIFY(st->session().caption().endsWith(QStringLiteral(" Online")));
    QTRY_COMPARE_WITH_TIMEOUT(st->link().answer(), LinkAnswer::Answering, 2000);
    QCOMPARE(messages.size(), 1);  // the loss was told once, the return needs no box
  }

  // Link/Replug=false: the lost device stays closed when it comes back; Start is the operator's.
  void turnedOff() {
    QTemporaryDir dir;
    QVERIFY(StationConfig(dir.path()).setValue(QStringLiteral("Link/Replug"), QStringLiteral("false")));
    const QString link = dir.filePath(QStringLiteral("ttyUnit"));
    auto sim = unitBehind(link);
    QVERIFY(sim);
    auto st = stationOn(link, dir.path());
    st->session().start();
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 60000);
    sim->command("hangup");
    QTRY_VERIFY_WITH_TIMEOUT(!st->tabsEnabled(), 10000);
    auto back = unitBehind(link);
    QVERIFY(back);
    QTest::qWait(2500);
    QVERIFY(!st->link().portIsOpen());
    QCOMPARE(st->session().replugStatus(), QString());
    st->session().start();
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 60000);
  }

  // While the watch waits, another baud rate keeps it; another port is the
  // operator's choice and ends it: the device coming back then opens nothing.
  void aPortChoiceEndsTheWatch() {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyUnit"));
    auto sim = unitBehind(link);
    QVERIFY(sim);
    auto st = stationOn(link, dir.path());
    st->session().start();
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 60000);
    sim->command("hangup");
    QFile::remove(link);
    QTRY_COMPARE_WITH_TIMEOUT(st->session().state(), SessionState::Replugging, 10000);
    const QString watching = st->session().replugStatus();
    QVERIFY(!watching.isEmpty());

    st->session().ports().chooseBaudIndex(2);
    QCOMPARE(st->session().state(), SessionState::Replugging);
    QCOMPARE(st->session().replugStatus(), watching);

    st->session().ports().chooseComPort(2);
    QCOMPARE(st->session().state(), SessionState::Lost);
    QCOMPARE(st->session().replugStatus(), QString());
    auto back = unitBehind(link);
    QVERIFY(back);
    QTest::qWait(2500);
    QVERIFY(!st->link().portIsOpen());
  }
};

QTEST_GUILESS_MAIN(PtyReplugTest)
#include "tst_pty_replug.moc"
