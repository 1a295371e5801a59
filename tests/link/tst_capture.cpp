// The protocol analyzer's capture of one chosen opcode.

#include "Capture.h"
#include "Frame.h"
#include "LinkFixtures.h"
#include "TestSupport.h"
#include "WireDecode.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace vt;
using vt::test::hex;

namespace {

// The dump of a poll with all flags and jog bytes 0.
QString pollDump(std::uint8_t address) {
  // The LRC has to be in the payload before it is encoded, and it is seeded with the address: for
  // unit 1 the XOR of 01, 31 and seven zeros gives 30, so the dump ends in "30 03".
  std::vector<std::uint8_t> p = hex(QStringLiteral("31 00 00 00 00 00 00 00"));
  p.push_back(Calc_LRC(address, p));
  return QString::fromStdString(encodeCommand(address, p, DumpStyle::Poll).dump);
}

// The frame a dump shows, told from its bytes as the link tells it (a
// stuffed address reads the same shown either way).
FrameEvent frame(bool tx, const QString& dump) {
  const std::vector<std::uint8_t> bytes = hex(dump);
  return frameFromWire(tx, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), -1);
}

}  // namespace

class CaptureTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this before every test function and every data row, so a warning fails the row
  // that caused it.
  void init() { vt::test::failOnAnyWarning(); }

  // The frames reach the capture as the link tells them: a command written,
  // a reply received; bytes without a dump change nothing.
  void startsCapturingPolls() {
    CaptureModel m;
    QCOMPARE(m.captureOpcode(), QStringLiteral("31"));
    const QString poll = pollDump(1);
    const QString reply = QStringLiteral("06 01 31 00 00 30 03 ");
    m.show(frame(true, poll));
    m.show(frame(false, reply));
    QCOMPARE(m.capturedSentDump(), poll);
    QCOMPARE(m.capturedReceivedDump(), reply);

    // Frames of another opcode show in the dump boxes only.
    m.show(frame(true, QStringLiteral("02 01 33 10 00 20 00 22 03")));
    m.show(frame(false, QStringLiteral("06 01 33 00 32 03 ")));
    QCOMPARE(m.sentDump(), QStringLiteral("02 01 33 10 00 20 00 22 03"));
    QCOMPARE(m.receivedDump(), QStringLiteral("06 01 33 00 32 03 "));
    QCOMPARE(m.capturedSentDump(), poll);
    QCOMPARE(m.capturedReceivedDump(), reply);

    QSignalSpy changed(&m, &CaptureModel::changed);
    m.show(frame(false, QString()));  // noise
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m.receivedDump(), QStringLiteral("06 01 33 00 32 03 "));
  }

  // With a stuffed address the sent dump's third token is 1B: no sent frame
  // is captured, while the replies (whose address shows unstuffed) are.
  void stuffedAddressHidesSentFrames_data() {
    QTest::addColumn<int>("address");
    // These are the reserved values 02, 03, 06, 15 and 1B, which go out behind an escape byte.
    // Unit 21 (hex 15) gives a poll dump starting "02 1B 15 31", which puts the opcode one token
    // late.
    for (int a : {2, 3, 6, 21, 27}) QTest::addRow("unit %d", a) << a;
  }

  void stuffedAddressHidesSentFrames() {
    QFETCH(int, address);
    CaptureModel m;
    const QString poll = pollDump(std::uint8_t(address));
    QVERIFY(poll.startsWith(QStringLiteral("02 1B ")));
    m.showSent(poll);
    QCOMPARE(m.sentDump(), poll);
    QCOMPARE(m.capturedSentDump(), QStringLiteral("TX Data"));

    const QString reply = QStringLiteral("06 %1 31 00 03 ").arg(address, 2, 16, QLatin1Char('0')).toUpper();
    m.showReceived(reply);
    QCOMPARE(m.capturedReceivedDump(), reply);
  }

  void matches_data() {
    QTest::addColumn<QString>("dump");
    QTest::addColumn<QString>("opcode");
    QTest::addColumn<bool>("match");

    QTest::newRow("poll") << "02 01 31 00 30 03"
                          << "31" << true;
    QTest::newRow("reply, trailing space") << "06 01 9F 05 9B 03 "
                                           << "9F" << true;
    QTest::newRow("case is ignored") << "02 00 9f 80 1f 03"
                                     << "9F" << true;
    QTest::newRow("other opcode") << "02 01 32 00 33 03"
                                  << "31" << false;
    // Here 31 is the second token and 9F the third, so a search for the opcode anywhere in the
    // dump would wrongly match.
    QTest::newRow("opcode is the address") << "02 31 9F 80 2E 03"
                                           << "31" << false;
    QTest::newRow("stuffed address") << "02 1B 02 31 00 33 03"
                                     << "31" << false;
    // The text ends exactly where the third token would begin.
    QTest::newRow("six characters") << "02 01 "
                                    << "31" << false;
    QTest::newRow("five characters") << "31 31"
                                     << "31" << false;
    QTest::newRow("one token") << "31"
                               << "31" << false;
    QTest::newRow("empty") << ""
                           << "31" << false;
  }

  void matches() {
    QFETCH(QString, dump);
    QFETCH(QString, opcode);
    QTEST(CaptureModel::matches(dump, opcode), "match");
  }

  // The capture compares a frame's third dump token without formatting the
  // dump: it must be the token the text shows, for every shape of frame.
  void thirdTokenAsTheDumpShows_data() {
    QTest::addColumn<bool>("tx");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("dump");
    QTest::newRow("poll") << true << "02 01 31 00 30 03" << "02 01 31 00 30 03";
    QTest::newRow("stuffed address") << true << "02 1B 83 31 00 32 03" << "02 1B 03 31 00 32 03";
    QTest::newRow("stuffed first byte") << true << "02 01 1B 83 10 12 03" << "02 01 1B 03 10 12 03";
    QTest::newRow("LRC alone") << true << "02 01 30 03" << "02 01 30 03";
    QTest::newRow("address alone") << true << "02 01 03" << "02 01 03";
    QTest::newRow("reply") << false << "06 01 9F 05 9B 03" << "06 01 9F 05 9B 03 ";
    QTest::newRow("reply without payload") << false << "06 01 31 03" << "06 01 31 03 ";
    QTest::newRow("reply of an ETX") << false << "06 01 03" << "06 01 03 ";
    QTest::newRow("reply cut after the address") << false << "06 01" << "06 01 ";
    QTest::newRow("noise") << false << "41 42 03" << "";
  }

  void thirdTokenAsTheDumpShows() {
    QFETCH(bool, tx);
    QFETCH(QString, wire);
    const FrameEvent e = frame(tx, wire);
    QTEST(e.dump(), "dump");
    const QString third = e.dump().mid(6, 2);
    QCOMPARE(e.thirdDumpToken(), third.size() == 2 ? third.toInt(nullptr, 16) : -1);
  }

  void shortDumpNeverCopied() {
    CaptureModel m;
    for (const QString& d : {QStringLiteral("31"), QStringLiteral("31 31"), QString()}) {
      m.showSent(d);
      m.showReceived(d);
    }
    QCOMPARE(m.capturedSentDump(), QStringLiteral("TX Data"));
    QCOMPARE(m.capturedReceivedDump(), QStringLiteral("RX Data"));
  }

  void spinWrapsAround() {
    CaptureModel m;
    m.spinDown();
    QCOMPARE(m.CaptureIndex(), 44);
    QCOMPARE(m.captureOpcode(), QStringLiteral("9F"));
    m.spinUp();
    QCOMPARE(m.CaptureIndex(), 0);
    QCOMPARE(m.captureOpcode(), QStringLiteral("31"));
    m.spinUp();
    QCOMPARE(m.captureOpcode(), QStringLiteral("32"));

    // The chosen opcode is the one captured from then on.
    m.showSent(QStringLiteral("02 01 31 00 30 03"));
    m.showSent(QStringLiteral("02 01 32 00 33 03"));
    QCOMPARE(m.capturedSentDump(), QStringLiteral("02 01 32 00 33 03"));
  }

  // One full turn of the spin button visits 45 opcodes and none of those left out of the list.
  void unlistedOpcodesUnreachable() {
    CaptureModel m;
    QSet<QString> seen;
    for (int i = 0; i < 45; ++i) {
      seen.insert(m.captureOpcode());
      m.spinUp();
    }
    QCOMPARE(m.captureOpcode(), QStringLiteral("31"));
    QCOMPARE(seen.size(), 45);
    for (const char* op : {"66", "85", "86", "96", "9A", "A1", "A2", "A3"})
      QVERIFY2(!seen.contains(QLatin1String(op)), op);
  }
};

QTEST_GUILESS_MAIN(CaptureTest)
#include "tst_capture.moc"
