// The analyzer's decoded text: the name and fields of each opcode, each way,
// with the edge values of its layout; frames taken apart from their wire
// bytes, stuffed bytes included; and the opcode table's own consistency.

#include "Frame.h"
#include "FrameRow.h"
#include "Opcodes.h"
#include "TestSupport.h"
#include "WireDecode.h"

#include <QTest>

#include <vector>

using namespace vt;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The size is passed along, so zero bytes inside a frame do not cut the array short as they would
// a C string. The bytes are copied, so a temporary vector may be handed in.
QByteArray wireOf(const std::vector<std::uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// A command as the link writes it: address, payload and LRC, stuffed.
QByteArray commandWire(std::uint8_t address, Bytes payload) {
  // The LRC is worked out before push_back changes the vector, so it covers the payload without
  // itself. The payload comes in by value, and the caller's bytes stay as they were.
  payload.push_back(Calc_LRC(address, payload));
  return wireOf(encodeCommand(address, payload, DumpStyle::OneShot).wire);
}

}  // namespace

// Lets Bytes serve as a column of test data. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Bytes)

class OpcodeTextTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs init() before each test function and again before each data row, so a row does
  // not depend on what an earlier one left set.
  void init() { vt::test::failOnAnyWarning(); }

  void decodedText_data() {
    // True is a command to the unit, false a reply from it. The direction picks the name: 0x40 is
    // "Read preset" when sent and "Preset entry" when received.
    QTest::addColumn<bool>("tx");
    // Starts with the opcode and holds neither address nor LRC. The rows must give their values in
    // the order of these columns.
    QTest::addColumn<Bytes>("payload");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fields");

    // Polls: control flags and jog bytes (speed in bits 1-7, bit 0 the positive way).
    QTest::newRow("poll, stop and fault reset, pan +12")
        << true << Bytes{0x31, 0x03, 0x19, 0x00, 0, 0, 0, 0} << "Poll"
        << "fault reset, stop · pan +12 tilt 0 · zoom1 0 focus1 0 zoom2 0 focus2 0";
    // 0xFF is speed 127 with bit 0 set, so +127; 0xFE is the same speed with bit 0 clear, so -127.
    // 0x01 has speed 0 and shows as a plain 0, while 0x80 is speed 64 the negative way. The flags
    // 0x14 are override (0x04) and low speed (0x10).
    QTest::newRow("poll, low speed, every jog at its ends")
        << true << Bytes{0x31, 0x14, 0xFF, 0xFE, 0x01, 0x02, 0x03, 0x80} << "Poll"
        << "override, low speed · pan +127 tilt -127 · zoom1 0 focus1 -1 zoom2 +1 focus2 -64";
    // Poll replies: angles, status, lens and the camera bytes.
    QTest::newRow("poll reply, moving CW at the CW soft limit")
        << false << Bytes{0x31, 0x7B, 0x00, 0xD3, 0xFF, 0x80, 0x00, 0x08, 0, 0, 0, 0, 0, 0} << "Poll reply"
        << "pan 12.30 tilt -4.50 · moving CW · soft limit CW · zoom1 0 focus1 0 zoom2 0 focus2 0 · cam 0/0 bytes";
    // Angles are signed 16-bit tenths, low byte first: 00 80 is -32768, shown as -3276.80, and FF
    // FF is -1, shown as -0.10. The counts 2 and 1 split the three trailing bytes between the
    // cameras at the bar.
    QTest::newRow("poll reply, 0x8000 and 0xFFFF, a camera answer")
        << false << Bytes{0x31, 0x00, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0x00, 1, 2, 3, 255, 2, 1, 0x41, 0x42, 0x0D}
        << "Poll reply"
        << "pan -3276.80 tilt -0.10 · zoom1 1 focus1 2 zoom2 3 focus2 255 · cam 2/1 bytes 41 42 | 0D";
    // The counts promise three bytes and one follows: the text keeps the count, shows the byte it
    // has and marks it "short".
    QTest::newRow("poll reply, camera counts beyond the frame")
        << false << Bytes{0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0x41} << "Poll reply"
        << "pan 0.00 tilt 0.00 · zoom1 0 focus1 0 zoom2 0 focus2 0 · cam 3/0 bytes, short: 41";
    // In a move reply the same angle bytes are a destination: 84 03 is 900 tenths, 90.00. Several
    // status bits are set at once, and the text has to list them grouped as state, pan and tilt.
    QTest::newRow("move reply, destination report, faults and hard limits")
        << false << Bytes{0x33, 0xFF, 0x7F, 0x84, 0x03, 0x3D, 0x11, 0xE0, 0, 0, 0, 0} << "Move reply"
        << "dest pan 3276.70 tilt 90.00 · executing, continuous · pan resolver fault, pan direction fault, pan "
           "timeout, hard limit CCW, hard limit CW · tilt resolver fault, hard limit down · zoom1 0 focus1 0 zoom2 0 "
           "focus2 0";
    // Too short for its layout, so the bytes after the opcode are shown in hex instead of fields.
    QTest::newRow("move reply cut short") << false << Bytes{0x32, 0x10} << "Move reply"
                                          << "short frame: 10";
    // Moves and presets.
    QTest::newRow("move to absolute") << true << Bytes{0x33, 0x85, 0xFF, 0x0F, 0x27} << "Move to absolute"
                                      << "pan -12.30 tilt 999.90";
    // A command that is only an opcode has an empty field text; it must not be taken for a short
    // frame.
    QTest::newRow("move home") << true << Bytes{0x36} << "Move to home"
                               << "";
    QTest::newRow("read preset") << true << Bytes{0x40, 31} << "Read preset"
                                 << "preset 31";
    // CE FF is -50 tenths and E7 FF is -25, giving -5.00 and -2.50.
    QTest::newRow("store preset") << true << Bytes{0x41, 5, 0xCE, 0xFF, 0xE7, 0xFF} << "Store preset"
                                  << "preset 5: pan -5.00 tilt -2.50";
    QTest::newRow("preset entry") << false << Bytes{0x40, 5, 0xCE, 0xFF, 0xE7, 0xFF, 5, 0, 0, 0} << "Preset entry"
                                  << "preset 5: pan -5.00 tilt -2.50 zoom1 5 focus1 0 zoom2 0 focus2 0";
    // Tours.
    QTest::newRow("append tour entry, camera 2, blank") << true << Bytes{0x52, 0, 0x87, 0x8F} << "Append tour entry"
                                                        << "tour 0: preset 7 cam2 dwell 15 s blank";
    QTest::newRow("tour entry, none") << false << Bytes{0x51, 1, 255, 0, 0} << "Tour entry"
                                      << "tour 1: no entry";
    // 255 is a special value whose meaning depends on the opcode: no entry for 0x51, corrupt for
    // 0x56 and an empty tour for 0x37.
    QTest::newRow("tour count, corrupt") << false << Bytes{0x56, 2, 255} << "Tour count"
                                         << "tour 2: corrupt";
    QTest::newRow("tour started, empty") << false << Bytes{0x37, 255} << "Tour started"
                                         << "empty tour";
    // Gets and sets of one opcode.
    QTest::newRow("get soft limit") << true << Bytes{0x81, 0x82} << "Get soft limit"
                                    << "limit up";
    // Get and set share opcode 0x81 and differ in the top bit of the next byte: 0x82 asks for
    // limit 2, up, and 0x01 sets limit 1, CCW.
    QTest::newRow("set soft limit") << true << Bytes{0x81, 0x01} << "Set soft limit"
                                    << "limit CCW";
    QTest::newRow("soft limit reply") << false << Bytes{0x81, 3, 0xD4, 0xFE} << "Soft limit"
                                      << "limit down -30.00";
    QTest::newRow("get camera ports") << true << Bytes{0x60, 0x80, 0x00} << "Get camera ports"
                                      << "get";
    // The top bit is a get mark only in commands. 0xE5 has it set too, yet in a reply it is read
    // as port settings.
    QTest::newRow("camera ports reply") << false << Bytes{0x60, 0xE5, 0x07} << "Camera ports"
                                        << "cam1 38.4 422 · cam2 115.2 232";
    QTest::newRow("camera timeouts out of range") << false << Bytes{0x65, 0, 101} << "Camera timeouts"
                                                  << "cam1 0 (out of range) cam2 101 (out of range)";
    // 0x83 is camera 2 in the top bit and a count of 3 below it, which agrees with the three bytes
    // that follow.
    QTest::newRow("camera transmit, camera 2") << true << Bytes{0x62, 0x83, 0x0A, 0x1B, 0xFF} << "Camera transmit"
                                               << "cam2 3 bytes 0A 1B FF";
    QTest::newRow("video/power, store") << true << Bytes{0x63, 0x46} << "Set video/power"
                                        << "video cam2 · power cam1 on cam2 off · store as power-up state";
    QTest::newRow("aux outputs") << false << Bytes{0x66, 0x05} << "Aux outputs"
                                 << "cam1 aux1, cam2 aux1 on";
    // Three bytes for each camera: the configuration stays in hex, the two minimums are unsigned
    // decimals, so 0xFF is 255.
    QTest::newRow("lens config") << false << Bytes{0x61, 0xFF, 0x00, 0xFF, 0x81, 0x0A, 0x0B} << "Lens config"
                                 << "cam1 cfg FF zoom min 0 focus min 255 · cam2 cfg 81 zoom min 10 focus min 11";
    // Setup and factory.
    QTest::newRow("offsets reply") << false << Bytes{0x85, 0x38, 0xFF, 0x00, 0x80} << "Angle offsets"
                                   << "offset pan -20.00 tilt -3276.80";
    // The start values drop their top bit, so 0x85 reads as 5 and 0xFF as 127.
    QTest::newRow("motion profile") << false << Bytes{0x92, 0x85, 1, 2, 3, 0xFF, 4, 5, 6} << "Motion profile"
                                    << "pan start 5 accel 1 ramp 2 stop 3 · tilt start 127 accel 4 ramp 5 stop 6";
    // On the wire the day comes first, then the month and a two-digit year; the text turns them
    // round and adds 2000 to the year.
    QTest::newRow("firmware") << false << Bytes{0x9A, 2, 7, 21, 12, 26} << "Firmware revision"
                              << "revision 2.7 of 2026-12-21";
    // Signed like an angle but a plain count, not tenths: 00 80 stays -32768.
    QTest::newRow("centre, 0x8000") << false << Bytes{0x90, 0x00, 0x80, 0xFF, 0xFF} << "Centre position"
                                    << "centre pan -32768 tilt -1";
    // Step rates are unsigned, so the bit patterns that were negative for the centre position are
    // 65535 and 32768 here. The 00 after the opcode is not part of a rate; the reply in the next
    // row has no such byte.
    QTest::newRow("pan step rates, 0xFFFF") << true << Bytes{0xA1, 0x00, 0xFF, 0xFF, 0x00, 0x80} << "Set pan step rates"
                                            << "min 65535 max 32768";
    QTest::newRow("tilt step rates reply") << false << Bytes{0xA2, 0x10, 0x00, 0xFF, 0xFF} << "Tilt step rates"
                                           << "min 16 max 65535";
    // After the flags come five unsigned words, low byte first, so the final 00 01 is 256. Pan has
    // an offset and tilt has none.
    QTest::newRow("encoder setup") << false << Bytes{0xA3, 0x05, 1, 0, 2, 0, 3, 0, 0xFF, 0xFF, 0, 1} << "Encoder setup"
                                   << "pan encoder, continuous · pan up 1 down 2 offset 3 · tilt up 65535 down 256";
    QTest::newRow("get unit ID") << true << Bytes{0x9F, 0x80} << "Get unit ID"
                                 << "get";
    QTest::newRow("unit ID reply") << false << Bytes{0x9F, 27} << "Unit ID"
                                   << "ID 27";
    QTest::newRow("index readings") << false << Bytes{0x9E, 0x01, 0x00, 0xFF, 0x7F} << "Index readings"
                                    << "index pan 1 tilt 32767";
    QTest::newRow("max step rates") << false << Bytes{0x98, 200, 150} << "Max step rates"
                                    << "pan max 200 tilt max 150";
    // Outside the table.
    QTest::newRow("unknown opcode") << true << Bytes{0x44, 0x01, 0xAB} << "Unknown"
                                    << "01 AB";
  }

  void decodedText() {
    QFETCH(bool, tx);
    QFETCH(Bytes, payload);
    // QTEST takes the expected value from the named column of the current row. If the name
    // differs, the function ends here and the fields are not compared.
    QTEST(frameName(tx, payload), "name");
    QTEST(frameFields(tx, payload), "fields");
  }

  // Every reader of the table takes payloads of every length up to its layout and beyond without
  // reading past them: a spoilt frame shows what it has.
  void everyReaderTakesEveryLength() {
    for (const OpcodeInfo& info : opcodeTable()) {
      // Lengths start at 1 because p[0] must exist to hold the opcode.
      for (std::size_t n = 1; n <= 40; ++n) {
        // 0xFF sets every flag and makes any count byte claim as much as it can, which tempts a
        // reader furthest past the end. The vector holds exactly n bytes, so such a read would
        // fall outside it.
        Bytes p(n, 0xFF);
        p[0] = info.opcode;
        QVERIFY(!frameName(true, p).isEmpty());
        QVERIFY(!frameName(false, p).isEmpty());
        // The text is not compared, as it differs with opcode and length; what matters is that the
        // call copes with the length.
        frameFields(true, p);
        frameFields(false, p);
      }
    }
  }

  void tableIsSortedAndNamed() {
    int previous = -1;
    for (const OpcodeInfo& info : opcodeTable()) {
      // Strictly greater, so a duplicate opcode fails as well as one out of order. Starting from
      // -1 lets the first entry have any value.
      QVERIFY2(info.opcode > previous, qPrintable(QString::number(info.opcode, 16)));
      previous = info.opcode;
      QVERIFY(info.name && *info.name && info.replyName && *info.replyName);
      // Compares addresses: the lookup must give the table's own entry, not an equal copy. That is
      // why the loop takes info by reference.
      QCOMPARE(findOpcode(info.opcode), &info);
      // An opcode has a name for its get form exactly when it has a mark to tell a get by; one
      // without the other fails.
      QCOMPARE(info.getName != nullptr, info.getMark != GetMark::None);
    }
    QVERIFY(!findOpcode(0x00));
    QVERIFY(!findOpcode(0xFF));
  }

  // Frames taken apart from the bytes a log keeps: stuffed addresses and payload bytes unstuffed,
  // the reply's LRC checked against the unit's address.
  void framesFromWire() {
    // Address 2 and payload bytes 0x03 and 0x1B travel stuffed.
    const QByteArray cmd = commandWire(2, {0x41, 0x03, 0x1B, 0x00, 0x06, 0x00});
    // Makes sure there is stuffing in the frame, or the unstuffing below would prove nothing.
    QVERIFY(cmd.contains(char(ESC)));
    const FrameEvent c = frameFromWire(true, cmd, -1);
    QCOMPARE(c.address, 2);
    QCOMPARE(c.opcode, 0x41);
    QCOMPARE(c.payload, (Bytes{0x41, 0x03, 0x1B, 0x00, 0x06, 0x00}));
    // 1B 00 is 27 tenths, so an ESC value inside the payload comes out as the angle 2.70.
    QCOMPARE(columnText(c, ColFields), QStringLiteral("preset 3: pan 2.70 tilt 0.60"));

    const Bytes payload{0x9F, 0x03};
    const FrameEvent good = frameFromWire(false, wireOf(encodeReply(6, payload, 6)), 6);
    QCOMPARE(good.outcome, FrameOutcome::Good);
    QCOMPARE(good.address, 6);
    QCOMPARE(good.payload, payload);
    // The first argument is the address in the frame, the last the one that seeds the LRC. For 9F
    // 03 the seed 6 gives 9A and 7 gives 9B, so the address matches and the LRC does not.
    QCOMPARE(frameFromWire(false, wireOf(encodeReply(6, payload, 7)), 6).outcome, FrameOutcome::BadLrc);
    // Sound in itself, from another unit.
    QCOMPARE(frameFromWire(false, wireOf(encodeReply(7, payload, 7)), 6).outcome, FrameOutcome::WrongAddress);
    // The answer to a broadcast: whoever answers.
    QCOMPARE(frameFromWire(false, wireOf(encodeReply(7, payload, 7)), -1).outcome, FrameOutcome::Good);
    // Nothing here starts a reply, so there is no opcode and no name, and the fields column falls
    // back to the raw bytes.
    const FrameEvent noise = frameFromWire(false, QByteArray("\x41\x42\x03", 3), 6);
    QCOMPARE(noise.outcome, FrameOutcome::Noise);
    QCOMPARE(noise.opcode, -1);
    QCOMPARE(columnText(noise, ColFields), QStringLiteral("41 42 03"));
    QCOMPARE(columnText(noise, ColName), QString());
    // A command line longer than any frame (a log's made-up line): the payload
    // stops at the receive buffer, the wire keeps every byte.
    const QByteArray longCmd = QByteArray(1, char(STX)) + QByteArray(1500, 'A') + QByteArray(1, char(ETX));
    const FrameEvent overlong = frameFromWire(true, longCmd, -1);
    QCOMPARE(int(overlong.payload.size()), kBufSize);
    QCOMPARE(overlong.wire, longCmd);
  }

  void columns() {
    FrameEvent e = frameFromWire(false, wireOf(encodeReply(1, Bytes{0x9F, 1}, 1)), 1);
    // Times are set by hand to make the text predictable: 1234567 µs is shown as 1234.6 ms and
    // 23400 µs as 23.4.
    e.timeUs = 1234567;
    e.latencyUs = 23400;
    const QStringList row = frameRow(e);
    QCOMPARE(row, (QStringList{"1234.6", "RX", "1", "9F", "Unit ID", "ID 1", "good", "23.4"}));
    // The line does not keep the order of the row: the fields move to the end, behind the latency,
    // and the time is padded on the left to ten characters.
    const QString line = rowLine(row);
    QVERIFY(line.endsWith(QStringLiteral("23.4  ID 1")));
    QVERIFY(line.startsWith(QStringLiteral("    1234.6  RX ")));
  }
};

// Runs without a GUI application, so no display is needed. The .moc file has to be included after
// it because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(OpcodeTextTest)
#include "tst_opcode_text.moc"
