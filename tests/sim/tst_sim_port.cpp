// The in-process port under virtual time: wire time from the baud rate, one
// DataArrived per ETX when it has arrived, and bytes in flight dropped on close.

#include <QTest>

#include "Frame.h"
#include "LinkFixtures.h"
#include "ManualClock.h"
#include "SimPort.h"
#include "SimUnit.h"
#include "TestSupport.h"

using namespace vt;
using namespace vt::sim;
using vt::test::hex;

namespace {

// 02 00 31 00 00 00 00 00 00 00 31 03: the poll to address 0, 12 bytes.
const std::vector<std::uint8_t> kPoll = hex("02 00 31 00 00 00 00 00 00 00 31 03");
// The factory unit's answer: ACK, address, 14 payload bytes, LRC, ETX.
constexpr int kPollReplyBytes = 18;

struct PortRig {
  ManualClock clock;
  SimUnit unit;
  SimPort port{clock, unit};
  std::vector<qint64> arrivals;  // virtual time of each DataArrived
  std::vector<int> waiting;      // BytesWaiting at each DataArrived

  PortRig() {
    QObject::connect(&port, &PortCtl::DataArrived, [this] {
      arrivals.push_back(clock.nowUs());
      waiting.push_back(port.BytesWaiting());
    });
  }
  bool open(qint32 baud = 9600) { return port.OpenPort(PortConfig{QStringLiteral("sim"), baud}) >= 1; }
  void write(const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes) port.WriteByte(b);
  }
  std::vector<std::uint8_t> readAll() {
    std::vector<std::uint8_t> out;
    while (port.BytesWaiting() > 0) out.push_back(std::uint8_t(port.ReadByte()));
    return out;
  }
};

}  // namespace

class SimPortTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void pollReplyArrivesAfterBothWireTimes_data() {
    QTest::addColumn<int>("baud");
    QTest::addColumn<qint64>("byteUs");
    QTest::newRow("9600") << 9600 << qint64(1042);
    QTest::newRow("19200") << 19200 << qint64(521);
    QTest::newRow("57600") << 57600 << qint64(174);
  }
  void pollReplyArrivesAfterBothWireTimes() {
    QFETCH(int, baud);
    QFETCH(qint64, byteUs);
    PortRig r;
    QVERIFY(r.open(baud));
    QCOMPARE(r.port.byteTimeUs(), byteUs);
    r.clock.advanceMs(50);
    r.write(kPoll);
    // The command's ETX is heard after 12 byte times, the unit takes its
    // processing time, then the reply's 18 bytes travel back.
    const qint64 expected = 50'000 + 12 * byteUs + SimUnit::kProcessingUs + kPollReplyBytes * byteUs;
    r.clock.advanceUs(expected - 50'000 - 1);
    QVERIFY(r.arrivals.empty());
    QCOMPARE(r.port.BytesWaiting(), kPollReplyBytes - 1);  // all but the ETX are in
    r.clock.advanceUs(1);
    QCOMPARE(r.arrivals, std::vector<qint64>{expected});
    QCOMPARE(r.waiting, std::vector<int>{kPollReplyBytes});
    const auto reply = r.readAll();
    QCOMPARE(reply.front(), ACK);
    QCOMPARE(reply.back(), ETX);
    r.clock.advanceMs(1000);
    QCOMPARE(r.arrivals.size(), std::size_t(1));
  }

  void bytesWrittenBackToBackQueueOnTheLine() {
    PortRig r;
    QVERIFY(r.open());
    r.write(kPoll);
    r.write(kPoll);
    r.clock.advanceMs(200);
    QCOMPARE(r.unit.framesHeard(0x31), 2);
    QCOMPARE(r.arrivals.size(), std::size_t(2));
    // The second reply is ready before the first has left, so it follows it on the line.
    QCOMPARE(r.arrivals[1] - r.arrivals[0], kPollReplyBytes * r.port.byteTimeUs());
    QCOMPARE(r.waiting, (std::vector<int>{kPollReplyBytes, 2 * kPollReplyBytes}));
  }

  void slowUnitDelaysTheReply() {
    PortRig r;
    QVERIFY(r.open());
    r.unit.faults().slowMs = 150;
    r.write(kPoll);
    r.clock.advanceMs(1000);
    QCOMPARE(r.arrivals, std::vector<qint64>{30 * 1042 + SimUnit::kProcessingUs + 150'000});
  }

  void closingDropsBytesInFlight() {
    PortRig r;
    QVERIFY(r.open());
    r.write(kPoll);
    r.clock.advanceUs(5 * 1042);  // five bytes have reached the unit
    r.port.ClosePort();
    QVERIFY(!r.port.PortIsOpen());
    r.clock.advanceMs(200);
    QVERIFY(r.arrivals.empty());
    QCOMPARE(r.unit.framesHeard(0x31), 0);
    QCOMPARE(r.port.WriteByte(0x02), 0);

    // The unit resynchronises on the next STX.
    QVERIFY(r.open());
    r.write(kPoll);
    r.clock.advanceMs(100);
    QCOMPARE(r.arrivals.size(), std::size_t(1));
    QCOMPARE(r.unit.framesHeard(0x31), 1);
  }

  void closingDropsARepliesRest() {
    PortRig r;
    QVERIFY(r.open());
    r.write(kPoll);
    r.clock.advanceUs(12 * 1042 + SimUnit::kProcessingUs + 5 * 1042);
    QCOMPARE(r.port.BytesWaiting(), 5);
    r.port.ClosePort();
    QCOMPARE(r.port.BytesWaiting(), 0);
    r.clock.advanceMs(100);
    QVERIFY(r.arrivals.empty());
  }

  void receiveHandlerMayCloseThePort() {
    PortRig r;
    QVERIFY(r.open());
    QObject::connect(&r.port, &PortCtl::DataArrived, [&] { r.port.ClosePort(); });
    r.write(kPoll);
    r.write(kPoll);
    r.clock.advanceMs(200);
    QCOMPARE(r.arrivals.size(), std::size_t(1));
  }

  void receiveHandlerMayWriteTheNextCommand() {
    PortRig r;
    QVERIFY(r.open());
    QObject::connect(&r.port, &PortCtl::DataArrived, [&] {
      r.port.DiscardInput();
      if (r.arrivals.size() < 3) r.write(kPoll);
    });
    r.write(kPoll);
    r.clock.advanceMs(500);
    QCOMPARE(r.arrivals.size(), std::size_t(3));
    const qint64 exchange = 30 * 1042 + SimUnit::kProcessingUs;
    QCOMPARE(r.arrivals, (std::vector<qint64>{exchange, 2 * exchange, 3 * exchange}));
  }

  void oneEventPerEtxAlsoWithNoise() {
    PortRig r;
    QVERIFY(r.open());
    r.unit.faults().noise = true;
    for (int i = 0; i < 10; ++i) r.write(kPoll);
    r.clock.advanceMs(1000);
    QCOMPARE(r.arrivals.size(), std::size_t(10));
  }

  void unavailablePortCannotBeOpened() {
    PortRig r;
    r.port.setAvailable(false);
    QCOMPARE(r.port.OpenPort(PortConfig{QStringLiteral("sim"), 9600}), 0);
    QVERIFY(!r.port.PortIsOpen());
    QVERIFY(!r.port.errorText().isEmpty());
    r.write(kPoll);
    r.clock.advanceMs(200);
    QCOMPARE(r.unit.framesHeard(0x31), 0);
    r.port.setAvailable(true);
    QVERIFY(r.open());
  }
};

QTEST_GUILESS_MAIN(SimPortTest)
#include "tst_sim_port.moc"
