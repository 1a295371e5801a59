// Start and Exit of the station against the in-process simulated unit, in virtual time.

#include "ManualClock.h"
#include "SimPort.h"
#include "SimStation.h"
#include "SimUnit.h"
#include "Station.h"
#include "TestSupport.h"
#include "TourEditor.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vt;

namespace {

struct StationRig : vt::test::SimStation {
  std::vector<std::uint8_t> commands;  // one-shot opcodes in the order written
  std::vector<qint64> commandTimes;
  std::vector<std::uint8_t> pollFlags;  // CtrlFlags of every poll
  QStringList progress;                 // distinct texts of Label2(1)
  QStringList messages;                 // titles of the message boxes
  bool exited = false;

  StationRig() {
    LinkEngine& link = station->link();
    QObject::connect(&link, &LinkEngine::frameWritten, [this, &link](std::uint8_t op, bool poll) {
      if (poll) {
        pollFlags.push_back(link.TxBuf()[1]);
      } else {
        commands.push_back(op);
        commandTimes.push_back(clock.nowMs());
      }
    });
    QObject::connect(station.get(), &Station::changed, [this] {
      const QString t = station->label2(1);
      if (progress.isEmpty() || progress.back() != t) progress << t;
    });
    QObject::connect(station.get(), &Station::messageRequested,
                     [this](const QString& title, const QString&) { messages << title; });
    QObject::connect(station.get(), &Station::exitFinished, [this] { exited = true; });
    station->load();
  }

  sim::SimUnit& unit() { return station->simUnit(); }
  bool runUntil(const std::function<bool()>& pred, qint64 ms) { return clock.runUntil(pred, ms); }
  bool online() const { return station->tabsEnabled(); }

  // presetReads: a preset load ends at the first request left unanswered.
  std::vector<std::uint8_t> expectedStartupCommands(std::size_t presetReads = 32) const {
    std::vector<std::uint8_t> ops{0x85, 0x81, 0x81, 0x81, 0x81};
    ops.insert(ops.end(), presetReads, 0x40);
    ops.push_back(0x56);
    ops.insert(ops.end(), std::size_t(station->tours().TourCount()), 0x51);
    for (std::uint8_t op : {0x90, 0x92, 0xA3, 0xA1, 0xA2, 0x96, 0x95, 0x97, 0x9A, 0x63, 0x66, 0x60, 0x65, 0x61})
      ops.push_back(op);
    return ops;
  }
};

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void startReadsTheWholeUnitInOrder() {
    StationRig r;
    QVERIFY(r.station->caption().endsWith(QStringLiteral(" Offline")));
    r.station->startClicked();
    QCOMPARE(r.station->caption(),
             QStringLiteral("Dual Camera Remote Control Emulator Ver 2.40 Using COM1 At 9600 Initializing Pan & Tilt"));
    QVERIFY(r.station->busy());
    QCOMPARE(r.station->startCaption(), QString());
    QCOMPARE(r.station->linkIcon(), LinkIcon::BrokenCable);
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));

    QVERIFY(r.station->tours().TourCount() > 0);  // the tour entries are read too
    QCOMPARE(r.commands, r.expectedStartupCommands());
    QCOMPARE(r.progress, (QStringList{QStringLiteral("Tilt"), QStringLiteral("Pan/Tilt"), QStringLiteral("Offsets"),
                                      QStringLiteral("Limits"), QStringLiteral("Presets"), QStringLiteral("Tours"),
                                      QStringLiteral("Setup"), QStringLiteral("Camera"), QStringLiteral("Tilt")}));
    QCOMPARE(r.station->caption(),
             QStringLiteral("Dual Camera Remote Control Emulator Ver 2.40 Using COM1 At 9600 Online"));
    QCOMPARE(r.station->label2(0), QStringLiteral("Pan"));
    QCOMPARE(r.station->currentTab(), int(TabJog));
    QVERIFY(r.station->UiArmed());
    QVERIFY(!r.station->busy());
    QCOMPARE(r.station->linkIcon(), LinkIcon::Handshake);
    QVERIFY(r.messages.isEmpty());

    // Every one-shot command took its own 100 ms slot, one after the other, and
    // the preset load kept one more tick to itself.
    for (std::size_t i = 1; i < r.commandTimes.size(); ++i) {
      const qint64 gap = r.commandTimes[i] - r.commandTimes[i - 1];
      const bool afterPresets = r.commands[i - 1] == 0x40 && r.commands[i] == 0x56;
      QCOMPARE(gap, afterPresets ? qint64(200) : qint64(100));
    }
    // Polling goes on afterwards.
    const auto polls = r.pollFlags.size();
    r.clock.advanceMs(1000);
    QCOMPARE(r.pollFlags.size(), polls + 10);
  }

  void unitSwitchedOffFailsAfterTwoAndAHalfSeconds() {
    StationRig r;
    r.unit().faults().silent = true;
    r.station->startClicked();
    r.clock.advanceMs(2499);
    QVERIFY(r.messages.isEmpty());
    r.clock.advanceMs(1);
    QCOMPARE(r.messages, QStringList{QStringLiteral("Could Not Establish Connection")});
    QVERIFY(!r.station->link().portIsOpen());
    QVERIFY(!r.station->tabsEnabled());
    QVERIFY(!r.station->busy());
    QCOMPARE(r.station->label2(0), QStringLiteral("Pan"));
    QCOMPARE(r.station->label2(1), QStringLiteral("Tilt"));
    QVERIFY(r.station->caption().endsWith(QStringLiteral(" Initializing Pan & Tilt")));
    QCOMPARE(r.station->linkIcon(), LinkIcon::BrokenCable);
    const auto polls = r.pollFlags.size();
    r.clock.advanceMs(1000);
    QCOMPARE(r.pollFlags.size(), polls);  // the poll has stopped
    // Start can be clicked again and succeeds once the unit answers.
    r.unit().faults().silent = false;
    r.station->startClicked();
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
  }

  void unitSilentInTheMiddleOfReadingDoesNotHoldTheStation() {
    StationRig r;
    int presetReads = 0;
    QObject::connect(&r.station->link(), &LinkEngine::frameWritten, [&](std::uint8_t op, bool) {
      if (op == 0x40 && ++presetReads == 10) r.unit().faults().silent = true;
    });
    r.station->startClicked();
    QVERIFY(r.runUntil([&] { return r.online(); }, 60000));
    QCOMPARE(r.commands, r.expectedStartupCommands(10));
    QCOMPARE(r.station->linkIcon(), LinkIcon::BrokenCable);
    QVERIFY(r.station->link().NoReply());
  }

  void firstReplyWithBadLrcStillCountsAsAnAnswer() {
    StationRig r;
    r.unit().faults().corruptLrc = true;
    QObject::connect(&r.station->link(), &LinkEngine::receiveEvent, [&] { r.unit().faults().corruptLrc = false; });
    r.station->startClicked();
    QVERIFY(r.runUntil([&] { return !r.commands.empty(); }, 1000));
    QCOMPARE(r.commands.front(), std::uint8_t(0x85));
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
  }

  void portThatCannotBeOpenedChangesNothing() {
    StationRig r;
    r.station->simPort().setAvailable(false);
    r.station->startClicked();
    QCOMPARE(r.messages, QStringList{QStringLiteral("Could Not Open COM1")});
    QVERIFY(r.station->caption().endsWith(QStringLiteral(" Offline")));
    QCOMPARE(r.station->startCaption(), QStringLiteral("Start"));
    QCOMPARE(r.station->linkIcon(), LinkIcon::Caption);
    r.clock.advanceMs(3000);
    QVERIFY(r.commands.empty());
    QVERIFY(r.pollFlags.empty());
    QCOMPARE(r.messages.size(), 1);
  }

  void commandLineDecidesOverTheStoredSimulatedChoice_data() {
    QTest::addColumn<bool>("simulateOption");
    QTest::addColumn<QString>("portOption");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("expected");
    QTest::newRow("stored choice") << false << QString() << true << true;
    QTest::newRow("stored off") << false << QString() << false << false;
    QTest::newRow("--port beats the stored choice") << false << QStringLiteral("/dev/ttyUSB0") << true << false;
    QTest::newRow("--simulate beats the stored choice") << true << QString() << false << true;
  }
  void commandLineDecidesOverTheStoredSimulatedChoice() {
    QFETCH(bool, simulateOption);
    QFETCH(QString, portOption);
    QFETCH(bool, stored);
    QFETCH(bool, expected);
    QTemporaryDir dir;
    QVERIFY(StationConfig(dir.path()).setSimulate(stored));
    StationOptions o;
    o.simulate = simulateOption;
    o.portDevice = portOption;
    o.settingsDir = dir.path();
    ManualClock clock;
    o.clock = &clock;
    Station st(o);
    st.load();
    QCOMPARE(st.simulated(), expected);
    QCOMPARE(st.linkTarget(), expected ? QStringLiteral("Simulated unit")
                                       : QStringLiteral("Device %1").arg(st.deviceFor(st.checkedComPort())));
  }

  void exitBeforeStartSendsNothing() {
    StationRig r;
    r.station->exitClicked();
    QVERIFY(r.exited);
    QVERIFY(r.commands.empty());
    QVERIFY(r.pollFlags.empty());
  }

  void exitWhileConnectedSendsTheStopBitAndWaitsForTheAnswer() {
    StationRig r;
    r.station->startClicked();
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
    // The answer to the last start-up command is still on its way: it must not end the wait.
    r.station->exitClicked();
    QVERIFY(!r.exited);
    QVERIFY(r.runUntil([&] { return r.exited; }, 1000));
    QVERIFY(BitIsSet(r.pollFlags.back(), kFlagStop));
    QVERIFY(!r.station->link().portIsOpen());
  }

  void exitWhileTheUnitIsSilentClosesAtOnce() {
    StationRig r;
    r.station->startClicked();
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
    r.unit().faults().silent = true;
    QVERIFY(r.runUntil([&] { return r.station->link().NoReply(); }, 1000));
    r.station->exitClicked();
    QVERIFY(r.exited);
    QVERIFY(!r.station->link().portIsOpen());
  }

  void exitWhileStartingIsBoundedByTheReplyTimeout() {
    StationRig r;
    r.unit().faults().silent = true;
    r.station->startClicked();
    r.clock.advanceMs(50);
    r.station->exitClicked();
    QVERIFY(r.runUntil([&] { return r.exited; }, 400));
    QVERIFY(!r.station->link().portIsOpen());
    r.clock.advanceMs(3000);
    QVERIFY(r.messages.isEmpty());  // the abandoned start-up reports nothing
  }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
