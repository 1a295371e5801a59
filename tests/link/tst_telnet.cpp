// The Telnet layer of a network port as a pure codec: the IAC byte both ways,
// CR outside binary mode, option negotiation, the COM port control requests
// and their answers, and what happens to requests the server never answers.
// Also the network port addresses a COM item or --port may hold.

#include "NetAddress.h"
#include "TelnetClient.h"

#include <QTest>

using namespace vt;

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }
QString hexText(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

// The server's greeting as a serial device server sends it: WILL/DO suppress
// go-ahead, WILL echo, DONT echo, DO/WILL binary, DO COM port control.
const char* const kServerGreeting = "FF FB 03 FF FD 03 FF FB 01 FF FE 01 FF FD 00 FF FB 00 FF FD 2C";
// What the station asks once COM port control is agreed, at 9600 baud: rate,
// 8 data bits, no parity, one stop bit, no flow control, DTR off, RTS off.
const char* const kLineSettings9600 =
    "FF FA 2C 01 00 00 25 80 FF F0 FF FA 2C 02 08 FF F0 FF FA 2C 03 01 FF F0 FF FA 2C 04 01 FF F0 "
    "FF FA 2C 05 01 FF F0 FF FA 2C 05 09 FF F0 FF FA 2C 05 0C FF F0";
// The server's answers to the line's framing (not to the modem lines), at 19200 baud.
const char* const kFramingAnswers19200 =
    "FF FA 2C 65 00 00 4B 00 FF F0 FF FA 2C 66 08 FF F0 FF FA 2C 67 01 FF F0 FF FA 2C 68 01 FF F0 "
    "FF FA 2C 69 01 FF F0";

struct Fed {
  QByteArray data;
  QByteArray reply;
};

Fed feed(TelnetClient& t, const QByteArray& in) {
  Fed f;
  t.receive(in, f.data, f.reply);
  return f;
}

// A client that has sent its greeting and heard the server's.
TelnetClient agreed(std::int32_t baud) {
  TelnetClient t(baud);
  (void)t.greeting();
  feed(t, hex(kServerGreeting));
  return t;
}

}  // namespace

class TelnetTest : public QObject {
  Q_OBJECT
 private slots:
  void greetingOffersAndAsks() {
    TelnetClient t;
    // WILL binary, suppress go-ahead, COM port control; DO binary, suppress go-ahead.
    QCOMPARE(hexText(t.greeting()), hexText(hex("FF FB 00 FF FB 03 FF FB 2C FF FD 00 FF FD 03")));
    QCOMPARE(t.greeting(), QByteArray());  // asked once
    QVERIFY(!t.settled());
  }

  void encode_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("IAC doubled") << hex("41 FF 42") << true << hex("41 FF FF 42");
    QTest::newRow("two IACs") << hex("FF FF") << true << hex("FF FF FF FF");
    QTest::newRow("CR as it is in binary mode") << hex("0D 00 0D") << true << hex("0D 00 0D");
    QTest::newRow("CR NUL outside binary mode") << hex("0D 0A 0D") << false << hex("0D 00 0A 0D 00");
    QTest::newRow("IAC outside binary mode") << hex("FF") << false << hex("FF FF");
  }
  void encode() {
    QFETCH(QByteArray, data);
    QFETCH(bool, binary);
    QFETCH(QByteArray, wire);
    TelnetClient t = binary ? agreed(9600) : TelnetClient();
    QCOMPARE(t.binaryOut(), binary);
    QCOMPARE(hexText(t.encode(data)), hexText(wire));
  }

  // Every case fed whole, then split in two at every offset, then a byte at a time.
  void decode_data() {
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("IAC IAC") << hex("41 FF FF 42") << true << hex("41 FF 42");
    QTest::newRow("IAC IAC IAC IAC") << hex("FF FF FF FF") << true << hex("FF FF");
    QTest::newRow("a command among data") << hex("41 FF F1 42 FF F9") << true << hex("41 42");
    QTest::newRow("CR NUL outside binary mode") << hex("0D 00 0D 0A 00") << false << hex("0D 0D 0A 00");
    QTest::newRow("CR NUL in binary mode") << hex("0D 00") << true << hex("0D 00");
    QTest::newRow("notification, then data") << hex("FF FA 2C 6B 00 FF F0 41") << true << hex("41");
    QTest::newRow("IAC doubled inside a subnegotiation")
        << hex("FF FA 2C 6A FF FF FF F0 FF FF") << true << hex("FF");
    QTest::newRow("a subnegotiation cut short by a command")
        << hex("FF FA 2C 6B FF FB 01 41") << true << hex("41");
    QByteArray longSb = hex("FF FA 2C 6B") + QByteArray(200, '\x01') + hex("FF F0 42");
    QTest::newRow("an overlong subnegotiation") << longSb << true << hex("42");
  }
  void decode() {
    QFETCH(QByteArray, wire);
    QFETCH(bool, binary);
    QFETCH(QByteArray, data);
    const auto fresh = [binary] { return binary ? agreed(9600) : TelnetClient(); };
    {
      TelnetClient t = fresh();
      QCOMPARE(t.binaryIn(), binary);
      QCOMPARE(hexText(feed(t, wire).data), hexText(data));
    }
    for (qsizetype cut = 1; cut < wire.size(); ++cut) {
      TelnetClient t = fresh();
      QByteArray got = feed(t, wire.left(cut)).data;
      got += feed(t, wire.mid(cut)).data;
      QVERIFY2(got == data, qPrintable(QStringLiteral("split at %1: %2").arg(cut).arg(hexText(got))));
    }
    TelnetClient t = fresh();
    QByteArray got;
    for (char c : wire) got += feed(t, QByteArray(1, c)).data;
    QCOMPARE(hexText(got), hexText(data));
  }

  void negotiation_data() {
    QTest::addColumn<bool>("greeted");
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray settings = hex(kLineSettings9600);
    QTest::newRow("the server's greeting") << true << hex(kServerGreeting) << hex("FF FE 01") + settings;
    QTest::newRow("DO COM port, asked") << true << hex("FF FD 2C") << settings;
    QTest::newRow("DO COM port, not asked") << false << hex("FF FD 2C") << hex("FF FB 2C") + settings;
    QTest::newRow("DO COM port twice") << true << hex("FF FD 2C FF FD 2C") << settings;
    QTest::newRow("WILL echo refused") << true << hex("FF FB 01") << hex("FF FE 01");
    QTest::newRow("DO terminal type refused") << true << hex("FF FD 18") << hex("FF FC 18");
    QTest::newRow("acknowledgements need no answer") << true << hex("FF FB 03 FF FD 03 FF FB 00 FF FD 00")
                                                     << QByteArray();
    QTest::newRow("WONT after WILL: DONT once") << true << hex("FF FB 00 FF FC 00 FF FC 00") << hex("FF FE 00");
    QTest::newRow("DONT after DO: WONT once") << true << hex("FF FD 00 FF FE 00 FF FE 00") << hex("FF FC 00");
    QTest::newRow("COM port refused") << true << hex("FF FE 2C") << QByteArray();
    QTest::newRow("split across reads") << true << hex("FF") << QByteArray();
  }
  void negotiation() {
    QFETCH(bool, greeted);
    QFETCH(QByteArray, server);
    QFETCH(QByteArray, reply);
    TelnetClient t;
    if (greeted) (void)t.greeting();
    QCOMPARE(hexText(feed(t, server).reply), hexText(reply));
  }

  void iacSplitAcrossReadsInANegotiation() {
    TelnetClient t;
    (void)t.greeting();
    QCOMPARE(feed(t, hex("FF")).reply, QByteArray());
    QCOMPARE(feed(t, hex("FD")).reply, QByteArray());
    QCOMPARE(hexText(feed(t, hex("2C")).reply), hexText(hex(kLineSettings9600)));
  }

  // The framing answered, the modem lines not (a pseudo-terminal has none):
  // settled, the modem lines left once the caller's bound expires.
  void modemLinesUnanswered() {
    TelnetClient t = agreed(19200);
    QVERIFY(!t.settled());
    QCOMPARE(t.unanswered().size(), 7);
    const Fed f = feed(t, hex(kFramingAnswers19200));
    QCOMPARE(f.reply, QByteArray());
    QVERIFY(t.settled());
    QVERIFY(t.comPortControl());
    QCOMPARE(t.serverBaud(), 19200);
    QCOMPARE(t.unanswered(), (QStringList{QStringLiteral("DTR off"), QStringLiteral("RTS off")}));
    QCOMPARE(t.leaveUnanswered(), (QStringList{QStringLiteral("DTR off"), QStringLiteral("RTS off")}));
    QVERIFY(t.unanswered().isEmpty());
    QVERIFY(t.settled());
  }

  // An answer about the DTR line is not the answer about flow control.
  void controlAnswersMatchTheirGroup() {
    TelnetClient t = agreed(9600);
    feed(t, hex("FF FA 2C 65 00 00 25 80 FF F0 FF FA 2C 66 08 FF F0 FF FA 2C 67 01 FF F0 FF FA 2C 68 01 FF F0"));
    feed(t, hex("FF FA 2C 69 09 FF F0"));
    QVERIFY(!t.settled());
    QVERIFY(!t.unanswered().contains(QStringLiteral("DTR off")));
    feed(t, hex("FF FA 2C 69 01 FF F0"));
    QVERIFY(t.settled());
  }

  // A rate whose bytes hold 0xFF: doubled in the request, undoubled in the answer.
  void rateWithIacBytes() {
    TelnetClient t(65535);
    (void)t.greeting();
    const QByteArray reply = feed(t, hex("FF FD 2C")).reply;
    QVERIFY(reply.startsWith(hex("FF FA 2C 01 00 00 FF FF FF FF FF F0")));
    feed(t, hex("FF FA 2C 65 00 00 FF FF FF FF FF F0"));
    QCOMPARE(t.serverBaud(), 65535);
  }

  // A server that never answers COM port control is waited for, then left.
  void comPortNeverAnswered() {
    TelnetClient t;
    (void)t.greeting();
    feed(t, hex("FF FD 00 FF FB 00"));
    QVERIFY(!t.settled());
    QCOMPARE(t.unanswered(), QStringList{QStringLiteral("COM port control")});
    QCOMPARE(t.leaveUnanswered(), QStringList{QStringLiteral("COM port control")});
    QVERIFY(t.settled());
    QVERIFY(!t.comPortControl());
    // A late agreement still sets the line.
    QCOMPARE(hexText(feed(t, hex("FF FD 2C")).reply), hexText(hex("FF FB 2C") + hex(kLineSettings9600)));
  }

  void comPortRefused() {
    TelnetClient t;
    (void)t.greeting();
    feed(t, hex("FF FD 00 FF FB 00 FF FE 2C"));
    QVERIFY(t.settled());
    QVERIFY(!t.comPortControl());
  }

  void addresses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");  // empty: not a valid address
    QTest::addColumn<QString>("where");
    QTest::newRow("raw") << "tcp://10.1.2.3:4001" << "tcp://10.1.2.3:4001" << "10.1.2.3 port 4001";
    QTest::newRow("rfc2217, a name") << "RFC2217://mast-3.site:2000" << "rfc2217://mast-3.site:2000"
                                     << "mast-3.site port 2000";
    QTest::newRow("IPv6") << " rfc2217://[fe80::1]:7000 " << "rfc2217://[fe80::1]:7000" << "fe80::1 port 7000";
    QTest::newRow("no port") << "tcp://10.1.2.3" << "" << "";
    QTest::newRow("port 0") << "tcp://10.1.2.3:0" << "" << "";
    QTest::newRow("port too big") << "tcp://10.1.2.3:65536" << "" << "";
    QTest::newRow("a path") << "tcp://10.1.2.3:4001/x" << "" << "";
    QTest::newRow("a user") << "tcp://me@10.1.2.3:4001" << "" << "";
    QTest::newRow("a space") << "tcp://10.1 .2.3:4001" << "" << "";
    QTest::newRow("no host") << "tcp://:4001" << "" << "";
    QTest::newRow("bracket unclosed") << "tcp://[::1:4001" << "" << "";
    QTest::newRow("a device") << "/dev/ttyUSB0" << "" << "";
  }
  void addresses() {
    QFETCH(QString, text);
    QFETCH(QString, url);
    QFETCH(QString, where);
    const std::optional<NetAddress> a = parseNetAddress(text);
    QCOMPARE(a.has_value(), !url.isEmpty());
    QCOMPARE(isNetworkMapping(text), !text.startsWith(QLatin1Char('/')));
    if (!a) return;
    QCOMPARE(a->url(), url);
    QCOMPARE(a->hostAndPort(), where);
    QCOMPARE(parseNetAddress(a->url())->url(), url);
  }
};

QTEST_APPLESS_MAIN(TelnetTest)
#include "tst_telnet.moc"
