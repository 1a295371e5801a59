// The simulated unit heard and answered the way the station frames and reads:
// frame rules, every register set and read back, the poll reply, moves,
// offsets, presets, tours, and the fault switches.

#include <QTest>

#include "SimFixture.h"
#include "TestSupport.h"

using namespace vt;
using namespace vt::sim;
using vt::test::answer;
using vt::test::ask;
using vt::test::commandFrame;
using vt::test::feedAll;
using vt::test::hex;
using vt::test::hexText;
using vt::test::poll;

namespace {

// Short form for the many comparisons below, where replies are written as hex text.
QString text(const std::vector<std::uint8_t>& bytes) { return hexText(bytes); }

// Byte positions in the 0x31-0x36 reply.
constexpr std::size_t kPanStatus = 5, kTiltStatus = 6, kUnitStatus = 7;

int panOf(const std::vector<std::uint8_t>& r) { return signed16(r[1], r[2]); }
// Tilt follows pan in the same form: D3 FF is 0xFFD3, or -45, meaning -4.5 degrees.
int tiltOf(const std::vector<std::uint8_t>& r) { return signed16(r[3], r[4]); }

}  // namespace

// Talks to a SimUnit through real command frames and checks the decoded replies. Time is virtual:
// it moves when a test calls setNowUs(), so commands sent without such a call in between happen at
// the same instant. Each test function builds its own unit, which starts from the factory state at
// time 0, with address 0 unless one is given.
class SimUnitTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void frameRules_data() {
    QTest::addColumn<int>("unitAddress");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<int>("replies");
    // A valid poll addressed to unit 5, reused in several rows so that a missing reply there can
    // be put down to the address and not to the frame.
    const auto poll5 = text(commandFrame(5, {0x31, 0, 0, 0, 0, 0, 0, 0}));
    QTest::newRow("own address") << 5 << poll5 << 1;
    QTest::newRow("broadcast") << 5 << text(commandFrame(0, {0x9F, 0x80})) << 1;
    QTest::newRow("another unit's address") << 6 << poll5 << 0;
    // The LRC is the XOR of address and payload, here 00 ^ 31 = 31. The frame carries 30 and must
    // be ignored.
    QTest::newRow("bad LRC") << 0 << "02 00 31 00 00 00 00 00 00 00 30 03" << 0;
    QTest::newRow("stray STX: the unit resynchronises") << 5 << "02 05 31 00 00 " + poll5 << 1;
    // The last byte before the real frame is the escape 1B. Outside a frame it must not swallow
    // the STX that follows.
    QTest::newRow("bytes before STX are ignored") << 5 << "41 03 06 1B " + poll5 << 1;
    // An address, payload or LRC byte that equals a control code is sent as 1B and the byte with
    // bit 7 set, so 03 becomes 1B 83. The LRC is taken over the plain bytes: 03 ^ 9A = 99.
    QTest::newRow("stuffed address 3") << 3 << "02 1B 83 9A 99 03" << 1;
    QTest::newRow("stuffed payload") << 0 << "02 00 81 1B 83 82 03" << 1;
    // Payload 96 95 gives 96 ^ 95 = 03, so here the check byte itself needs stuffing. Taken
    // literally, that 03 would end the frame early.
    QTest::newRow("stuffed LRC") << 0 << "02 00 96 95 1B 83 03" << 1;
    QTest::newRow("two frames, two replies") << 0 << "02 00 9A 9A 03 02 00 85 85 03" << 2;
    QTest::newRow("no payload") << 0 << "02 00 00 03" << 0;
    QTest::newRow("ETX alone") << 0 << "03" << 0;
    QTest::newRow("unknown opcode is not answered") << 0 << "02 00 44 44 03" << 0;
    // The LRC is right, 33 ^ 01 = 32, so it is the missing argument bytes that keep the unit from
    // answering.
    QTest::newRow("short set is not answered") << 0 << "02 00 33 01 32 03" << 0;
  }
  void frameRules() {
    QFETCH(int, unitAddress);
    QFETCH(QString, bytes);
    QFETCH(int, replies);
    SimUnit unit(static_cast<std::uint8_t>(unitAddress));
    const auto out = feedAll(unit, hex(bytes));
    QCOMPARE(int(out.size()), replies);
    for (const Emission& e : out) {
      // Each emission is decoded by itself against the unit's address, so two replies run together
      // into one would not pass.
      const auto h = vt::test::decode({e}, unit.address());
      QVERIFY(h);
      QCOMPARE(h->outcome, RxOutcome::Good);
      QCOMPARE(h->address, unitAddress);  // replies carry the unit's own address, broadcast or not
    }
  }

  void overlongFrameIsDroppedAndTheNextOneHeard() {
    SimUnit unit;
    std::vector<std::uint8_t> junk{STX};
    // Goes past the frame limit with a byte that is neither STX nor ETX, so nothing in the run
    // itself ends the frame.
    junk.insert(junk.end(), SimUnit::kMaxFrame + 10, 0x41);
    QVERIFY(feedAll(unit, junk).empty());
    QVERIFY(feedAll(unit, {ETX}).empty());
    // The offsets reply is the opcode and four bytes. Getting it whole shows that the overlong
    // frame left nothing behind in the receiver.
    QCOMPARE(answer(unit, {0x85}).size(), std::size_t(5));
  }

  void framesHeardAreCountedByOpcode() {
    SimUnit unit;
    poll(unit);
    poll(unit);
    // The count is of valid frames for this unit, not of replies: opcode 44 has a correct LRC and
    // counts, though it gets no answer.
    feedAll(unit, hex("02 00 44 44 03"));    // heard, not answered
    feedAll(unit, hex("02 00 85 84 03"));    // bad LRC: not heard
    feedAll(unit, commandFrame(7, {0x85}));  // another unit's
    QCOMPARE(unit.framesHeard(0x31), 2);
    QCOMPARE(unit.framesHeard(0x44), 1);
    QCOMPARE(unit.framesHeard(0x85), 0);
  }

  // A set answers with the register as stored, and a later get returns the same.
  void setThenGet_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("get");
    // The opcode is left out because a register may be read by another command than the one that
    // set it, such as 80 by 85, 41 by 40 or 55 by 51.
    QTest::addColumn<QString>("reply");  // after the opcode, for both
    // clang-format off
    QTest::newRow("0x60 camera ports") << "60 25 03" << "60 80 00" << "25 03";
    QTest::newRow("0x61 lens configuration") << "61 7F 00 FF 01 0A 0B" << "61 80 00 00 00 00 00" << "7F 00 FF 01 0A 0B";
    // C8 is 48 with bit 7 set. The unit stores 48, and the reply to the set already shows the
    // stored value instead of echoing the command.
    QTest::newRow("0x61 drops bit 7 of camera 2") << "61 48 10 08 C8 11 09" << "61 80 00 00 00 00 00" << "48 10 08 48 11 09";
    QTest::newRow("0x63 video and power") << "63 06" << "63 80" << "06";
    // Bit 6 is a request to store the state and not part of it, so 4C is reported as 0C.
    QTest::newRow("0x63 store as power-up state") << "63 4C" << "63 80" << "0C";
    QTest::newRow("0x65 camera timeouts") << "65 01 64" << "65 80 00" << "01 64";
    QTest::newRow("0x66 aux outputs") << "66 F5" << "66 80" << "05";
    QTest::newRow("0x92 motion profile") << "92 05 FF 3F 7F 01 02 03 04" << "92 80 00 00 00 00 00 00 00" << "05 FF 3F 7F 01 02 03 04";
    QTest::newRow("0x96 comm timeout") << "96 78" << "96 80" << "78";
    QTest::newRow("0x97 heater mode") << "97 02" << "97 80" << "02";
    QTest::newRow("0x95 direction bits") << "95 F9" << "95 80" << "09";
    // The byte after the opcode chooses between set (00) and get (80) and isn't part of the reply.
    // The rates follow low byte first: 2C 01 is 300 and 30 75 is 30000.
    QTest::newRow("0xA1 pan step rates") << "A1 00 2C 01 30 75" << "A1 80 00 00 00 00" << "2C 01 30 75";
    QTest::newRow("0xA2 tilt step rates") << "A2 00 F4 01 E8 03" << "A2 80 00 00 00 00" << "F4 01 E8 03";
    QTest::newRow("0xA3 encoder setup") << "A3 05 01 00 FF 7F 10 0E 73 00 00 01" << "A3 80 00 00 00 00 00 00 00 00 00 00" << "05 01 00 FF 7F 10 0E 73 00 00 01";
    QTest::newRow("0x80 offsets, read by 0x85") << "80 38 FF 64 00" << "85" << "38 FF 64 00";
    // A soft limit is set without an angle: the unit takes where it stands. The reply is the limit
    // index and 7B 00, the pan of 12.3 degrees.
    QTest::newRow("0x81 limit at the present position") << "81 00" << "81 80" << "00 7B 00";
    QTest::newRow("0x81 down limit") << "81 03" << "81 83" << "03 D3 FF";
    QTest::newRow("0x41 preset coordinates, read by 0x40") << "41 05 85 FF 20 00" << "40 05" << "05 85 FF 20 00 00 00 00 00";
    QTest::newRow("0x55 tour entry, read by 0x51") << "55 00 01 87 8F" << "51 00 01" << "00 01 87 8F";
    // clang-format on
  }
  void setThenGet() {
    QFETCH(QString, set);
    QFETCH(QString, get);
    QFETCH(QString, reply);
    SimUnit unit;
    // The set and the get go to the same unit in turn and must give the same bytes, so a set that
    // echoes its input without storing it fails at the get.
    for (const QString& cmd : {set, get}) {
      const auto r = answer(unit, hex(cmd));
      QVERIFY2(!r.empty(), qPrintable(cmd));
      QCOMPARE(r.front(), hex(cmd).front());
      QCOMPARE(text({r.begin() + 1, r.end()}), reply);
    }
  }

  void factoryReplies_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");
    QTest::newRow("firmware 2.15 of 14.3.2023") << "9A"
                                                << "9A 02 0F 0E 03 17";
    QTest::newRow("identity") << "9F 80"
                              << "9F 00";
    QTest::newRow("pan soft limit CW 170") << "81 80"
                                           << "81 00 A4 06";
    // 5C F9 is 0xF95C, or -1700 tenths. The sign is carried in two's complement like that of the
    // reported angles.
    QTest::newRow("pan soft limit CCW -170") << "81 81"
                                             << "81 01 5C F9";
    QTest::newRow("tilt soft limit up 90") << "81 82"
                                           << "81 02 84 03";
    QTest::newRow("tilt soft limit down -30") << "81 83"
                                              << "81 03 D4 FE";
    QTest::newRow("offsets 0") << "85"
                               << "85 00 00 00 00";
    QTest::newRow("tour 1 has three entries") << "56 00"
                                              << "56 00 03";
    QTest::newRow("tour 2 is empty") << "56 01"
                                     << "56 01 00";
    QTest::newRow("tour 3 is empty") << "56 02"
                                     << "56 02 00";
    // Tours and entries count from 0 on the wire, so this is the second entry of the first tour:
    // preset 2 in the low bits of 42, and a dwell of 0A = 10 seconds in the low bits of 8A.
    QTest::newRow("tour 1 entry 1") << "51 00 01"
                                    << "51 00 01 42 8A";
    // An index of FF with two zero bytes is the answer for an entry that doesn't exist. The tour
    // itself is valid, so the unit does reply.
    QTest::newRow("no tour entry") << "51 01 00"
                                   << "51 01 FF 00 00";
    QTest::newRow("preset 2") << "40 02"
                              << "40 02 7C FC 65 FF FF 11 1E 03";
    QTest::newRow("ramp rates") << "86"
                                << "86 32 28";
    QTest::newRow("centre readings") << "90"
                                     << "90 00 08 00 FE";
    // After the opcode come pan and tilt, three status bytes, the four lens positions and two more
    // bytes. A unit at rest within its limits has all status bits clear.
    QTest::newRow("poll") << "31 00 00 00 00 00 00 00"
                          << "31 7B 00 D3 FF 00 00 00 80 60 40 20 00 00";
  }
  void factoryReplies() {
    QFETCH(QString, command);
    QFETCH(QString, reply);
    SimUnit unit;
    QCOMPARE(text(answer(unit, hex(command))), reply);
  }

  void argumentsOutOfRangeAreNotAnswered_data() {
    QTest::addColumn<QString>("command");
    // Most of these rows use the first value beyond a range: 0x20 is 32 where presets end at 31,
    // 84 is the read form of limit index 4, and 0x64 is 100 where addresses end at 99.
    QTest::newRow("preset 32") << "40 20";
    QTest::newRow("move to preset 32") << "32 20";
    QTest::newRow("limit index 4") << "81 84";
    QTest::newRow("tour 4") << "56 03";
    QTest::newRow("tour 255") << "51 FF 00";
    QTest::newRow("address 100") << "9F 64";
  }
  void argumentsOutOfRangeAreNotAnswered() {
    QFETCH(QString, command);
    SimUnit unit;
    QVERIFY(!ask(unit, hex(command)));
    // Matters for the row with address 100: the refused command must not have changed the address
    // either.
    QCOMPARE(unit.address(), std::uint8_t(0));
  }

  void pollTakesFlagsAndJogBytes() {
    SimUnit unit;
    answer(unit, {0x31, 0x14, 0xFF, 0xFD, 1, 2, 3, 4});
    QCOMPARE(unit.state().platform.ctrlFlags, std::uint8_t(0x14));
    // The six jog bytes are kept in the order they were sent: pan, tilt, then the lens drives. The
    // unit stores them raw, with the direction still in bit 0.
    QCOMPARE(unit.state().platform.jog, (std::array<std::uint8_t, 6>{0xFF, 0xFD, 1, 2, 3, 4}));
  }

  void softLimitOverrideIsReportedWhileThePollCarriesIt() {
    SimUnit unit;
    // Control flag 0x04 comes back as status bit 0x10. Polling twice with the flag and once
    // without shows that the bit follows the latest poll and isn't latched.
    QCOMPARE(poll(unit, 0x04)[kUnitStatus], std::uint8_t(0x10));
    QCOMPARE(poll(unit, 0x04)[kUnitStatus], std::uint8_t(0x10));
    QCOMPARE(poll(unit, 0x00)[kUnitStatus], std::uint8_t(0x00));
  }

  // The platform stands at a limit once that limit is set at its present position.
  void softLimitBitsAtALimit_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("ctrlFlags");
    QTest::addColumn<int>("panStatus");
    QTest::addColumn<int>("tiltStatus");
    // Encoder flag 0x04 switches continuous rotation on; the remaining setup bytes are zero. Pan
    // can then turn without end, so its limit bits go quiet while tilt keeps its own.
    const QString continuous = QStringLiteral("A3 04 00 00 00 00 00 00 00 00 00 00");
    QTest::newRow("CW") << QStringList{"81 00"} << 0 << 0x80 << 0;
    QTest::newRow("CCW") << QStringList{"81 01"} << 0 << 0x40 << 0;
    QTest::newRow("up") << QStringList{"81 02"} << 0 << 0 << 0x80;
    QTest::newRow("down") << QStringList{"81 03"} << 0 << 0 << 0x40;
    QTest::newRow("CW under override") << QStringList{"81 00"} << 0x04 << 0 << 0;
    QTest::newRow("CW with continuous rotation") << QStringList{"81 00", continuous} << 0 << 0 << 0;
    QTest::newRow("up with continuous rotation") << QStringList{"81 02", continuous} << 0 << 0 << 0x80;
  }
  void softLimitBitsAtALimit() {
    QFETCH(QStringList, commands);
    QFETCH(int, ctrlFlags);
    QFETCH(int, panStatus);
    QFETCH(int, tiltStatus);
    SimUnit unit;
    const auto before = poll(unit);
    // The baseline has to be clear, or the bits found later could not be put down to the limit
    // that the commands set.
    QCOMPARE(before[kPanStatus] | before[kTiltStatus], 0);
    for (const QString& c : commands) QVERIFY(!answer(unit, hex(c)).empty());
    const auto r = poll(unit, std::uint8_t(ctrlFlags));
    QCOMPARE(int(r[kPanStatus]), panStatus);
    QCOMPARE(int(r[kTiltStatus]), tiltStatus);
  }

  void continuousRotationIsReportedInUnitStatus() {
    SimUnit unit;
    answer(unit, hex("A3 04 00 00 00 00 00 00 00 00 00 00"));
    QCOMPARE(poll(unit)[kUnitStatus], std::uint8_t(0x80));
    // Flags 03 set the two bits below the rotation bit. The status must fall back to 0, so the
    // unit has to test bit 0x04 and not just whether the byte is non-zero.
    answer(unit, hex("A3 03 00 00 00 00 00 00 00 00 00 00"));
    QCOMPARE(poll(unit)[kUnitStatus], std::uint8_t(0x00));
  }

  void faultResetClearsTheLatchingFaultsOnly() {
    SimUnit unit;
    // 0x1D is 01 + 04 + 08 + 10 and 0x25 is 01 + 04 + 20. A reset removes the bits up to 08 and
    // leaves 10 and 20, the hard limits, which describe where the axis is.
    unit.state().platform.faultBits = {0x1D, 0x25};  // resolver, direction, timeout and a hard limit
    auto r = poll(unit);
    QCOMPARE(r[kPanStatus], std::uint8_t(0x1D));
    QCOMPARE(r[kTiltStatus], std::uint8_t(0x25));
    // The reply to the reset itself isn't checked; the poll after it is the one that must show the
    // cleared bits.
    poll(unit, 0x01);
    r = poll(unit);
    QCOMPARE(r[kPanStatus], std::uint8_t(0x10));
    QCOMPARE(r[kTiltStatus], std::uint8_t(0x20));
  }

  // Moves answer with a destination report, then the platform travels there.
  void moves_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("tilt");
    QTest::newRow("0x32 preset 2") << "32 02" << -900 << -155;
    QTest::newRow("0x33 absolute") << "33 85 FF 64 00" << -123 << 100;
    // 0F 27 is 9999, which leaves pan where it is instead of naming an angle. Tilt still moves to
    // 10.0 degrees.
    QTest::newRow("0x33 hold pan") << "33 0F 27 64 00" << 123 << 100;
    QTest::newRow("0x33 clamped to the soft limits") << "33 50 F2 E8 03" << -1700 << 900;
    // The two values are added to the present position: 123 + 10 = 133 and -45 - 10 = -55.
    QTest::newRow("0x34 delta") << "34 0A 00 F6 FF" << 133 << -55;
    QTest::newRow("0x35 centre") << "35" << 0 << 0;
    QTest::newRow("0x36 home") << "36" << 150 << -50;
  }
  void moves() {
    QFETCH(QString, command);
    QFETCH(int, pan);
    QFETCH(int, tilt);
    SimUnit unit;
    const auto r = answer(unit, hex(command));
    QCOMPARE(r.size(), std::size_t(12));  // no camera bytes
    QCOMPARE(r[0], hex(command).front());
    // The reply to a move holds the destination, not the present position. Status bit 0x20 marks
    // it as such, and the poll that follows at the same instant still reads the old position.
    QCOMPARE(panOf(r), pan);
    QCOMPARE(tiltOf(r), tilt);
    QCOMPARE(r[kUnitStatus], std::uint8_t(0x60));  // destination report, executing
    auto p = poll(unit);
    QCOMPARE(panOf(p), 123);  // no time has passed yet
    QCOMPARE(tiltOf(p), -45);
    // One jump of a minute is more than enough for the longest travel in the table. The unit has
    // to work out the whole move from the elapsed time, without polls in between.
    unit.setNowUs(60'000'000);
    p = poll(unit);
    QCOMPARE(panOf(p), pan);
    QCOMPARE(tiltOf(p), tilt);
    QCOMPARE(p[kUnitStatus], std::uint8_t(0));  // arrived: no longer executing or moving
  }

  void moveUnderOverrideIsNotClampedByTheSoftLimits() {
    SimUnit unit;
    // The unit keeps the flags of the last poll, so the override is still in force when the move
    // command arrives. Pan then goes to -1750, beyond the soft limit of -1700 that stops the same
    // move in moves().
    poll(unit, 0x04);
    const auto r = answer(unit, hex("33 50 F2 84 03"));  // -350.0 / 90.0
    QCOMPARE(panOf(r), -1750);                           // the mechanical end
    QCOMPARE(tiltOf(r), 900);
  }

  // A travel accelerates, runs at top speed and brakes; the direction bits
  // follow the axes and the executing bit stands until it has arrived.
  void travelAcceleratesAndBrakes() {
    SimUnit unit;
    answer(unit, hex("33 00 00 E8 03"));  // pan 0.0 from 12.3, tilt 100.0 (up limit 90.0) from -4.5
    std::vector<int> pans;
    std::uint8_t status = 0;
    for (qint64 ms = 100; ms <= 5000; ms += 100) {
      unit.setNowUs(ms * 1000);
      const auto p = poll(unit);
      pans.push_back(panOf(p));
      // Sampled while both axes are still travelling; by the last poll the status has returned to
      // 0.
      if (ms == 200) status = p[kUnitStatus];
    }
    QCOMPARE(int(status), 0x40 | 0x04 | 0x02);  // executing, moving CCW and up
    QCOMPARE(pans.back(), 0);
    const auto last = poll(unit);
    QCOMPARE(tiltOf(last), 900);
    QCOMPARE(int(last[kUnitStatus]), 0);
    // Steps grow while it accelerates and shrink as it brakes, never past the destination.
    QVERIFY(123 - pans[0] < pans[0] - pans[1]);
    for (int pan : pans) QVERIFY(pan >= 0 && pan <= 123);
  }

  void stopFlagEndsAMove() {
    SimUnit unit;
    answer(unit, hex("33 E8 03 00 00"));  // pan 100.0
    unit.setNowUs(500'000);
    QCOMPARE(int(poll(unit)[kUnitStatus]), 0x48);        // executing, moving CW
    // Polled at the same instant as before, so the drop from 0x48 to 0x08 comes from the stop flag
    // alone. The executing bit goes at once, while the moving bit stays until the axis has braked.
    QCOMPARE(int(poll(unit, 0x02)[kUnitStatus]), 0x08);  // the move is over; the axis brakes
    unit.setNowUs(2'000'000);
    const auto p = poll(unit);
    QCOMPARE(int(p[kUnitStatus]), 0);
    // The destination was 1000. Staying below 600 shows that the drive braked from where it was
    // and did not finish the move.
    QVERIFY(panOf(p) < 600);  // braked well short of the destination
  }

  // Jog bytes drive the axes at speeds proportional to bits 1-7; low speed is much slower.
  void jogDrivesTheAxes_data() {
    QTest::addColumn<int>("ctrlFlags");
    QTest::addColumn<int>("panJog");
    QTest::addColumn<int>("tiltJog");
    QTest::addColumn<int>("panLow");
    QTest::addColumn<int>("panHigh");
    QTest::addColumn<int>("tiltLow");
    QTest::addColumn<int>("tiltHigh");
    QTest::addColumn<int>("moving");
    // From 12.3 / -4.5, one second of jog.
    QTest::newRow("full speed CW and up") << 0 << 0xFF << 0xFF << 540 << 620 << 180 << 230 << 0x0A;
    // Bit 0 is the direction, set for CW or up, and bits 1-7 are the speed. 0x80 is therefore
    // speed 64 of 127 with the direction bit clear: half speed, CCW and down.
    QTest::newRow("half speed CCW and down") << 0 << 0x80 << 0x80 << -160 << -125 << -200 << -165 << 0x05;
    QTest::newRow("low speed CW") << 0x10 << 0xFF << 0 << 195 << 225 << -45 << -45 << 0x08;
    // A set direction bit without a speed must neither move an axis nor raise a moving bit.
    QTest::newRow("speed 0 with direction bit") << 0 << 0x01 << 0x01 << 123 << 123 << -45 << -45 << 0;
  }
  void jogDrivesTheAxes() {
    QFETCH(int, ctrlFlags);
    QFETCH(int, panJog);
    QFETCH(int, tiltJog);
    QFETCH(int, panLow);
    QFETCH(int, panHigh);
    QFETCH(int, tiltLow);
    QFETCH(int, tiltHigh);
    QFETCH(int, moving);
    SimUnit unit;
    const auto flags = std::uint8_t(ctrlFlags);
    answer(unit, {0x31, flags, std::uint8_t(panJog), std::uint8_t(tiltJog), 0, 0, 0, 0});
    unit.setNowUs(1'000'000);
    // Repeats the jog bytes instead of using a plain poll. Zero jog bytes would tell the axes to
    // stop, and the moving bits in this reply are part of the test.
    const auto p = answer(unit, {0x31, flags, std::uint8_t(panJog), std::uint8_t(tiltJog), 0, 0, 0, 0});
    QVERIFY2(panOf(p) >= panLow && panOf(p) <= panHigh, qPrintable(QString::number(panOf(p))));
    QVERIFY2(tiltOf(p) >= tiltLow && tiltOf(p) <= tiltHigh, qPrintable(QString::number(tiltOf(p))));
    // The low four status bits are the directions of travel: 08 CW, 04 CCW, 02 up, 01 down. The
    // mask leaves out the bits for override and executing.
    QCOMPARE(int(p[kUnitStatus] & 0x0F), moving);
  }

  void jogDrivesTheLenses() {
    SimUnit unit;  // lenses at 128, 96, 64, 32
    // Zoom 1 towards OUT (bit 0), focus 1 up (bit 0), zoom 2 towards IN, focus 2 down, all full speed.
    const std::vector<std::uint8_t> jog{0x31, 0, 0, 0, 0xFF, 0xFF, 0xFE, 0xFE};
    answer(unit, jog);
    unit.setNowUs(200'000);
    auto p = answer(unit, jog);
    // Full speed moves a lens drive 24 steps in 200 ms. Zoom 1 falls with the direction bit set
    // while focus 1 rises, so the sense of bit 0 is opposite for zoom and focus.
    QCOMPARE(text({p.begin() + 8, p.begin() + 12}), text({128 - 24, 96 + 24, 64 + 24, 32 - 24}));
    unit.setNowUs(5'000'000);
    p = answer(unit, jog);
    // Five seconds would carry the drives far outside a byte. They have to stop at 0 and 255 and
    // not wrap round.
    QCOMPARE(text({p.begin() + 8, p.begin() + 12}), text({0, 255, 255, 0}));  // each drive stops at its end
  }

  // Soft limits stop an axis unless overridden; the mechanical ends stop it always.
  void limitsStopAJog_data() {
    QTest::addColumn<int>("ctrlFlags");
    QTest::addColumn<bool>("continuous");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("panStatus");
    QTest::newRow("soft limit") << 0 << false << 1700 << 0x80;
    QTest::newRow("override: hard limit") << 0x04 << false << 1750 << 0x20;
    // The -1 is a filler: with continuous rotation the test checks for a range and doesn't use
    // this column.
    QTest::newRow("continuous rotation turns round") << 0 << true << -1 << 0;
  }
  void limitsStopAJog() {
    QFETCH(int, ctrlFlags);
    QFETCH(bool, continuous);
    QFETCH(int, pan);
    QFETCH(int, panStatus);
    SimUnit unit;
    unit.setContinuousRotation(continuous);
    const std::vector<std::uint8_t> jog{0x31, std::uint8_t(ctrlFlags), 0xFF, 0, 0, 0, 0, 0};
    answer(unit, jog);
    std::vector<std::uint8_t> p;
    // Polls every 100 ms for up to 20 seconds, far longer than the way to either limit takes. In
    // the limit rows the axis spends the rest of the time held against its stop, which must not
    // push it further.
    for (qint64 ms = 100; ms <= 20000; ms += 100) {
      unit.setNowUs(ms * 1000);
      p = answer(unit, jog);
      if (continuous && panOf(p) < 0) break;  // past +180 it reads from -180 on
    }
    if (continuous)
      QVERIFY(panOf(p) < -1700);
    else
      QCOMPARE(panOf(p), pan);
    QCOMPARE(int(p[kPanStatus]), panStatus);
    QCOMPARE(int(p[kUnitStatus] & 0x08), continuous ? 0x08 : 0);  // stopped at a limit: no longer moving CW
  }

  void jogLeavesASoftLimitTheOtherWay() {
    SimUnit unit;
    // Puts the axis exactly on its limit without travelling there. The limit bit must be up, and
    // must block further CW motion only.
    unit.state().platform.position[Pan] = 1700;  // at the CW limit
    const std::vector<std::uint8_t> ccw{0x31, 0, 0xFE, 0, 0, 0, 0, 0};
    QCOMPARE(int(poll(unit)[kPanStatus]), 0x80);
    answer(unit, ccw);
    unit.setNowUs(1'000'000);
    const auto p = answer(unit, ccw);
    QVERIFY(panOf(p) < 1700);
    QCOMPARE(int(p[kPanStatus]), 0);
  }

  void faultedAxisDoesNotMoveUntilReset() {
    SimUnit unit;
    // The fault is raised directly in the unit and never taken back by the test, so the recovery
    // further down is due to the reset flag of the poll.
    unit.setFault(Pan, kResolverFault, true);
    const std::vector<std::uint8_t> cw{0x31, 0, 0xFF, 0, 0, 0, 0, 0};
    answer(unit, cw);
    unit.setNowUs(1'000'000);
    auto p = answer(unit, cw);
    QCOMPARE(panOf(p), 123);
    QCOMPARE(int(p[kPanStatus]), 0x01);
    // The reset poll carries the jog as well. The axis may move from this instant on, and the next
    // poll a second later must find it past 12.3 degrees.
    answer(unit, {0x31, 0x01, 0xFF, 0, 0, 0, 0, 0});  // fault reset
    unit.setNowUs(2'000'000);
    p = answer(unit, cw);
    QVERIFY(panOf(p) > 123);
    QCOMPARE(int(p[kPanStatus]), 0);
  }

  void jogStopsWhenThePollsStop() {
    SimUnit unit;                                  // communication timeout 30 s
    // 0x03 is speed 1 with the CW bit. The 30 seconds until the timeout give about 142 tenths, so
    // pan ends near 123 + 142 = 265; a full minute would bring it to about 406.
    answer(unit, {0x31, 0, 0x03, 0, 0, 0, 0, 0});  // CW at the lowest speed, 0.47 degrees a second
    unit.setNowUs(60'000'000);
    const int pan = panOf(poll(unit));
    QVERIFY2(pan > 250 && pan < 280, qPrintable(QString::number(pan)));  // about 30 s of motion, not 60
  }

  void alignmentShiftsEveryReportedAngle() {
    SimUnit unit;
    // The offsets are set to the negated position, so reported angle = mechanical angle + offset
    // comes to 0 on both axes.
    QCOMPARE(text(answer(unit, {0x82})), QStringLiteral("82 85 FF 2D 00"));  // -12.3, 4.5
    auto p = poll(unit);
    QCOMPARE(panOf(p), 0);
    QCOMPARE(tiltOf(p), 0);
    QCOMPARE(text(answer(unit, hex("81 80"))), QStringLiteral("81 00 29 06"));  // 170 - 12.3
    // Presets are stored as mechanical angles and reported with the offset added: preset 1 at
    // 450/100 reads 450 - 123 = 327 (47 01) and 100 + 45 = 145 (91 00).
    QCOMPARE(text(answer(unit, hex("40 01"))), QStringLiteral("40 01 47 01 91 00 40 C8 00 00"));
    // Align to 100.0 / -10.0: the present position reads so from now on.
    QCOMPARE(text(answer(unit, hex("83 E8 03 9C FF"))), QStringLiteral("83 6D 03 C9 FF"));
    p = poll(unit);
    QCOMPARE(panOf(p), 1000);
    QCOMPARE(tiltOf(p), -100);
    // A preset stored now reads back as stored.
    QCOMPARE(text(answer(unit, hex("41 04 10 27 F0 D8"))), QStringLiteral("41 04 10 27 F0 D8 00 00 00 00"));
    QCOMPARE(text(answer(unit, {0x84})), QStringLiteral("84 00 00 00 00"));
    // With the offsets cleared the preset shows its mechanical angles: 10000 - 877 = 9123 (A3 23)
    // and -10000 + 55 = -9945 (27 D9). The offset was thus taken off when the preset was stored.
    QCOMPARE(text(answer(unit, hex("40 04"))), QStringLiteral("40 04 A3 23 27 D9 00 00 00 00"));
  }

  void reportedAnglesSaturateAtTheFieldsRange() {
    SimUnit unit;
    // Both sums leave the 16-bit range: 32767 + 123 and -32768 - 45. Wrapping would turn the first
    // into -32646, so the unit has to hold the value at the end of the range.
    answer(unit, hex("80 FF 7F 00 80"));  // offsets +3276.7 / -3276.8
    const auto p = poll(unit);
    QCOMPARE(panOf(p), 32767);
    QCOMPARE(tiltOf(p), -32768);
  }

  void presetsStoreThePresentPositionAndLens() {
    SimUnit unit;
    unit.state().platform.lens = {1, 2, 3, 4};
    QCOMPARE(text(answer(unit, hex("42 07"))), QStringLiteral("42 07 7B 00 D3 FF 01 02 03 04"));
    unit.state().platform.lens = {9, 8, 7, 6};
    // Opcode 43 replaces the lens part alone: preset 2 keeps its factory angles of -900/-155. The
    // read of preset 7 below shows that it holds a copy of the earlier lens positions.
    QCOMPARE(text(answer(unit, hex("43 02"))), QStringLiteral("43 02 7C FC 65 FF 09 08 07 06"));
    QCOMPARE(text(answer(unit, hex("40 07"))), QStringLiteral("40 07 7B 00 D3 FF 01 02 03 04"));
  }

  void clearingThePresetsTakesAWhileAndTheUnitIsDeafMeanwhile() {
    SimUnit unit;
    unit.setNowUs(1'000'000);
    const auto h = ask(unit, {0x94});
    QVERIFY(h);
    QCOMPARE(h->payload, std::vector<std::uint8_t>{0x94});
    QVERIFY(h->delayUs >= 2'500'000);  // about 3 s
    QVERIFY(h->delayUs < 3'000'000);   // the station waits 3 s for it
    // One microsecond before the reply is due the unit still ignores commands; at exactly the due
    // time it hears again. The delay counts from when the command arrived, not from time 0.
    unit.setNowUs(1'000'000 + h->delayUs - 1);
    QVERIFY(!ask(unit, {0x85}));
    unit.setNowUs(1'000'000 + h->delayUs);
    // The first and last preset and one that the factory fills. mid(6) cuts off the opcode and
    // preset number, "40 02 " for example, so that one expected text fits all three.
    for (std::uint8_t n : {0, 2, 31})
      QCOMPARE(text(answer(unit, {0x40, n})).mid(6), QStringLiteral("00 00 00 00 00 00 00 00"));
  }

  void tourEditing() {
    SimUnit unit;
    // Adding answers with the index the entry got, followed by the entry, so the first two
    // additions to the empty tour report 00 and 01.
    QCOMPARE(text(answer(unit, hex("52 01 05 0A"))), QStringLiteral("52 01 00 05 0A"));
    QCOMPARE(text(answer(unit, hex("52 01 06 0B"))), QStringLiteral("52 01 01 06 0B"));
    QCOMPARE(text(answer(unit, hex("53 01 00 07 0C"))), QStringLiteral("53 01 00 07 0C"));
    QCOMPARE(text(answer(unit, hex("53 01 09 08 0D"))), QStringLiteral("53 01 03 08 0D"));  // beyond the end: appended
    QCOMPARE(text(answer(unit, hex("55 01 09 01 01"))), QStringLiteral("55 01 FF 01 01"));  // no such entry
    QCOMPARE(text(answer(unit, hex("54 01 01"))), QStringLiteral("54 01 01 05 0A"));
    QCOMPARE(text(answer(unit, hex("54 01 05"))), QStringLiteral("54 01 FF 00 00"));
    // Inserting at 0 gave 7, 5, 6, and the insert at 9 was appended as index 3, making 7, 5, 6, 8.
    // Removing index 1 answered with the removed entry 05 0A and left these three.
    QCOMPARE(unit.state().tours.entries[1], (std::vector<TourEntry>{{0x07, 0x0C}, {0x06, 0x0B}, {0x08, 0x0D}}));
    QCOMPARE(text(answer(unit, hex("56 01"))), QStringLiteral("56 01 03"));
    QCOMPARE(text(answer(unit, hex("50 01"))), QStringLiteral("50 01"));
    QCOMPARE(text(answer(unit, hex("56 01"))), QStringLiteral("56 01 00"));
    QCOMPARE(text(answer(unit, hex("56 00"))), QStringLiteral("56 00 03"));  // the other tours keep theirs
  }

  void fullTourRefusesMoreEntries() {
    SimUnit unit;
    // Fills the tour directly to its limit instead of sending that many commands. A refusal has FF
    // as its index and repeats the entry, and the tour must not grow.
    unit.state().tours.entries[2].assign(kMaxTourEntries, TourEntry{1, 1});
    QCOMPARE(text(answer(unit, hex("52 02 05 0A"))), QStringLiteral("52 02 FF 05 0A"));
    QCOMPARE(text(answer(unit, hex("53 02 00 05 0A"))), QStringLiteral("53 02 FF 05 0A"));
    QCOMPARE(unit.state().tours.entries[2].size(), std::size_t(kMaxTourEntries));
  }

  void tourExecutionRunsUntilStopped() {
    SimUnit unit;
    QCOMPARE(text(answer(unit, hex("37 01"))), QStringLiteral("37 FF"));  // empty
    QCOMPARE(text(answer(unit, hex("37 03"))), QStringLiteral("37 FF"));  // no such tour
    QCOMPARE(poll(unit)[kUnitStatus], std::uint8_t(0));
    QCOMPARE(text(answer(unit, hex("37 00"))), QStringLiteral("37 00"));
    // The first move's destination, preset 1, is told once as a destination report.
    const auto first = poll(unit);
    // 0x60 is the destination bit and the executing bit. The reply to 37 has no room for a
    // destination, so the first poll after it carries the angles of preset 1; the second is an
    // ordinary poll again.
    QCOMPARE(first[kUnitStatus], std::uint8_t(0x60));
    QCOMPARE(panOf(first), 450);
    QCOMPARE(tiltOf(first), 100);
    QCOMPARE(poll(unit)[kUnitStatus], std::uint8_t(0x40));
    // The status drops straight to 0 because no time has passed since the start, so there is no
    // speed to brake from.
    QCOMPARE(poll(unit, 0x02)[kUnitStatus], std::uint8_t(0));  // the stop bit ends it
    QCOMPARE(poll(unit)[kUnitStatus], std::uint8_t(0));
  }

  void setIdAnswersFromTheOldAddressThenTakesTheNewOne() {
    SimUnit unit(3);
    const auto h = ask(unit, hex("9F 07"));
    QVERIFY(h);
    QCOMPARE(h->outcome, RxOutcome::Good);
    // The reply must come from address 3, since that is where the station is listening. By the
    // time ask() returns the unit already has the new address.
    QCOMPARE(h->address, 3);
    QCOMPARE(text(h->payload), QStringLiteral("9F 07"));
    QCOMPARE(unit.address(), std::uint8_t(7));
    QVERIFY(!ask(unit, {0x85}, 3));
    QVERIFY(ask(unit, {0x85}, 7));
  }

  void setCentreMakesThePresentPositionTheCentre() {
    SimUnit unit;
    // The position is added to the factory's centre readings: 2048 + 123 = 2171 (7B 08) and -512 -
    // 45 = -557 (D3 FD). Both angles read 0 afterwards.
    QCOMPARE(text(answer(unit, {0x91})), QStringLiteral("91 7B 08 D3 FD"));  // 2048 + 123, -512 - 45
    const auto p = poll(unit);
    QCOMPARE(panOf(p), 0);
    QCOMPARE(tiltOf(p), 0);
  }

  void homingAndAlignmentAnswerWithTheIndexReadingsAfterAWhile_data() {
    QTest::addColumn<int>("opcode");
    QTest::newRow("homing") << 0x9E;
    QTest::newRow("initial encoder alignment") << 0x9D;
  }
  void homingAndAlignmentAnswerWithTheIndexReadingsAfterAWhile() {
    QFETCH(int, opcode);
    SimUnit unit;
    const auto h = ask(unit, {std::uint8_t(opcode)});
    QVERIFY(h);
    QCOMPARE(text({h->payload.begin() + 1, h->payload.end()}), QStringLiteral("38 01 D3 FF"));  // 312, -45
    QVERIFY(h->delayUs > 500'000);
    QVERIFY(h->delayUs < 20'000'000);
    // Time hasn't moved since the command, so the unit is still busy although its reply is already
    // known to the test.
    QVERIFY(unit.busy());
  }

  void faults_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("outcome");  // RxOutcome at the station, -1: nothing sent
    QTest::addColumn<int>("replyFrom");
    QTest::newRow("none") << "" << 4 << int(RxOutcome::Good) << 4;
    QTest::newRow("silent") << "silent" << 4 << -1 << -1;
    QTest::newRow("corrupt LRC") << "corruptLrc" << 4 << int(RxOutcome::BadLrc) << 4;
    // The reply claims address 5 and has an LRC to match. A station that expects address 4 reports
    // this as a bad LRC, the same outcome as a damaged reply.
    QTest::newRow("wrong address") << "wrongAddress" << 4 << int(RxOutcome::BadLrc) << 5;
    QTest::newRow("wrong address wraps at 100") << "wrongAddress" << 99 << int(RxOutcome::BadLrc) << 0;
    QTest::newRow("noise") << "noise" << 4 << int(RxOutcome::Good) << 4;
  }
  void faults() {
    QFETCH(QString, fault);
    QFETCH(int, address);
    QFETCH(int, outcome);
    QFETCH(int, replyFrom);
    SimUnit unit(static_cast<std::uint8_t>(address));
    Faults& f = unit.faults();
    f.silent = fault == QLatin1String("silent");
    f.corruptLrc = fault == QLatin1String("corruptLrc");
    f.wrongAddress = fault == QLatin1String("wrongAddress");
    f.noise = fault == QLatin1String("noise");
    for (int i = 0; i < 20; ++i) {  // noise differs from reply to reply
      const auto h = ask(unit, hex("96 2A"));
      // The command has to take effect before the reply is lost or spoiled, otherwise a fault on
      // the reply path would look like a command that never arrived.
      QCOMPARE(unit.state().setup.commTimeout, std::uint8_t(0x2A));  // obeyed, also when silent
      if (outcome < 0) {
        QVERIFY(!h);
        continue;
      }
      QVERIFY(h);
      QCOMPARE(int(h->outcome), outcome);
      QCOMPARE(h->address, replyFrom);
      const auto ack = std::find(h->wire.begin(), h->wire.end(), ACK);
      // Number of bytes in front of the ACK that opens a reply. Noise puts two to five there, none
      // of them a reserved code, so a receiver can skip them without taking one for part of a
      // frame.
      const auto stray = std::size_t(ack - h->wire.begin());
      if (f.noise) {
        QVERIFY(stray >= 2 && stray <= 5);
        QVERIFY(std::none_of(h->wire.begin(), ack, [](std::uint8_t b) { return isReserved(b); }));
      } else {
        QCOMPARE(stray, std::size_t(0));
      }
    }
  }

  void wrongAddressReplyChecksWithTheOtherUnitsAddress() {
    SimUnit unit(4);
    unit.faults().wrongAddress = true;
    // The same kind of reply that fails in faults() decodes well when address 5 is expected, which
    // shows that the LRC was computed over the wrong address and not damaged.
    const auto h = vt::test::decode(feedAll(unit, commandFrame(4, {0x85})), 5);
    QVERIFY(h);
    QCOMPARE(h->outcome, RxOutcome::Good);
  }

  // The next N replies to one opcode are lost or spoiled; the commands are
  // obeyed all the same and the replies to other opcodes are untouched.
  void repliesLostAndSpoiledByOpcode_data() {
    QTest::addColumn<int>("drop");       // replies to 0x96 dropped
    QTest::addColumn<int>("spoil");      // replies to 0x96 spoiled
    QTest::addColumn<QString>("heard");  // per 0x96 sent: - nothing, L bad LRC, G good
    QTest::newRow("drop one") << 1 << 0 << "- G G";
    QTest::newRow("drop two") << 2 << 0 << "- - G";
    QTest::newRow("spoil one") << 0 << 1 << "L G G";
    QTest::newRow("spoil two") << 0 << 2 << "L L G";
    // When both counts are set, dropping comes first: the spoil count isn't used up by a reply
    // that was never sent.
    QTest::newRow("drop first, then spoil") << 1 << 1 << "- L G";
    QTest::newRow("none") << 0 << 0 << "G G G";
  }
  void repliesLostAndSpoiledByOpcode() {
    QFETCH(int, drop);
    QFETCH(int, spoil);
    QFETCH(QString, heard);
    SimUnit unit(4);
    unit.dropReplies(0x96, drop);
    unit.spoilReplies(0x96, spoil);
    int sent = 0;
    // Adds 1 for a clean reply and 100 for a spoiled one, so one number holds both counts. Dropped
    // replies must not reach this callback at all.
    unit.replySent = [&](const std::vector<std::uint8_t>&, bool clean) { sent += clean ? 1 : 100; };
    QStringList got;
    // Three different timeouts, so that each command leaves its own mark in the state and can be
    // seen to be obeyed even when no reply comes.
    for (std::uint8_t t : {10, 20, 30}) {
      QCOMPARE(text(answer(unit, {0x85})), QStringLiteral("85 00 00 00 00"));  // another opcode: untouched
      const auto h = ask(unit, {0x96, t});
      QCOMPARE(unit.state().setup.commTimeout, t);  // obeyed, answered or not
      got << (!h ? QStringLiteral("-") : h->outcome == RxOutcome::Good ? QStringLiteral("G") : QStringLiteral("L"));
      if (h && h->outcome == RxOutcome::Good) QCOMPARE(h->payload, (std::vector<std::uint8_t>{0x96, t}));
    }
    QCOMPARE(got.join(QLatin1Char(' ')), heard);
    QCOMPARE(unit.repliesToDrop(0x96), 0);
    QCOMPARE(unit.repliesToSpoil(0x96), 0);
    // The 3 stands for the untouched replies to 0x85. For "- L G" the sum is 3 + 1 + 100 = 104.
    QCOMPARE(sent, 3 + int(heard.count(QLatin1Char('G'))) + 100 * int(heard.count(QLatin1Char('L'))));
  }

  void aCountOfZeroEndsALostReply() {
    SimUnit unit;
    unit.dropReplies(0x40, 5);
    QVERIFY(!ask(unit, {0x40, 1}));
    // One of the five has been used up by now. Setting the count to 0 cancels the other four;
    // adding to the count would leave the next reply lost as well.
    unit.dropReplies(0x40, 0);
    QVERIFY(ask(unit, {0x40, 1}));
  }

  void slowAddsToTheReplyDelay() {
    SimUnit unit;
    QCOMPARE(ask(unit, {0x85})->delayUs, SimUnit::kProcessingUs);
    unit.faults().slowMs = 150;
    // The extra time is given in milliseconds and added to the usual processing time in
    // microseconds: 150 becomes 150'000.
    QCOMPARE(ask(unit, {0x85})->delayUs, SimUnit::kProcessingUs + 150'000);
  }
};

QTEST_GUILESS_MAIN(SimUnitTest)
#include "tst_sim_unit.moc"
