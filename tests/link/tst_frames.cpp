// Command frames: wire bytes and dump text of both dump styles, every byte
// value through stuffing and back through the receiver, and angle fields.

#include "Bytes.h"
#include "Frame.h"
#include "LinkFixtures.h"
#include "Reception.h"
#include "TestSupport.h"

#include <QTest>

using namespace vt;
using vt::test::hex;
using vt::test::hexText;

class FramesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // The payload is given without its LRC; the test seeds the LRC with the address sent.
  void commandFrame_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("poll");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("dump");

    const QString poll = QStringLiteral("31 00 00 00 00 00 00 00");
    const QString id = QStringLiteral("9F 80");
    QTest::newRow("poll to unit 1") << 1 << poll << true << "02 01 31 00 00 00 00 00 00 00 30 03"
                                    << "02 01 31 00 00 00 00 00 00 00 30 03";
    QTest::newRow("broadcast identity query") << 0 << id << false << "02 00 9F 80 1F 03"
                                              << "02 00 9F 80 1F 03";
    QTest::newRow("address 2") << 2 << id << false << "02 1B 82 9F 80 1D 03"
                               << "02 1B 02 9F 80 1D 03";
    QTest::newRow("address 3") << 3 << id << false << "02 1B 83 9F 80 1C 03"
                               << "02 1B 03 9F 80 1C 03";
    QTest::newRow("address 6") << 6 << id << false << "02 1B 86 9F 80 19 03"
                               << "02 1B 06 9F 80 19 03";
    QTest::newRow("address 21") << 21 << id << false << "02 1B 95 9F 80 0A 03"
                                << "02 1B 15 9F 80 0A 03";
    QTest::newRow("address 27") << 27 << id << false << "02 1B 9B 9F 80 04 03"
                                << "02 1B 1B 9F 80 04 03";
    // A poll shows its stuffed address unstuffed too.
    QTest::newRow("poll, address 3") << 3 << poll << true << "02 1B 83 31 00 00 00 00 00 00 00 32 03"
                                     << "02 1B 03 31 00 00 00 00 00 00 00 32 03";
    // Stuffed payload bytes: a one-shot dump shows the value, a poll dump the wire byte; 0x82 alone stays 0x82.
    QTest::newRow("stuffed payload, one-shot") << 1 << "62 03 15 82" << false << "02 01 62 1B 83 1B 95 82 F7 03"
                                               << "02 01 62 1B 03 1B 15 82 F7 03";
    QTest::newRow("stuffed payload, poll") << 1 << "62 03 15 82" << true << "02 01 62 1B 83 1B 95 82 F7 03"
                                           << "02 01 62 1B 83 1B 95 82 F7 03";
    QTest::newRow("stuffed address and payload, poll")
        << 2 << "31 00 03 00 00 00 00 00" << true << "02 1B 82 31 00 1B 83 00 00 00 00 00 30 03"
        << "02 1B 02 31 00 1B 83 00 00 00 00 00 30 03";
    QTest::newRow("stuffed LRC, one-shot") << 0x19 << id << false << "02 19 9F 80 1B 86 03"
                                           << "02 19 9F 80 1B 06 03";
    QTest::newRow("stuffed LRC, poll") << 0x19 << id << true << "02 19 9F 80 1B 86 03"
                                       << "02 19 9F 80 1B 86 03";
  }

  void commandFrame() {
    QFETCH(int, address);
    QFETCH(QString, payload);
    QFETCH(bool, poll);
    QFETCH(QString, wire);
    QFETCH(QString, dump);

    std::vector<std::uint8_t> buf = hex(payload);
    buf.push_back(Calc_LRC(std::uint8_t(address), buf));
    const EncodedFrame f = encodeCommand(std::uint8_t(address), buf, poll ? DumpStyle::Poll : DumpStyle::OneShot);
    QCOMPARE(hexText(f.wire), wire);
    QCOMPARE(QString::fromStdString(f.dump), dump);
  }

  void replyFrameExample() {
    const auto payload = hex(QStringLiteral("9F 05"));
    QCOMPARE(hexText(encodeReply(1, payload, 1)), QStringLiteral("06 01 9F 05 9B 03"));
  }

  // Every value as address, payload byte and LRC: the command's wire bytes
  // (with its STX read as the ACK of a reply) and the reply encoder's bytes
  // come back unchanged through the receiver.
  void everyByteRoundTrip_data() {
    QTest::addColumn<int>("value");
    for (int v = 0; v < 256; ++v) QTest::addRow("0x%02X", v) << v;
  }

  void everyByteRoundTrip() {
    QFETCH(int, value);
    const auto v = std::uint8_t(value);
    // Address v and payload 62 v (62 ^ v): the LRC is v as well.
    const auto w = std::uint8_t(0x62 ^ v);
    std::vector<std::uint8_t> payload{0x62, v, w};
    const std::uint8_t lrc = Calc_LRC(v, payload);
    QCOMPARE(lrc, v);
    std::vector<std::uint8_t> withLrc = payload;
    withLrc.push_back(lrc);

    std::vector<std::uint8_t> command = encodeCommand(v, withLrc, DumpStyle::OneShot).wire;
    for (std::size_t i = 1; i + 1 < command.size(); ++i)
      QVERIFY2(command[i] == ESC || !isReserved(command[i]), "a reserved value went out unstuffed");
    command.front() = ACK;

    for (const auto& wire : {command, encodeReply(v, payload, v)}) {
      vt::test::MemorySource src(wire);
      RxBuffer rx{};
      const RxResult r = receiveFrame(src, v, rx);
      QCOMPARE(int(r.outcome), int(RxOutcome::Good));
      QCOMPARE(r.address, value);
      QCOMPARE(r.length, 5);
      QCOMPARE(hexText(std::span(rx).first(5)), hexText(std::vector<std::uint8_t>{0x62, v, w, v, ETX}));
      QCOMPARE(src.BytesWaiting(), 0);
      QVERIFY(!src.overRead);
    }
  }

  // Degrees to the signed 16-bit field in tenths (halfway to the even tenth,
  // saturated) and back.
  void angleField_data() {
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");

    QTest::newRow("-12.34") << -12.34 << -123 << 0x85 << 0xFF;
    QTest::newRow("12.25 down to even") << 12.25 << 122 << 0x7A << 0x00;
    QTest::newRow("12.75 up to even") << 12.75 << 128 << 0x80 << 0x00;
    QTest::newRow("12.35 up to even") << 12.35 << 124 << 0x7C << 0x00;
    QTest::newRow("-12.25 to even") << -12.25 << -122 << 0x86 << 0xFF;
    QTest::newRow("0.05 to zero") << 0.05 << 0 << 0x00 << 0x00;
    QTest::newRow("hold value 999.9") << 999.9 << 9999 << 0x0F << 0x27;
    QTest::newRow("largest") << 3276.7 << 32767 << 0xFF << 0x7F;
    QTest::newRow("too large saturates") << 5000.0 << 32767 << 0xFF << 0x7F;
    QTest::newRow("too small saturates") << -5000.0 << -32768 << 0x00 << 0x80;
    QTest::newRow("not a number") << qQNaN() << 0 << 0x00 << 0x00;
    // What the display shows decides, not the hair the double holds beside it.
    QTest::newRow("12.25 a hair above") << 12.25 + 1e-9 << 122 << 0x7A << 0x00;
    double summed = 0;  // 125 steps of 0.01 leave the double a hair above 1.25
    for (int i = 0; i < 125; ++i) summed += 0.01;
    QTest::newRow("1.25 summed from steps of 0.01") << summed << 12 << 0x0C << 0x00;
    QTest::newRow("-3276.75 to even") << -3276.75 << -32768 << 0x00 << 0x80;
    QTest::newRow("3276.65 to even") << 3276.65 << 32766 << 0xFE << 0x7F;
    QTest::newRow("3276.75 saturates") << 3276.75 << 32767 << 0xFF << 0x7F;
    QTest::newRow("minus infinity saturates") << -qInf() << -32768 << 0x00 << 0x80;
  }

  void angleField() {
    QFETCH(double, degrees);
    QFETCH(int, tenths);
    QFETCH(int, lo);
    QFETCH(int, hi);
    const std::int16_t field = encodeAngle(degrees);
    QCOMPARE(int(field), tenths);
    QCOMPARE(int(lowByte(field)), lo);
    QCOMPARE(int(highByte(field)), hi);
    QCOMPARE(decodeAngle(std::uint8_t(lo), std::uint8_t(hi)), float(tenths) / 10.0f);
  }
};

QTEST_GUILESS_MAIN(FramesTest)
#include "tst_frames.moc"
