// The station through QSerialPort against vantelor-sim on a pseudo-terminal, in real time.
// The waits are generous: the engine's timing is checked exactly in virtual time
// elsewhere, and here a loaded machine or a sanitizer build must not fail them.

#include "CommandLog.h"
#include "PresetTable.h"
#include "PtyStation.h"
#include "SimProcess.h"
#include "SoftLimits.h"
#include "Station.h"
#include "StationConfig.h"
#include "StatusModel.h"
#include "TestSupport.h"
#include "TourEditor.h"
#include "UnitIdentity.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <memory>

using namespace vt;
using vt::test::stationOn;

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

class PtyStationTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void startsAndPollsThroughARealPort() {
    vt::test::SimProcess sim;
    QVERIFY2(QFileInfo::exists(sim.device()), qPrintable(sim.device()));
    QTemporaryDir dir;
    auto st = stationOn(sim.device(), dir.path());
    QList<bool> polls;  // every frame written
    QObject::connect(&st->link(), &LinkEngine::frameEvent, [&polls](const FrameEvent& e) {
      if (e.tx) polls << e.poll;
    });
    st->session().start();
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 20000);
    QVERIFY(st->session().caption().endsWith(QStringLiteral(" Online")));
    QCOMPARE(st->link().answer(), LinkAnswer::Answering);
    polls.clear();
    QTest::qWait(1000);
    QVERIFY(polls.size() >= 8 && polls.size() <= 12);
    QCOMPARE(st->link().answer(), LinkAnswer::Answering);
  }

  // The unit spoils its first preset reply, loses its first soft limit
  // reply and spoils its first tour entry reply: the start-up asks again and
  // ends with every preset, every entry of tour 1 and the right limit.
  void startUpAsksAgainForLostAndSpoiledReplies() {
    vt::test::SimProcess sim({QStringLiteral("--spoil-reply"), QStringLiteral("40"), QStringLiteral("--drop-reply"),
                              QStringLiteral("81"), QStringLiteral("--spoil-reply"), QStringLiteral("51")});
    QVERIFY2(QFileInfo::exists(sim.device()), qPrintable(sim.device()));
    QTemporaryDir dir;
    auto st = stationOn(sim.device(), dir.path());
    vt::test::CommandLog log;
    log.watch(*st);
    st->session().start();
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 30000);
    for (const char* asked : {"40 00", "81 80", "51 00 00"}) QCOMPARE(log.commands.count(QLatin1String(asked)), 2);
    QCOMPARE(st->presets().rowCount(), 32);
    for (int n = 0; n < 32; ++n) QVERIFY2(!st->presets().unread(n), qPrintable(st->presets().row(n)));
    QCOMPARE(st->presets().row(0).left(4), QStringLiteral("   0"));
    QCOMPARE(st->tours().rows().size(), 3);
    QCOMPARE(st->softLimits().labelText(LimitCw), QStringLiteral("170.00"));
    QCOMPARE(st->softLimits().PanMaxLimit(), 170.0f);
    QCOMPARE(st->readGapsText(), QString());
  }

  // A unit at address 7 answers the station's polls to address 0 (the
  // broadcast address) from its own: no reply passes the check, so the
  // start-up fails, says what was heard and offers that address.
  void startUpAgainstAUnitAtAnotherAddressOffersIt() {
    vt::test::SimProcess sim({QStringLiteral("--address"), QStringLiteral("7")});
    QTemporaryDir dir;
    auto st = stationOn(sim.device(), dir.path());
    QSignalSpy offers(st.get(), &Station::addressOffered);
    QSignalSpy messages(st.get(), &Station::messageRequested);
    st->session().start();
    QTRY_COMPARE_WITH_TIMEOUT(offers.size(), 1, 20000);
    QCOMPARE(offers.at(0).at(1).toString(),
             QStringLiteral("Replies come from address 7; the station talks to address 0. Use address 7 and start "
                            "again?"));
    QCOMPARE(offers.at(0).at(2).toInt(), 7);
    QVERIFY(messages.isEmpty());
    QVERIFY(!st->tabsEnabled());
    QVERIFY(!st->link().portIsOpen());
    QVERIFY(!st->session().caption().endsWith(QStringLiteral(" Online")));

    st->useOfferedAddress(7);
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 30000);
    QCOMPARE(st->unitIdentity().currentId(), 7);
    QVERIFY(st->session().caption().endsWith(QStringLiteral(" Online")));
  }

  void silentUnitShowsTheBrokenCable() {
    vt::test::SimProcess sim;
    QTemporaryDir dir;
    auto st = stationOn(sim.device(), dir.path());
    st->session().start();
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 20000);
    sim.command("silent on");
    QTRY_COMPARE_WITH_TIMEOUT(st->link().answer(), LinkAnswer::NotAnswering, 8000);
    QVERIFY(st->link().NoReply());
    sim.command("silent off");
    QTRY_COMPARE_WITH_TIMEOUT(st->link().answer(), LinkAnswer::Answering, 8000);
  }

  void closedTerminalUnderAConnectedStationDoesNotSpin() {
    vt::test::SimProcess sim;
    QTemporaryDir dir;
    // Replug off: a terminal name may be given to another program's terminal meanwhile (tst_pty_replug).
    QVERIFY(StationConfig(dir.path()).setValue(QStringLiteral("Link/Replug"), QStringLiteral("false")));
    // The station opens the terminal through a link of its own, which goes with the
    // device: a freed terminal number can go to another program's terminal at once.
    const QString device = dir.filePath(QStringLiteral("unit"));
    QVERIFY(QFile::link(sim.device(), device));
    auto st = stationOn(device, dir.path());
    QSignalSpy lost(&st->link(), &LinkEngine::portLost);
    st->session().start();
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 20000);
    QSignalSpy messages(st.get(), &Station::messageRequested);
    sim.command("hangup");
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 10000);
    QFile::remove(device);
    QVERIFY(!st->link().portIsOpen());
    QCOMPARE(st->link().answer(), LinkAnswer::NotAnswering);
    // Said once, naming the device; the link no longer looks alive.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Serial Port Lost"));
    QVERIFY(messages.at(0).at(1).toString().contains(device));
    QVERIFY(st->session().caption().endsWith(QStringLiteral(" Offline")));
    QVERIFY(!st->tabsEnabled());
    QVERIFY(!st->session().UiArmed());
    // What was shown is old, and nothing moves or executes on a port that is gone.
    QVERIFY(st->status().stale());
    for (Lamp l : {Lamp::CWLed, Lamp::CCWLed, Lamp::UpLed, Lamp::DownLed, Lamp::ExecLed})
      QCOMPARE(st->status().lamp(l), LampColour::LightGrey);

    const double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(2000);
    const double cpu = cpuSeconds() - before;
    qInfo("CPU while the device is gone: %.3f s over %.1f s", cpu, double(wall.elapsed()) / 1000.0);
    QVERIFY2(cpu < 0.2, "the station spins on a vanished port");
    QCOMPARE(lost.size(), 1);
    QCOMPARE(messages.size(), 1);

    // Start stays usable: the vanished device now fails to open with the operator's message.
    st->session().start();
    QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 2, 10000);
    QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("Could Not Open COM1"));
    // The text names the device and the system's reason.
    QVERIFY2(messages.at(1).at(1).toString().startsWith(
                 QStringLiteral("Could not open %1: No such file or directory.").arg(device)),
             qPrintable(messages.at(1).at(1).toString()));
  }
};

QTEST_GUILESS_MAIN(PtyStationTest)
#include "tst_pty_station.moc"
