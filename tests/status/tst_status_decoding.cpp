// The pure pieces of the live status: the 0x31-0x36 reply taken apart, the
// camera reply texts, and every status bit to its lamp colour.

#include "Lamps.h"
#include "StatusReply.h"
#include "TestSupport.h"

#include <QTest>

using namespace vt;

namespace {

// Takes ints so that callers can write plain literals and masks without a cast each. Only the low
// eight bits of each value are kept.
std::vector<std::uint8_t> bytes(std::initializer_list<int> l) {
  std::vector<std::uint8_t> v;
  for (int b : l) v.push_back(std::uint8_t(b));
  return v;
}

// A poll reply at angles raw pan / tilt with the given unit status, lenses 1-4 and camera bytes after the counts.
std::vector<std::uint8_t> reply(int opcode, int pan, int tilt, int unitStatus, std::vector<std::uint8_t> tail = {}) {
  // Fixed layout: opcode at index 0, pan at 1-2 and tilt at 3-4 with the low byte first, pan and
  // tilt status at 5-6, unit status at 7, lenses at 8-11. A negative angle goes out in two's
  // complement: -100 becomes 0x9C 0xFF.
  std::vector<std::uint8_t> r = bytes(
      {opcode, pan & 0xFF, (pan >> 8) & 0xFF, tilt & 0xFF, (tilt >> 8) & 0xFF, 0x11, 0x22, unitStatus, 1, 2, 3, 4});
  // The tail starts at index 12, where the camera counts are expected. Left empty, the reply ends
  // after the last lens.
  r.insert(r.end(), tail.begin(), tail.end());
  return r;
}

}  // namespace

// The functions under test take bytes and return values, so the slots share no state and can run
// in any order. Each _data slot fills the table for the slot of the same name, which QTest then
// runs once per row.
class StatusDecodingTest : public QObject {
  Q_OBJECT
 private slots:
  // QTest calls this before each data row as well as before each plain test.
  void init() { vt::test::failOnAnyWarning(); }

  // Angles are signed 16-bit tenths of a degree, so 0xFFFF is -1 and reads as -0.1. The rows at
  // 0x8000 and 0x7FFF pin both ends of the range, where a wrong sign extension would show.
  void angles_data() {
    QTest::addColumn<int>("raw");
    QTest::addColumn<float>("degrees");
    QTest::newRow("0xFFFF") << 0xFFFF << -0.1f;
    QTest::newRow("0x8000, the most negative") << 0x8000 << -3276.8f;
    QTest::newRow("0x7FFF, the largest") << 0x7FFF << 3276.7f;
    QTest::newRow("900 tenths") << 900 << 90.0f;
    QTest::newRow("0") << 0 << 0.0f;
  }
  void angles() {
    QFETCH(int, raw);
    QFETCH(float, degrees);
    // Bit 5 of the unit status (0x20) marks a destination report. It must change only that flag,
    // never how the angles are read.
    for (int unitStatus : {0x00, 0x20}) {
      const StatusReply r = decodeStatusReply(reply(0x33, raw, raw, unitStatus));
      QVERIFY(r.angles);
      QCOMPARE((*r.angles)[0], degrees);
      QCOMPARE((*r.angles)[1], degrees);
      QCOMPARE(r.destinationReport, unitStatus == 0x20);
    }
  }

  // The reply is cut at each interesting length. Unit status sits at index 7, so 8 bytes are the
  // least that yield angles: with 7, the angle bytes are there but are withheld.
  void fieldsAndShortReplies_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");  // pan tilt unit lens1-4 angles ('-' absent)
    QTest::newRow("whole") << 12 << "11 22 00 1 2 3 4 yes";
    QTest::newRow("without the last lens") << 11 << "11 22 00 1 2 3 - yes";
    QTest::newRow("status bytes only") << 8 << "11 22 00 - - - - yes";
    QTest::newRow("no unit status: the kind of report is unknown") << 7 << "11 22 - - - - - no";
    QTest::newRow("angles only") << 5 << "- - - - - - - no";
    QTest::newRow("opcode only") << 1 << "- - - - - - - no";
    QTest::newRow("nothing") << 0 << "- - - - - - - no";
  }
  void fieldsAndShortReplies() {
    QFETCH(int, length);
    QFETCH(QString, expected);
    const auto full = reply(0x34, 100, -100, 0x00);
    // The span is a view into full, which therefore has to be a named local that outlives the
    // call. The length column must not exceed the 12 bytes built above.
    const StatusReply r = decodeStatusReply(std::span(full).first(std::size_t(length)));
    // An absent field prints as '-', while a present zero prints as "00", so a decoder that filled
    // in zeros for missing bytes would fail.
    const auto field = [](const std::optional<std::uint8_t>& b, int base) {
      return b ? QString::number(*b, base).rightJustified(base == 16 ? 2 : 1, QLatin1Char('0')) : QStringLiteral("-");
    };
    QStringList got{field(r.panStatus, 16), field(r.tiltStatus, 16), field(r.unitStatus, 16)};
    for (const auto& l : r.lens) got << field(l, 10);
    got << (r.angles ? QStringLiteral("yes") : QStringLiteral("no"));
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
  }

  // The tail holds the two counts, then camera 1's bytes, then camera 2's. A '-' means the
  // optional is empty.
  void cameraBytes_data() {
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QString>("tail");  // counts and bytes, hex
    QTest::addColumn<QString>("camera1");
    QTest::addColumn<QString>("camera2");
    QTest::newRow("counts 0 and 3") << 0x31 << "00 03 41 42 43"
                                    << "-"
                                    << "41 42 43";
    QTest::newRow("both") << 0x31 << "01 02 0A FF 00"
                          << "0A"
                          << "FF 00";
    QTest::newRow("counts 0 and 0") << 0x31 << "00 00"
                                    << "-"
                                    << "-";
    // Camera 1 claims 5 bytes but 2 remain: it gets those 2, and nothing is left for camera 2.
    QTest::newRow("camera 1 runs past the reply") << 0x31 << "05 02 41 42"
                                                  << "41 42"
                                                  << "-";
    QTest::newRow("camera 2 runs past the reply") << 0x31 << "01 09 41 42 43"
                                                  << "41"
                                                  << "42 43";
    // A count with no bytes behind it gives an absent reply, not an empty one.
    QTest::newRow("counted bytes missing") << 0x31 << "03 00"
                                           << "-"
                                           << "-";
    QTest::newRow("counts missing") << 0x31 << "02"
                                    << "-"
                                    << "-";
    QTest::newRow("a move reply carries no camera bytes") << 0x33 << "01 00 41"
                                                          << "-"
                                                          << "-";
  }
  void cameraBytes() {
    QFETCH(int, opcode);
    QFETCH(QString, tail);
    QFETCH(QString, camera1);
    QFETCH(QString, camera2);
    const QByteArray t = QByteArray::fromHex(tail.toLatin1());
    const StatusReply r = decodeStatusReply(reply(opcode, 0, 0, 0, {t.begin(), t.end()}));
    // A present but empty vector would print as an empty text and not match '-', so the two cases
    // stay distinct.
    const auto text = [](const std::optional<std::vector<std::uint8_t>>& b) {
      if (!b) return QStringLiteral("-");
      return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(b->data()), qsizetype(b->size())).toHex(' '))
          .toUpper();
    };
    QCOMPARE(text(r.camera[0]), camera1);
    QCOMPARE(text(r.camera[1]), camera2);
  }

  // The flag selects hex (true) or text (false). The 0x00 in the middle checks that hex output
  // does not stop at a zero byte.
  void cameraTexts() {
    const auto b = bytes({0x0A, 0x41, 0x00, 0xFF});
    QCOMPARE(cameraReplyText(b, true), QStringLiteral("0A 41 00 FF"));
    QCOMPARE(cameraReplyText(bytes({0x48, 0x69}), false), QStringLiteral("Hi"));
    QCOMPARE(cameraReplyText(bytes({0xE9}), false), QString(QChar(0xE9)));
    // In the code page the transmit box sends in: 0x80 is the euro sign, 0x93 and 0x94 the curly quotes.
    QCOMPARE(cameraReplyText(bytes({0x80, 0x93, 0x94}), false), QStringLiteral("\u20ac\u201c\u201d"));
  }

  // Every status bit to the lamp it lights and its colour; the other lamps stay off.
  void lamps_data() {
    QTest::addColumn<int>("statusByte");  // 0 pan, 1 tilt, 2 unit
    QTest::addColumn<int>("bit");
    QTest::addColumn<int>("lamp");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("stop");
    // Enums travel as int because the columns are declared as int; lamps() casts them back.
    const auto row = [](const char* name, int byte, int bit, Lamp l, LampColour c, bool stop) {
      QTest::newRow(name) << byte << bit << int(l) << int(c) << stop;
    };
    row("pan resolver fault", 0, 0, Lamp::PRFLed, LampColour::Red, true);
    row("pan direction fault", 0, 2, Lamp::PDELed, LampColour::Red, true);
    row("pan timeout", 0, 3, Lamp::PTOLed, LampColour::Red, true);
    row("CCW hard limit", 0, 4, Lamp::CCWLed, LampColour::Red, true);
    row("CW hard limit", 0, 5, Lamp::CWLed, LampColour::Red, true);
    row("CCW soft limit", 0, 6, Lamp::CCWLed, LampColour::Yellow, true);
    row("CW soft limit", 0, 7, Lamp::CWLed, LampColour::Yellow, true);
    row("tilt resolver fault", 1, 0, Lamp::TRFLed, LampColour::Red, true);
    row("tilt direction fault", 1, 2, Lamp::TDELed, LampColour::Red, true);
    row("tilt timeout", 1, 3, Lamp::TTOLed, LampColour::Red, true);
    row("down hard limit", 1, 4, Lamp::DownLed, LampColour::Red, true);
    row("up hard limit", 1, 5, Lamp::UpLed, LampColour::Red, true);
    row("down soft limit", 1, 6, Lamp::DownLed, LampColour::Yellow, true);
    row("up soft limit", 1, 7, Lamp::UpLed, LampColour::Yellow, true);
    row("moving down", 2, 0, Lamp::DownLed, LampColour::Green, false);
    row("moving up", 2, 1, Lamp::UpLed, LampColour::Green, false);
    row("moving CCW", 2, 2, Lamp::CCWLed, LampColour::Green, false);
    row("moving CW", 2, 3, Lamp::CWLed, LampColour::Green, false);
    row("override active", 2, 4, Lamp::SLOverLed, LampColour::Red, false);
    row("destination report", 2, 5, Lamp::DesLed, LampColour::Yellow, false);
    row("executing", 2, 6, Lamp::ExecLed, LampColour::Green, false);
  }
  void lamps() {
    QFETCH(int, statusByte);
    QFETCH(int, bit);
    QFETCH(int, lamp);
    QFETCH(int, colour);
    QFETCH(bool, stop);
    std::uint8_t b[3] = {0, 0, 0};
    // Exactly one bit is set in one of the three bytes: CW hard limit gives b[0] = 0x20 and the
    // others 0.
    b[statusByte] = std::uint8_t(1 << bit);
    const LampColours lit = lampColours(b[0], b[1], b[2]);
    const LampColours off = offLamps();
    // Checking all lamps, not just the expected one, also catches a bit that lights a second lamp.
    for (int i = 0; i < kLampCount; ++i) {
      const LampColour want = i == lamp ? LampColour(colour) : off[std::size_t(i)];
      QVERIFY2(lit[std::size_t(i)] == want, lampName(Lamp(i)));
    }
    QCOMPARE(isStopCondition(lit), stop);
  }

  void lampsOffAndPrecedence() {
    const LampColours off = offLamps();
    QCOMPARE(off[std::size_t(Lamp::CWLed)], LampColour::LightGrey);
    QCOMPARE(off[std::size_t(Lamp::PTOLed)], LampColour::LightGrey);
    QCOMPARE(off[std::size_t(Lamp::DesLed)], LampColour::LightGrey);
    QCOMPARE(off[std::size_t(Lamp::ExecLed)], LampColour::LightGrey);
    QCOMPARE(off[std::size_t(Lamp::SLOverLed)], LampColour::LightGrey);
    QVERIFY(!isStopCondition(off));
    // Hard over soft over moving.
    QCOMPARE(lampColours(0xA0, 0, 0x08)[std::size_t(Lamp::CWLed)], LampColour::Red);
    // Without the hard limit bit 5, soft limit bit 7 still outranks the moving CW bit 3 of the
    // unit status.
    QCOMPARE(lampColours(0x80, 0, 0x08)[std::size_t(Lamp::CWLed)], LampColour::Yellow);
    // Bit 1 of the axis bytes is not used.
    QCOMPARE(lampColours(0x02, 0x02, 0), off);
  }

  // The status bar's line names every lit fault lamp, and only fault lamps.
  void faultLine() {
    QCOMPARE(litFaultText(offLamps()), QString());
    QCOMPARE(litFaultText(lampColours(0xB0, 0, 0x7F)), QString());  // limits, motion, override: no fault
    QCOMPARE(litFaultText(lampColours(0x08, 0x01, 0)), QStringLiteral("Fault: Pan Timeout, Tilt Res Fault"));
    // 0x05 sets bits 0 and 2, 0x0D bits 0, 2 and 3. The names come in a fixed order, pan before
    // tilt and timeout, direction, resolver within an axis, which is not ascending bit order.
    QCOMPARE(litFaultText(lampColours(0x05, 0x0D, 0)),
             QStringLiteral("Fault: Pan Dir Fault, Pan Res Fault, Tilt Timeout, Tilt Dir Fault, Tilt Res Fault"));
  }
};

// The guiless main creates no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(StatusDecodingTest)
#include "tst_status_decoding.moc"
