// Start and Exit of the station against the in-process simulated unit, in virtual time.

#include "CommandLog.h"
#include "FrameWatch.h"
#include "ManualClock.h"
#include "Offsets.h"
#include "PresetRow.h"
#include "PresetTable.h"
#include "ReplyFaults.h"
#include "SimPort.h"
#include "SimUnit.h"
#include "SoftLimits.h"
#include "Station.h"
#include "TestSupport.h"
#include "TourEditor.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vt;
using vt::test::onReceived;
using vt::test::onWritten;

namespace {

const QString kSimCaption = QStringLiteral("Dual Camera Remote Control Emulator Ver 2.40 Using Simulated Unit At 9600");

QString hexText(const std::uint8_t* data, std::size_t n) {
  QStringList tokens;
  for (std::size_t i = 0; i < n; ++i) tokens << QStringLiteral("%1").arg(data[i], 2, 16, QLatin1Char('0')).toUpper();
  return tokens.join(QLatin1Char(' '));
}

struct StationRig {
  QTemporaryDir dir;
  ManualClock clock;
  std::unique_ptr<Station> station;
  std::vector<std::uint8_t> commands;  // one-shot opcodes in the order written
  QStringList payloads;                // their whole payloads, opcode first, in hex
  std::vector<qint64> commandTimes;
  std::vector<std::uint8_t> pollFlags;  // CtrlFlags of every poll
  QStringList progress;                 // distinct texts of Label2(1)
  QStringList messages;                 // titles of the message boxes
  QStringList messageTexts;
  bool exited = false;

  StationRig() {
    StationOptions o;
    o.simulate = true;
    o.settingsDir = dir.path();
    o.clock = &clock;
    station = std::make_unique<Station>(o);
    LinkEngine& link = station->link();
    QObject::connect(&link, &LinkEngine::frameEvent, [this](const FrameEvent& e) {
      if (!e.tx) return;
      if (e.poll) {
        pollFlags.push_back(e.payload[1]);
      } else {
        commands.push_back(std::uint8_t(e.opcode));
        payloads << fields::hexText(e.payload);
        commandTimes.push_back(clock.nowMs());
      }
    });
    QObject::connect(station.get(), &Station::changed, [this] {
      const QString t = station->label2(1);
      if (progress.isEmpty() || progress.back() != t) progress << t;
    });
    QObject::connect(station.get(), &Station::messageRequested, [this](const QString& title, const QString& text) {
      messages << title;
      messageTexts << text;
    });
    QObject::connect(station.get(), &Station::exitFinished, [this] { exited = true; });
    station->load();
  }

  sim::SimUnit& unit() { return station->simUnit(); }
  bool runUntil(const std::function<bool()>& pred, qint64 ms) { return clock.runUntil(pred, ms); }
  bool online() const { return station->tabsEnabled(); }

  // The payloads of the reading steps as the unit must hear them, opcode first.
  // presetReads: a preset load ends at the first request left unanswered.
  QStringList expectedStartupPayloads(std::uint8_t presetReads = 32) const {
    QStringList p{QStringLiteral("85"), QStringLiteral("81 80"), QStringLiteral("81 81"), QStringLiteral("81 82"),
                  QStringLiteral("81 83")};
    for (std::uint8_t n = 0; n < presetReads; ++n) p << QStringLiteral("40 ") + hexText(&n, 1);
    p << QStringLiteral("56 00");
    for (std::uint8_t i = 0; i < station->tours().TourCount(); ++i) p << QStringLiteral("51 00 ") + hexText(&i, 1);
    p << QStringLiteral("90") << QStringLiteral("92 80 00 00 00 00 00 00 00")
      << QStringLiteral("A3 80 00 00 00 00 00 00 00 00 00 00") << QStringLiteral("A1 80 00 00 00 00")
      << QStringLiteral("A2 80 00 00 00 00") << QStringLiteral("96 80") << QStringLiteral("95 80")
      << QStringLiteral("97 80") << QStringLiteral("9A") << QStringLiteral("63 80") << QStringLiteral("66 80")
      << QStringLiteral("60 80 00") << QStringLiteral("65 80 00") << QStringLiteral("61 80 00 00 00 00 00");
    return p;
  }

  // Makes the port go away under the link, as a pulled USB adapter does.
  void losePort() {
    commandsAtLoss = commands.size();
    station->simPort().ClosePort();
    emit station->simPort().PortLost(QStringLiteral("device gone"));
  }

  std::size_t commandsAtLoss = 0;
};

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void startReadsTheWholeUnitInOrder() {
    StationRig r;
    QVERIFY(r.station->session().caption().endsWith(QStringLiteral(" Offline")));
    r.station->session().start();
    QCOMPARE(r.station->session().caption(), kSimCaption + QStringLiteral(" Initializing Pan & Tilt"));
    QVERIFY(r.station->busy());
    QCOMPARE(r.station->session().startCaption(), QString());
    QCOMPARE(r.station->link().answer(), LinkAnswer::NotAnswering);
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));

    QVERIFY(r.station->tours().TourCount() > 0);  // the tour entries are read too
    QCOMPARE(r.payloads, r.expectedStartupPayloads());
    QCOMPARE(r.progress, (QStringList{QStringLiteral("Tilt"), QStringLiteral("Pan/Tilt"), QStringLiteral("Offsets"),
                                      QStringLiteral("Limits"), QStringLiteral("Presets"), QStringLiteral("Tours"),
                                      QStringLiteral("Setup"), QStringLiteral("Camera"), QStringLiteral("Tilt")}));
    QCOMPARE(r.station->session().caption(), kSimCaption + QStringLiteral(" Online"));
    QCOMPARE(r.station->label2(0), QStringLiteral("Pan"));
    QCOMPARE(r.station->currentTab(), int(TabJog));
    QVERIFY(r.station->session().UiArmed());
    QVERIFY(!r.station->busy());
    QCOMPARE(r.station->link().answer(), LinkAnswer::Answering);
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
    // The message comes while the pointer is still the hourglass and before the port closes.
    bool busyAtMessage = false, openAtMessage = false;
    QObject::connect(r.station.get(), &Station::messageRequested, [&] {
      busyAtMessage = r.station->busy();
      openAtMessage = r.station->link().portIsOpen();
    });
    r.station->session().start();
    r.clock.advanceMs(2499);
    QVERIFY(r.messages.isEmpty());
    r.clock.advanceMs(1);
    QCOMPARE(r.messages, QStringList{QStringLiteral("Could Not Establish Connection")});
    QVERIFY(busyAtMessage);
    QVERIFY(openAtMessage);
    QVERIFY(!r.station->link().portIsOpen());
    QVERIFY(!r.station->tabsEnabled());
    QVERIFY(!r.station->busy());
    QCOMPARE(r.station->label2(0), QStringLiteral("Pan"));
    QCOMPARE(r.station->label2(1), QStringLiteral("Tilt"));
    QVERIFY(r.station->session().caption().endsWith(QStringLiteral(" Initializing Pan & Tilt")));
    QCOMPARE(r.station->link().answer(), LinkAnswer::NotAnswering);
    const auto polls = r.pollFlags.size();
    r.clock.advanceMs(1000);
    QCOMPARE(r.pollFlags.size(), polls);  // the poll has stopped
    // Start can be clicked again and succeeds once the unit answers.
    r.unit().faults().silent = false;
    r.station->session().start();
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
  }

  void unitSilentInTheMiddleOfReadingDoesNotHoldTheStation() {
    StationRig r;
    int presetReads = 0;
    onWritten(r.station->link(), [&](std::uint8_t op, bool) {
      if (op == 0x40 && ++presetReads == 10) r.unit().faults().silent = true;
    });
    r.station->session().start();
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
    // The read left unanswered was asked three times; then each later step
    // asked its first read three times, found the unit silent and went on.
    QStringList expected = r.expectedStartupPayloads(9).mid(0, 5 + 9);
    for (const char* p : {"40 09", "56 00", "90", "63 80"})
      expected << QString::fromLatin1(p) << QString::fromLatin1(p) << QString::fromLatin1(p);
    QCOMPARE(r.payloads, expected);
    QVERIFY2(r.station->readGapsText().startsWith(
                 QStringLiteral("Presets 9-31; Tour 1 count; Setup centre position, motion profile, ")),
             qPrintable(r.station->readGapsText()));
    QVERIFY(r.station->readGapsText().endsWith(QStringLiteral("lens configuration not read from the unit")));
    QCOMPARE(r.station->link().answer(), LinkAnswer::NotAnswering);
    QVERIFY(r.station->link().NoReply());
  }

  // A start-up against a unit that spoils one preset reply, loses one soft
  // limit reply and spoils one tour entry reply, or answers every read late
  // (within the reply timeout): each read takes only its own reply and asks
  // again, and the station ends with every preset, every tour entry and the
  // right limits, nothing missing.
  void startUpAsksAgainForWhatWasLostOrSpoiled_data() {
    QTest::addColumn<bool>("faults");
    QTest::addColumn<int>("slowMs");
    QTest::newRow("one preset spoiled, one limit lost, one tour entry spoiled") << true << 0;
    QTest::newRow("every reply after 150 ms") << false << 150;
    QTest::newRow("every reply after 200 ms") << false << 200;
    QTest::newRow("the three faults, every reply after 150 ms") << true << 150;
  }
  void startUpAsksAgainForWhatWasLostOrSpoiled() {
    QFETCH(bool, faults);
    QFETCH(int, slowMs);
    StationRig r;
    r.unit().state().tours.entries[0].resize(2);
    r.unit().faults().slowMs = slowMs;
    LinkEngine& link = r.station->link();
    if (faults) {
      vt::test::faultReplyTo(link, r.unit(), {0x40, 0x05}, vt::test::ReplyFault::Spoil);
      vt::test::faultReplyTo(link, r.unit(), {0x81, 0x81}, vt::test::ReplyFault::Drop);
      vt::test::faultReplyTo(link, r.unit(), {0x51, 0x00, 0x01}, vt::test::ReplyFault::Spoil);
    }
    r.station->session().start();
    QVERIFY(r.runUntil([&] { return r.online(); }, 30000));
    PresetTable& presets = r.station->presets();
    QCOMPARE(presets.rowCount(), 32);
    for (int n = 0; n < 32; ++n) QCOMPARE(presets.row(n), formatPresetRow(presets.preset(n)));
    QCOMPARE(presets.preset(kHomePreset).pan, 1500);
    QCOMPARE(r.station->tours().rows().size(), 2);
    QCOMPARE(r.station->tours().rows()[1], formatTourRow(1, EntryBytes{0x42, 0x8A}));
    QCOMPARE(r.station->softLimits().PanMinLimit(), -170.0f);
    QCOMPARE(r.station->softLimits().labelText(LimitCcw), QStringLiteral("-170.00"));
    QCOMPARE(r.station->readGapsText(), QString());
    QVERIFY(r.messages.isEmpty());
    if (faults) {
      QCOMPARE(r.payloads.count(QStringLiteral("40 05")), 2);
      QCOMPARE(r.payloads.count(QStringLiteral("81 81")), 2);
      QCOMPARE(r.payloads.count(QStringLiteral("51 00 01")), 2);
    } else {
      QCOMPARE(r.payloads, r.expectedStartupPayloads());
    }
  }

  void firstReplyWithBadLrcStillCountsAsAnAnswer() {
    StationRig r;
    r.unit().faults().corruptLrc = true;
    onReceived(r.station->link(), [&] { r.unit().faults().corruptLrc = false; });
    r.station->session().start();
    QVERIFY(r.runUntil([&] { return !r.commands.empty(); }, 1000));
    QCOMPARE(r.commands.front(), std::uint8_t(0x85));
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
  }

  void portThatCannotBeOpenedChangesNothing() {
    StationRig r;
    r.station->simPort().setAvailable(false);
    r.station->session().start();
    QCOMPARE(r.messages, QStringList{QStringLiteral("Could Not Open COM1")});
    QCOMPARE(r.station->session().caption(), kSimCaption + QStringLiteral(" Offline"));
    QCOMPARE(r.station->session().startCaption(), QStringLiteral("Start"));
    QCOMPARE(r.station->link().answer(), LinkAnswer::Untold);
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
    QCOMPARE(st.session().ports().simulated(), expected);
    QCOMPARE(
        st.session().ports().linkTarget(),
        expected
            ? QStringLiteral("Simulated unit")
            : QStringLiteral("Device %1").arg(st.session().ports().deviceFor(st.session().ports().checkedComPort())));
  }

  // Exit while a sequence holds the slot: the sequence ends, and the next
  // frame out is a poll carrying the stop bit, answered before the port closes.
  void exitDuringASequenceSendsTheStopBitFirst_data() {
    QTest::addColumn<std::uint8_t>("opcode");  // the sequence's command after which Exit is clicked
    QTest::addColumn<int>("count");
    QTest::newRow("preset load") << std::uint8_t(0x40) << 5;
    QTest::newRow("tour load") << std::uint8_t(0x51) << 1;
  }
  void exitDuringASequenceSendsTheStopBitFirst() {
    QFETCH(std::uint8_t, opcode);
    QFETCH(int, count);
    StationRig r;
    int seen = 0;
    bool clicked = false;
    onWritten(r.station->link(), [&](std::uint8_t op, bool) {
      if (op == opcode && ++seen == count) clicked = true;
    });
    r.station->session().start();
    QVERIFY(r.runUntil([&] { return clicked; }, 20000));
    r.clock.advanceMs(10);  // the command's answer is on its way
    const std::size_t commandsBefore = r.commands.size(), pollsBefore = r.pollFlags.size();
    bool answeredWhileOpen = false;
    onReceived(r.station->link(), [&] {
      if (r.pollFlags.size() > pollsBefore) answeredWhileOpen = r.station->link().portIsOpen();
    });
    r.station->session().exit();
    QVERIFY(r.runUntil([&] { return r.exited; }, 1000));
    QCOMPARE(r.commands.size(), commandsBefore);  // the sequence sent nothing more
    QCOMPARE(r.pollFlags.size(), pollsBefore + 1);
    QVERIFY(BitIsSet(r.pollFlags.back(), kFlagStop));
    QVERIFY(answeredWhileOpen);
    QVERIFY(!r.station->link().portIsOpen());
    QCOMPARE(r.station->tasks().running(), std::size_t(0));
  }

  // A Stop clicked while a sequence holds the slot, followed by a click that
  // queues a command, reaches the unit with the next tick; the sequence then
  // goes on and the command goes out after it.
  void stopDuringASequenceReachesTheUnit_data() {
    QTest::addColumn<int>("which");  // 0: the preset reload after Zero Offsets, 1: homing
    QTest::newRow("preset reload after Zero Offsets") << 0;
    QTest::newRow("homing") << 1;
  }
  void stopDuringASequenceReachesTheUnit() {
    QFETCH(int, which);
    StationRig r;
    r.station->session().start();
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
    const std::uint8_t opcode = which == 0 ? 0x40 : 0x9E;
    const int nth = which == 0 ? 5 : 1;  // the fifth preset read, or the homing command
    int seen = 0;
    qint64 clickedAt = -1;
    onWritten(r.station->link(), [&](std::uint8_t op, bool poll) {
      if (poll || op != opcode || ++seen != nth) return;
      r.station->stopClicked();
      r.station->offsets().GetOffsets();  // any click that sends
      clickedAt = r.clock.nowMs();
    });
    const std::size_t pollsBefore = r.pollFlags.size();
    const std::size_t commandsBefore = r.commands.size();
    if (which == 0)
      r.station->offsets().zeroOffsets();
    else
      r.station->homingClicked();
    QVERIFY(r.runUntil([&] { return clickedAt >= 0; }, 5000));
    QVERIFY(
        r.runUntil([&] { return r.pollFlags.size() > pollsBefore && BitIsSet(r.pollFlags.back(), kFlagStop); }, 100));
    QCOMPARE(int(r.station->link().CtrlFlags() & 0x03), 0);
    QVERIFY(r.runUntil([&] { return r.commands.back() == 0x85 && r.commands.size() > commandsBefore + 1; }, 10000));
    if (which == 0) {
      QCOMPARE(std::count(r.commands.begin() + std::ptrdiff_t(commandsBefore), r.commands.end(), 0x40), 32);
      QVERIFY(r.runUntil([&] { return !r.station->offsets().changing(); }, 1000));
      QCOMPARE(r.station->presets().rowCount(), 32);
    }
  }

  // Start clicked while connected with a port that no longer opens: the link
  // is not left looking alive.
  void failedReopenWhileConnectedLeavesTheFailedStartupState() {
    StationRig r;
    r.station->session().start();
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
    r.station->simPort().setAvailable(false);
    r.station->session().start();
    QCOMPARE(r.messages, QStringList{QStringLiteral("Could Not Open COM1")});
    QCOMPARE(r.station->session().caption(), kSimCaption + QStringLiteral(" Initializing Pan & Tilt"));
    QVERIFY(!r.station->tabsEnabled());
    QVERIFY(!r.station->session().UiArmed());
    QVERIFY(!r.station->link().portIsOpen());
    QVERIFY(!r.station->link().polling());
    QCOMPARE(r.station->link().answer(), LinkAnswer::NotAnswering);
    QCOMPARE(r.station->label2(1), QStringLiteral("Tilt"));
    // Once the port is back, Start brings the link up again.
    r.station->simPort().setAvailable(true);
    r.station->session().start();
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
  }

  // A port lost while starting or connected is reported once, naming the
  // device; the start-up ends at once and the controls are disarmed.
  void lostPortIsReportedOnceAndEndsTheLink_data() {
    QTest::addColumn<int>("when");  // 0: waiting for the first answer, 1: reading presets, 2: connected
    QTest::addColumn<QString>("state");
    QTest::newRow("waiting for the first answer") << 0 << " Initializing Pan & Tilt";
    QTest::newRow("reading the presets") << 1 << " Initializing Pan & Tilt";
    QTest::newRow("connected") << 2 << " Offline";
  }
  void lostPortIsReportedOnceAndEndsTheLink() {
    QFETCH(int, when);
    StationRig r;
    if (when == 0) r.unit().faults().silent = true;
    int presetReads = 0;
    onWritten(r.station->link(), [&](std::uint8_t op, bool) {
      if (when == 1 && op == 0x40 && ++presetReads == 10) r.losePort();
    });
    r.station->session().start();
    if (when == 0) {
      r.clock.advanceMs(500);
      r.losePort();
    }
    if (when == 2) {
      QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
      r.losePort();
    }
    r.clock.advanceMs(5000);
    QCOMPARE(r.messages, QStringList{QStringLiteral("Serial Port Lost")});
    QVERIFY2(r.messageTexts[0].contains(QStringLiteral("simulated unit")), qPrintable(r.messageTexts[0]));
    QCOMPARE(r.commands.size(), r.commandsAtLoss);  // no step went on with refused sends
    QTEST(r.station->session().caption().mid(kSimCaption.size()), "state");
    QVERIFY(!r.station->tabsEnabled());
    QVERIFY(!r.station->session().UiArmed());
    QVERIFY(!r.station->busy());
    QCOMPARE(r.station->label2(0), QStringLiteral("Pan"));
    QCOMPARE(r.station->label2(1), QStringLiteral("Tilt"));
    QVERIFY(!r.station->link().polling());
    if (when == 1) QVERIFY(!r.progress.contains(QStringLiteral("Tours")));  // no later step was begun
    // Start works again once the device is back.
    r.unit().faults().silent = false;
    r.station->session().start();
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
    QCOMPARE(r.messages.size(), 1);
  }

  void captionNamesWhatStartTalksTo() {
    StationRig r;
    QCOMPARE(r.station->session().caption(), kSimCaption + QStringLiteral(" Offline"));
    r.station->session().ports().chooseSimulated(false);
    QCOMPARE(r.station->session().caption(),
             QStringLiteral("Dual Camera Remote Control Emulator Ver 2.40 Using COM1 At 9600"));
  }

  void exitBeforeStartSendsNothing() {
    StationRig r;
    r.station->session().exit();
    QVERIFY(r.exited);
    QVERIFY(r.commands.empty());
    QVERIFY(r.pollFlags.empty());
  }

  void exitWhileConnectedSendsTheStopBitAndWaitsForTheAnswer() {
    StationRig r;
    r.station->session().start();
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
    // The answer to the last start-up command is still on its way: it must not end the wait.
    r.station->session().exit();
    QVERIFY(!r.exited);
    QVERIFY(r.runUntil([&] { return r.exited; }, 1000));
    QVERIFY(BitIsSet(r.pollFlags.back(), kFlagStop));
    QVERIFY(!r.station->link().portIsOpen());
  }

  void exitWhileTheUnitIsSilentClosesAtOnce() {
    StationRig r;
    r.station->session().start();
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
    r.unit().faults().silent = true;
    QVERIFY(r.runUntil([&] { return r.station->link().NoReply(); }, 1000));
    r.station->session().exit();
    QVERIFY(r.exited);
    QVERIFY(!r.station->link().portIsOpen());
  }

  void exitDoesNotWaitForAHomingCycle() {
    StationRig r;
    r.station->session().start();
    QVERIFY(r.runUntil([&] { return r.online(); }, 20000));
    r.station->homingClicked();
    r.clock.advanceMs(1000);  // the unit works on it for a few seconds more
    QCOMPARE(r.commands.back(), std::uint8_t(0x9E));
    r.station->session().exit();
    // The homing wait gives up at once; the stop bit goes out and is given
    // the usual reply timeout, which the working unit lets run out.
    const std::size_t before = r.pollFlags.size();
    QVERIFY(r.runUntil([&] { return r.exited; }, 500));
    QVERIFY(r.pollFlags.size() > before);
    QVERIFY(BitIsSet(r.pollFlags[before], kFlagStop));
    QCOMPARE(r.station->link().replyTimeout(), 250);
    QVERIFY(!r.station->link().portIsOpen());
  }

  void exitWhileStartingIsBoundedByTheReplyTimeout() {
    StationRig r;
    r.unit().faults().silent = true;
    r.station->session().start();
    r.clock.advanceMs(50);
    r.station->session().exit();
    QVERIFY(r.runUntil([&] { return r.exited; }, 400));
    QVERIFY(!r.station->link().portIsOpen());
    r.clock.advanceMs(3000);
    QVERIFY(r.messages.isEmpty());  // the abandoned start-up reports nothing
  }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
