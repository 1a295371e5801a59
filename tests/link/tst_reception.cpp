// Taking reply frames out of the input buffer, and the reply dispatch.

#include "Dispatch.h"
#include "LinkFixtures.h"
#include "Reception.h"
#include "TestSupport.h"

#include <QTest>

using namespace vt;
using vt::test::hex;
using vt::test::hexText;
using vt::test::MemorySource;

namespace {

// Outcomes are compared as text so that a failed row prints a name rather than a number.
QString outcomeName(RxOutcome o) {
  switch (o) {
    case RxOutcome::Empty:
      return QStringLiteral("Empty");
    case RxOutcome::NoAck:
      return QStringLiteral("NoAck");
    case RxOutcome::NothingAfterAck:
      return QStringLiteral("NothingAfterAck");
    case RxOutcome::Incomplete:
      return QStringLiteral("Incomplete");
    case RxOutcome::Overrun:
      return QStringLiteral("Overrun");
    case RxOutcome::BadLrc:
      return QStringLiteral("BadLrc");
    case RxOutcome::Good:
      return QStringLiteral("Good");
  }
  // Reached only by a value outside the enumerators above. No row expects "?", so such a value
  // fails its comparison.
  return QStringLiteral("?");
}

// The length must lie between 0 and the size of the buffer, since first() does not allow more than
// the span holds.
QString stored(const RxBuffer& rx, int length) { return hexText(std::span(rx).first(std::size_t(length))); }

// RxBuf with guard bytes on both sides, to see a write past either end.
struct GuardedRxBuffer {
  // Differs from the bytes the long frames are filled with (0x41, 0x03 and 0x1B), so one of those
  // written over a guard shows up.
  static constexpr std::uint8_t kGuard = 0xA5;
  // Members lie in memory in the order they are declared, so the two guards must stay on either
  // side of buf.
  std::array<std::uint8_t, 64> before;
  RxBuffer buf;
  std::array<std::uint8_t, 64> after;
  GuardedRxBuffer() {
    before.fill(kGuard);
    buf.fill(0);
    after.fill(kGuard);
  }
  // True while both guards still hold only the value the constructor gave them.
  bool guardsIntact() const {
    auto intact = [](const auto& g) { return std::all_of(g.begin(), g.end(), [](auto b) { return b == kGuard; }); };
    return intact(before) && intact(after);
  }
};

}  // namespace

// Receive rows cover single events, longFrame the limit of the buffer, splitFrame a frame spread
// over two events, and dispatch what happens to a reply once it has been taken.
class ReceptionTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // One receive event over the bytes waiting in the buffer.
  void receive_data() {
    QTest::addColumn<QString>("waiting");
    QTest::addColumn<int>("unitId");
    QTest::addColumn<QString>("outcome");
    // The address as received and unstuffed, or -1 when the event ended before one was read.
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("stored");  // RxBuf[0 .. length-1]
    QTest::addColumn<QString>("dump");    // empty: no dump
    QTest::addColumn<int>("discards");
    QTest::addColumn<int>("left");  // bytes still waiting afterwards

    // Fills the first four columns and returns the row itself, so that each call goes on with <<
    // for the stored bytes, the dump, the discards and the bytes left, in that order.
    auto row = [](const char* name, const char* waiting, int unitId, const char* outcome, int address) -> QTestData& {
      return QTest::newRow(name) << QString::fromLatin1(waiting) << unitId << QString::fromLatin1(outcome) << address;
    };
    // The LRC is the XOR of address and payload: 01 ^ 9F ^ 05 = 9B. What is stored starts at the
    // opcode and includes LRC and ETX; the dump puts ACK and address back in front.
    row("good frame", "06 01 9F 05 9B 03", 1, "Good", 1) << "9F 05 9B 03"
                                                         << "06 01 9F 05 9B 03 " << 0 << 0;
    // Bytes ahead of the ACK are skipped one by one and do not count as a discard.
    row("noise before the ACK", "FF 03 15 06 01 9F 05 9B 03", 1, "Good", 1) << "9F 05 9B 03"
                                                                            << "06 01 9F 05 9B 03 " << 0 << 0;
    // After an ESC the top bit is taken off, so 1B 82 becomes 02. The LRC covers the unstuffed
    // value: 02 ^ 31 ^ 00 = 33.
    row("address 1B 82 is 2", "06 1B 82 31 00 33 03", 2, "Good", 2) << "31 00 33 03"
                                                                    << "06 02 31 00 33 03 " << 0 << 0;
    row("opcode 44 has no owner but passes", "06 01 44 45 03", 1, "Good", 1) << "44 45 03"
                                                                             << "06 01 44 45 03 " << 0 << 0;
    // 1B 83 is stored as a 03 in the payload; only a 03 that arrives raw ends the frame.
    row("stuffed 83 does not end the frame", "06 01 62 1B 83 60 03", 1, "Good", 1) << "62 03 60 03"
                                                                                   << "06 01 62 03 60 03 " << 0 << 0;
    // The top bit is taken off only behind an ESC: the bare 82 stays, while 1B 9B becomes 1B. The
    // LRC agrees: 01 ^ 82 ^ 1B = 98.
    row("82 without ESC stays 82", "06 01 82 1B 9B 98 03", 1, "Good", 1) << "82 1B 98 03"
                                                                         << "06 01 82 1B 98 03 " << 0 << 0;
    // One event takes one frame. The five bytes of the second must still be waiting, neither read
    // nor discarded.
    row("second frame stays waiting", "06 01 9F 05 9B 03 06 01 44 45 03", 1, "Good", 1)
        << "9F 05 9B 03"
        << "06 01 9F 05 9B 03 " << 0 << 5;
    // An event with nothing waiting is told apart from noise: there is no discard.
    row("empty event", "", 1, "Empty", -1) << ""
                                           << "" << 0 << 0;
    // Without an ACK the whole input is thrown away, in a single discard.
    row("no ACK", "02 01 31 30 03", 1, "NoAck", -1) << ""
                                                    << "" << 1 << 0;
    row("ACK is the last waiting byte", "31 00 06", 1, "NoAck", -1) << ""
                                                                    << "" << 1 << 0;
    // With the ACK last nothing can follow it: nothing after the ACK ends the same way.
    row("nothing after the ACK", "06", 1, "NoAck", -1) << ""
                                                       << "" << 1 << 0;
    // When the bytes run out, the address already read is still reported and dumped, with a stored
    // length of 0.
    row("dry after the address", "06 01", 1, "Incomplete", 1) << ""
                                                              << "06 01 " << 0 << 0;
    row("dry before the ETX", "06 01 9F 05", 1, "Incomplete", 1) << "9F 05"
                                                                 << "06 01 9F 05 " << 0 << 0;
    // An ESC with nothing behind it cannot be resolved, so it is stored as it came.
    row("ESC last waiting, body", "06 01 62 1B", 1, "Incomplete", 1) << "62 1B"
                                                                     << "06 01 62 1B " << 0 << 0;
    // The same in the address place: the ESC itself, 0x1B, is reported as the address.
    row("ESC last waiting, address", "06 1B", 1, "Incomplete", 0x1B) << ""
                                                                     << "06 1B " << 0 << 0;
    row("bad LRC", "06 01 9F 05 9A 03", 1, "BadLrc", 1) << "9F 05 9A 03"
                                                        << "06 01 9F 05 9A 03 " << 0 << 0;
    // The LRC is seeded with our unit's address, not the one received.
    row("reply from another address", "06 05 9F 05 9F 03", 1, "BadLrc", 5) << "9F 05 9F 03"
                                                                           << "06 05 9F 05 9F 03 " << 0 << 0;
    // With the seed 5 the sum is 05 ^ 9F ^ 05 = 9F and fits; with the seed 1 of the row before it
    // would be 9B.
    row("same reply, our address", "06 05 9F 05 9F 03", 5, "Good", 5) << "9F 05 9F 03"
                                                                      << "06 05 9F 05 9F 03 " << 0 << 0;
    // The ETX is stored alone, so there is no LRC byte to match and the frame counts as bad.
    row("no payload", "06 01 03", 1, "BadLrc", 1) << "03"
                                                  << "06 01 03 " << 0 << 0;
    // What the line spoilt before a frame does not cost the frame: a raw ACK
    // starts it over, and an ESC right before a raw delimiter counts for nothing.
    row("remains of a spoilt frame before the ACK", "06 01 9F 06 01 9F 05 9B 03", 1, "Good", 1)
        << "9F 05 9B 03"
        << "06 01 9F 05 9B 03 " << 0 << 0;
    row("ACK where the address should be", "06 06 01 9F 05 9B 03", 1, "Good", 1) << "9F 05 9B 03"
                                                                                 << "06 01 9F 05 9B 03 " << 0 << 0;
    row("ESC before a raw ACK", "06 01 9F 1B 06 01 9F 05 9B 03", 1, "Good", 1) << "9F 05 9B 03"
                                                                               << "06 01 9F 05 9B 03 " << 0 << 0;
    // The ESC is dropped and the ETX still ends the frame. That leaves 05 in the place of the LRC,
    // where 01 ^ 9F = 9E was due, and the next frame stays whole.
    row("ESC before a raw ETX ends the frame", "06 01 9F 05 1B 03 06 01 44 45 03", 1, "BadLrc", 1)
        << "9F 05 03"
        << "06 01 9F 05 03 " << 0 << 5;
  }

  void receive() {
    QFETCH(QString, waiting);
    QFETCH(int, unitId);

    MemorySource src(hex(waiting));
    RxBuffer rx{};
    const RxResult r = receiveFrame(src, std::uint8_t(unitId), rx);

    QTEST(outcomeName(r.outcome), "outcome");
    QTEST(r.address, "address");
    QTEST(stored(rx, r.length), "stored");
    QFETCH(QString, dump);
    // The dump is built from the address and the stored bytes alone, so this also covers the rows
    // with address -1 and length 0, which must give an empty text.
    QCOMPARE(QString::fromStdString(replyDump(r.address, std::span<const std::uint8_t>(rx.data(), std::size_t(r.length)))),
             dump);
    QTEST(src.discards, "discards");
    QTEST(src.BytesWaiting(), "left");
    QVERIFY(!src.overRead);
  }

  // A frame storing more than RxBuf holds before its ETX is dropped without
  // writing past the buffer; the next frame waiting is read as usual.
  void longFrame_data() {
    QTest::addColumn<int>("payloadLength");
    QTest::addColumn<int>("fill");
    QTest::addColumn<QString>("outcome");

    // Payload, LRC and ETX: 1001 bytes fill RxBuf exactly.
    QTest::newRow("exactly full") << 999 << 0x41 << "Good";
    // Stuffing nearly doubles the bytes on the wire, but the limit counts bytes after unstuffing,
    // so this frame still fits.
    QTest::newRow("exactly full, all stuffed") << 999 << 0x03 << "Good";
    // 1000 bytes of payload with LRC and ETX make 1002, one more than the buffer holds.
    QTest::newRow("one byte too long") << 1000 << 0x41 << "Overrun";
    QTest::newRow("far too long, all stuffed") << 3000 << 0x1B << "Overrun";
  }

  void longFrame() {
    QFETCH(int, payloadLength);
    QFETCH(int, fill);

    auto payload = std::vector<std::uint8_t>(std::size_t(payloadLength), std::uint8_t(fill));
    // The first byte becomes an opcode that needs no stuffing; the fill applies from the second
    // byte on.
    payload[0] = 0x62;
    std::vector<std::uint8_t> waiting = encodeReply(1, payload, 1);
    const auto next = hex(QStringLiteral("06 01 9F 05 9B 03"));
    waiting.insert(waiting.end(), next.begin(), next.end());

    MemorySource src(waiting);
    GuardedRxBuffer g;
    const RxResult r = receiveFrame(src, 1, g.buf);
    QTEST(outcomeName(r.outcome), "outcome");
    // An overrun reports a full buffer, not the length of the frame: 1000 + 2 is cut to 1001,
    // while 999 + 2 is exactly 1001.
    QCOMPARE(r.length, std::min(payloadLength + 2, kBufSize));
    QVERIFY(g.guardsIntact());
    // The overlong frame must be read up to its own ETX and no further, which leaves the six bytes
    // of the next one.
    QCOMPARE(src.BytesWaiting(), int(next.size()));

    // Uses the same buffer without clearing it, so the length alone separates the new frame from
    // what the long one left behind.
    const RxResult second = receiveFrame(src, 1, g.buf);
    QCOMPARE(outcomeName(second.outcome), QStringLiteral("Good"));
    QCOMPARE(stored(g.buf, second.length), QStringLiteral("9F 05 9B 03"));
    QVERIFY(!src.overRead);
  }

  // Only part of a frame waiting at the event, the rest arriving after it:
  // neither event takes the frame as good, wherever it is cut.
  void splitFrame() {
    // Address and payload hold values that need stuffing, so some cuts fall between an ESC and the
    // byte it belongs to.
    const std::vector<std::uint8_t> frame = encodeReply(3, hex(QStringLiteral("62 03 1B 41 06")), 3);
    {
      // Shows first that the frame is good in one piece; otherwise the loop below would pass with
      // any broken frame.
      MemorySource whole(frame);
      RxBuffer rx{};
      QCOMPARE(outcomeName(receiveFrame(whole, 3, rx).outcome), QStringLiteral("Good"));
    }
    // Runs from 1 to one less than the size, so that both parts hold at least one byte.
    for (std::size_t cut = 1; cut < frame.size(); ++cut) {
      const auto first = std::span(frame).first(cut);
      MemorySource src({first.begin(), first.end()});
      RxBuffer rx{};
      const RxResult r1 = receiveFrame(src, 3, rx);
      src.arrive(std::span(frame).subspan(cut));
      // The first event has used up its part, ACK included, so the rest has no ACK to start from
      // and cannot become a frame.
      const RxResult r2 = receiveFrame(src, 3, rx);
      const QByteArray where = "cut after " + QByteArray::number(qulonglong(cut)) +
                               " bytes: " + outcomeName(r1.outcome).toLatin1() + ", " +
                               outcomeName(r2.outcome).toLatin1();
      QVERIFY2(r1.outcome != RxOutcome::Good && r2.outcome != RxOutcome::Good, where.constData());
      QVERIFY2(!src.overRead, where.constData());
    }
  }

  // Overlapping ranges show that the first registration wins; the
  // after-reply routines run in order after the owner, also with no owner.
  void dispatch_data() {
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QString>("calls");

    QTest::newRow("first of a range") << 0x31 << "drive gauge indicators";
    QTest::newRow("last of a range") << 0x36 << "drive gauge indicators";
    QTest::newRow("shadowed by an earlier range") << 0x33 << "drive gauge indicators";
    QTest::newRow("single opcode") << 0x81 << "limit gauge indicators";
    QTest::newRow("between ranges") << 0x37 << "gauge indicators";
    QTest::newRow("below every range") << 0x30 << "gauge indicators";
    QTest::newRow("no owner") << 0x44 << "gauge indicators";
  }

  void dispatch() {
    QFETCH(int, opcode);
    QFETCH(QString, calls);

    QStringList log;
    auto owner = [&log](const char* name) {
      // A failed QCOMPARE returns from this inner function only: the name is then not logged, and
      // the comparison of the calls fails as well.
      return [&log, name](const RxBuffer& rx, int length) {
        QCOMPARE(length, 3);
        QCOMPARE(rx[1], std::uint8_t(0x07));
        log << QLatin1String(name);
      };
    };
    DispatchTable table;
    // The order of registration matters: 0x33 lies in this range too, so "shadow" in the next line
    // must never run.
    table.add(0x31, 0x36, owner("drive"));
    table.add(0x33, owner("shadow"));
    table.add(0x40, 0x43, owner("presets"));
    table.add(0x81, owner("limit"));
    table.addAfterReply([&log] { log << QStringLiteral("gauge"); });
    table.addAfterReply([&log] { log << QStringLiteral("indicators"); });

    RxBuffer rx{};
    rx[0] = std::uint8_t(opcode);
    rx[1] = 0x07;
    const bool ran = table.dispatch(rx, 3);
    QCOMPARE(log.join(QLatin1Char(' ')), calls);
    // Three log entries mean an owner and both after-reply routines; without an owner there are
    // two. dispatch() must return whether an owner ran, not whether anything did.
    QCOMPARE(ran, log.size() == 3);
    QCOMPARE(table.hasOwner(std::uint8_t(opcode)), ran);
  }
};

QTEST_GUILESS_MAIN(ReceptionTest)
#include "tst_reception.moc"
