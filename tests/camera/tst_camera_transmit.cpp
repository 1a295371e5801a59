// The raw transmit boxes: hex and ASCII parsing with its messages, the
// 80-byte bound with and without the CR, the normalised box after a send,
// the passthrough command, the Hex/ASCII/CR rules, and the strings sent
// brought back by Up and Down.

#include "CameraRig.h"
#include "CameraTransmit.h"
#include "TestSupport.h"
#include "TxString.h"

#include <QTest>

using namespace vt;
using vt::test::CameraRig;
using vt::test::hexText;

namespace {

// Title and text are joined by ": ", the form parsing() builds from a refused TxString and the one
// CameraRig records in messages, so the same constant serves both kinds of test.
const QString kOdd = QStringLiteral(
    "Bad Hex TX String: The Hex Transmit String Must Have An EVEN Number Of Characters And Must Include Leading "
    "Zeros.");
const QString kBadDigit =
    QStringLiteral("Bad Hex TX String: The Hex Transmit String Could Not Be Parsed. Be Sure To Only Use 0-9 and A-F.");
const QString kTooLong = QStringLiteral("TX String Too Long: The Transmit String Is Greater Than 80 Bytes.");
// A camera's box as the page shows it: text, format, CR.
QString boxOf(const CameraTransmit& t, int cam) {
  // The parts are joined by bars so that one comparison covers text, format and CR together:
  // "Zoom" in ASCII with CR gives "Zoom|ascii|cr". A trailing blank in the text stays visible, as
  // in "0A 1B |hex".
  return t.txText(cam) + (t.hex(cam) ? QStringLiteral("|hex") : QStringLiteral("|ascii")) +
         (t.cr(cam) ? QStringLiteral("|cr") : QString());
}

// Used when the text alone fits and just the added CR takes it past the bound; a text that is too
// long by itself gets kTooLong.
const QString kTooLongWithCr =
    QStringLiteral("TX String Too Long: With The Added CR The Transmit String Is Greater Than 80 Bytes.");

}  // namespace

// The parser is tested directly through parseTxString; the other tests go through the
// CameraTransmit of a station built afresh by CameraRig, so no box, format or history carries over
// from one test to the next.
class CameraTransmitTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls init() before each test function and again before each data row, so the warning
  // check is renewed for every row.
  void init() { vt::test::failOnAnyWarning(); }

  // outcome: the bytes sent to the camera, or "title: text" of the refusal.
  void parsing_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("cr");
    QTest::addColumn<QString>("outcome");
    // Compared for accepted texts only; the empty string in a refused row is a filler and states
    // nothing about the parser.
    QTest::addColumn<QString>("normalised");
    QTest::newRow("hex, lower case and blanks") << "0a 1b ff" << true << false << "0A 1B FF"
                                                << "0A 1B FF ";
    QTest::newRow("hex without blanks") << "8101040702FF" << true << false << "81 01 04 07 02 FF"
                                        << "81 01 04 07 02 FF ";
    // Blanks are dropped before the digits are paired, so "0 a" is the one byte 0A and not two
    // half bytes.
    QTest::newRow("hex, a blank inside a byte") << "0 a" << true << false << "0A"
                                                << "0A ";
    QTest::newRow("hex empty") << "" << true << false << ""
                               << "";
    QTest::newRow("hex odd") << "A" << true << false << kOdd << "";
    // One character is both an odd count and no digit; the row fixes the order of the checks, with
    // the count first.
    QTest::newRow("hex odd beats a bad digit") << "G" << true << false << kOdd << "";
    QTest::newRow("hex bad digit") << "0G" << true << false << kBadDigit << "";
    // The tab counts as a character: "0A", tab and "0B" make five, which is odd, so the digits are
    // never looked at.
    QTest::newRow("hex tab is not a blank") << "0A\t0B" << true << false << kOdd << "";
    // Here the tab makes the count even, four characters, so the text passes the first check and
    // fails on the digits.
    QTest::newRow("hex tab inside a byte") << "0\t0B" << true << false << kBadDigit << "";
    // Two characters, so the count is even. A general number parser could take the sign and read
    // -1; here each character has to be a hex digit.
    QTest::newRow("hex sign") << "-1" << true << false << kBadDigit << "";
    // 160 characters but 80 bytes: the bound counts bytes, not what was typed. The box form puts a
    // blank after each byte, the last included, while hexText puts blanks only between them.
    QTest::newRow("hex 80 bytes") << QStringLiteral("00").repeated(80) << true << false
                                  << hexText(std::vector<std::uint8_t>(80, 0)) << QStringLiteral("00 ").repeated(80);
    QTest::newRow("hex 81 bytes") << QStringLiteral("00").repeated(81) << true << false << kTooLong << "";
    QTest::newRow("ascii") << "Zoom 1" << false << false << "5A 6F 6F 6D 20 31"
                           << "Zoom 1";
    QTest::newRow("ascii with CR") << "AB" << false << true << "41 42 0D"
                                   << "AB";
    QTest::newRow("ascii empty with CR") << "" << false << true << "0D"
                                         << "";
    QTest::newRow("ascii Latin-1") << QStringLiteral("\u00e9\u00ff") << false << false << "E9 FF"
                                   << QStringLiteral("\u00e9\u00ff");
    QTest::newRow("ascii 80 characters") << QStringLiteral("x").repeated(80) << false << false
                                         << hexText(std::vector<std::uint8_t>(80, 'x'))
                                         << QStringLiteral("x").repeated(80);
    // 80 characters plus the CR make 81 bytes, so this is refused although the same text without
    // CR is accepted in the row above.
    QTest::newRow("ascii 80 characters with CR")
        << QStringLiteral("x").repeated(80) << false << true << kTooLongWithCr << "";
    // The largest text that goes with a CR: 79 + 1 = 80 bytes. The CR is in the bytes but not in
    // the normalised box, so sending the box again does not add a second one.
    QTest::newRow("ascii 79 characters with CR")
        << QStringLiteral("x").repeated(79) << false << true << hexText(std::vector<std::uint8_t>(79, 'x')) + " 0D"
        << QStringLiteral("x").repeated(79);
    QTest::newRow("ascii 81 characters") << QStringLiteral("x").repeated(81) << false << false << kTooLong << "";
    // U+FB00 is the single character for "ff". Compatibility decomposition would turn it into two
    // valid digits and so a byte FF; it has to count as one character, hence odd.
    QTest::newRow("hex, a compatibility ligature is no digit")
        << QStringLiteral("\uFB00") << true << false << kOdd << "";
    // With the 0 in front the count is even, so the ligature reaches the digit check and is
    // refused there.
    QTest::newRow("hex, ligature beside a digit") << QStringLiteral("0\uFB00") << true << false << kBadDigit << "";
    // These characters lie above U+00FF but have one-byte codes in Windows-1252, for example the
    // euro sign U+20AC as 80. Taking the low byte of the code point would send AC instead.
    QTest::newRow("ascii Windows-1252 punctuation")
        << QStringLiteral("\u20ac \u2019\u201c\u201d\u2013\u2014\u2026") << false << false << "80 20 92 93 94 96 97 85"
        << QStringLiteral("\u20ac \u2019\u201c\u201d\u2013\u2014\u2026");
    QTest::newRow("ascii, the code page's unassigned bytes as control characters")
        << QStringLiteral("\u0081\u008d\u009d") << false << false << "81 8D 9D" << QStringLiteral("\u0081\u008d\u009d");
    // Byte 80 belongs to the euro sign, so U+0080 cannot have it too and is refused, unlike
    // U+0081, whose byte the code page leaves free.
    QTest::newRow("ascii, a control character whose byte holds another character")
        << QStringLiteral("\u0080") << false << false
        << QStringLiteral(
               "Bad ASCII TX String: The Character \"\u0080\" (U+0080) Has No Code In The Windows-1252 Code Page "
               "And Cannot Be Sent.")
        << "";
    // The 5 and the blank can be encoded, yet the whole text is refused and the message names the
    // character that failed.
    QTest::newRow("ascii without a code")
        << QStringLiteral("5 \u0101") << false << false
        << QStringLiteral(
               "Bad ASCII TX String: The Character \"\u0101\" (U+0101) Has No Code In The Windows-1252 Code Page "
               "And Cannot Be Sent.")
        << "";
    // A QString holds this character as two surrogates; the message must show the whole code
    // point, U+1F600, and not one half.
    QTest::newRow("ascii outside the basic plane")
        << QStringLiteral("\U0001F600") << false << false
        << QStringLiteral(
               "Bad ASCII TX String: The Character \"\U0001F600\" (U+1F600) Has No Code In The Windows-1252 Code "
               "Page And Cannot Be Sent.")
        << "";
  }
  void parsing() {
    QFETCH(QString, box);
    QFETCH(bool, hex);
    QFETCH(bool, cr);
    QFETCH(QString, outcome);
    QFETCH(QString, normalised);
    const TxString t = parseTxString(box, hex, cr);
    // Accepted and refused texts share one column: the bytes as hex when ok, otherwise the
    // message.
    QCOMPARE(t.ok ? hexText(t.bytes) : t.title + QStringLiteral(": ") + t.text, outcome);
    if (t.ok) QCOMPARE(t.normalised, normalised);
  }

  void transmitSendsThePassthroughAndRewritesTheBox_data() {
    QTest::addColumn<int>("cam");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("cr");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("after");
    // The payload is 62, then a byte with the number of bytes that follow, then the bytes: three
    // give 03.
    QTest::newRow("camera 1 hex") << 0 << true << false << "0a 1b ff"
                                  << "62 03 0A 1B FF"
                                  << "0A 1B FF ";
    // The second camera sets the top bit of the count byte: 80 + 03 = 83.
    QTest::newRow("camera 2 hex") << 1 << true << false << "0a 1b ff"
                                  << "62 83 0A 1B FF"
                                  << "0A 1B FF ";
    // An empty text is no refusal: the command still goes out, with a count of zero.
    QTest::newRow("empty hex") << 0 << true << false << ""
                               << "62 00"
                               << "";
    QTest::newRow("empty ascii with CR") << 0 << false << true << ""
                                         << "62 01 0D"
                                         << "";
    QTest::newRow("camera 2 ascii, stuffed bytes") << 1 << false << true << "\x02\x03"
                                                   << "62 83 02 03 0D"
                                                   << "\x02\x03";
  }
  void transmitSendsThePassthroughAndRewritesTheBox() {
    QFETCH(int, cam);
    QFETCH(bool, hex);
    QFETCH(bool, cr);
    QFETCH(QString, box);
    QFETCH(QString, sent);
    QFETCH(QString, after);
    CameraRig r;
    CameraTransmit& t = r.station->cameraTransmit();
    // The format goes before the CR, because setCr has no effect while the box is in Hex and a new
    // box starts in Hex.
    t.setHex(cam, hex);
    t.setCr(cam, cr);
    t.setTxText(cam, box);
    QVERIFY(t.transmit(cam));
    QCOMPARE(t.txText(cam), after);
    // Comparing the whole list also proves that the text went out exactly once.
    QCOMPARE(r.sent(), QStringList{sent});
    QCOMPARE(r.messages, QStringList());
  }

  void aRefusedTextSendsNothingAndKeepsTheBox() {
    CameraRig r;
    CameraTransmit& t = r.station->cameraTransmit();
    // Three digits, so the odd count refuses it. The lower case shows below that a refused box is
    // not normalised either.
    t.setTxText(1, QStringLiteral("0a1"));
    QVERIFY(!t.transmit(1));
    QCOMPARE(t.txText(1), QStringLiteral("0a1"));
    QCOMPARE(r.messages, QStringList{kOdd});
    QCOMPARE(r.sent(), QStringList());
  }

  void crIsOnlyPossibleWithAscii() {
    CameraRig r;
    CameraTransmit& t = r.station->cameraTransmit();
    QVERIFY(t.hex(0));  // Hex at start
    t.setCr(0, true);
    QVERIFY(!t.cr(0));
    t.setHex(0, false);
    t.setCr(0, true);
    QVERIFY(t.cr(0));
    t.setHex(0, false);  // ASCII again: CR stays
    QVERIFY(t.cr(0));
    // Going to Hex clears the CR, whereas choosing ASCII a second time above left it alone.
    t.setHex(0, true);
    QVERIFY(!t.cr(0));
    QVERIFY(!t.cr(1));
  }

  void theFormatChoiceIsAnnouncedForTheReplyLine() {
    CameraRig r;
    CameraTransmit& t = r.station->cameraTransmit();
    QList<QPair<int, bool>> seen;
    connect(&t, &CameraTransmit::formatChanged, this, [&](int cam, bool hex) { seen.append({cam, hex}); });
    t.setHex(1, false);
    // Choosing the format already in force emits nothing, so four calls give two signals.
    t.setHex(1, false);
    t.setHex(0, true);  // already Hex
    t.setHex(1, true);
    QCOMPARE(seen, (QList<QPair<int, bool>>{{1, false}, {1, true}}));
  }

  // As a shell's history: Up goes back through what was sent, each string in
  // the format it went in; Down comes forward again and ends at what the box
  // held before the first Up. A refused text or one sent twice in a row is kept once at most.
  void upAndDownRecallWhatWasSent() {
    CameraRig r;
    CameraTransmit& t = r.station->cameraTransmit();
    // Sets format, CR and text in the order the rules need, and returns whether transmit accepted
    // the text.
    const auto send = [&](const QString& text, bool hex, bool cr) {
      t.setHex(0, hex);
      t.setCr(0, cr);
      t.setTxText(0, text);
      return t.transmit(0);
    };
    QVERIFY(!t.recallOlder(0));  // nothing sent yet
    QVERIFY(send(QStringLiteral("0a 1b"), true, false));
    QVERIFY(send(QStringLiteral("Zoom"), false, true));
    QVERIFY(send(QStringLiteral("Zoom"), false, true));
    // The refused send still leaves the box in Hex without CR, which is why the text typed next
    // comes back as "81 01|hex".
    QVERIFY(!send(QStringLiteral("0G"), true, false));
    t.setTxText(0, QStringLiteral("81 01"));  // typed, not sent
    // The repeated Zoom does go out twice; it is only the history that keeps it once.
    QCOMPARE(r.sent(), (QStringList{"62 02 0A 1B", "62 05 5A 6F 6F 6D 0D", "62 05 5A 6F 6F 6D 0D"}));

    // Newest first: neither a second Zoom nor the refused "0G" appears, and the hex string returns
    // in its normalised form.
    const QStringList up{"Zoom|ascii|cr", "0A 1B |hex"};
    for (const QString& expected : up) {
      QVERIFY(t.recallOlder(0));
      QCOMPARE(boxOf(t, 0), expected);
    }
    QVERIFY(!t.recallOlder(0));  // the oldest stays
    QCOMPARE(boxOf(t, 0), QStringLiteral("0A 1B |hex"));
    QVERIFY(t.recallNewer(0));
    QCOMPARE(boxOf(t, 0), QStringLiteral("Zoom|ascii|cr"));
    // One step past the newest sent string brings back the unsent text, with its own format and no
    // CR.
    QVERIFY(t.recallNewer(0));
    QCOMPARE(boxOf(t, 0), QStringLiteral("81 01|hex"));
    QVERIFY(!t.recallNewer(0));
    QCOMPARE(boxOf(t, 0), QStringLiteral("81 01|hex"));
    // A recalled string sent again is the newest, and Up starts from it.
    QVERIFY(t.recallOlder(0));
    QVERIFY(t.recallOlder(0));
    // Sending ends the recall. Had the position stayed at the oldest entry, the next Up would
    // return false.
    QVERIFY(t.transmit(0));
    QVERIFY(t.recallOlder(0));
    QCOMPARE(boxOf(t, 0), QStringLiteral("0A 1B |hex"));
    QVERIFY(t.recallOlder(0));
    QCOMPARE(boxOf(t, 0), QStringLiteral("Zoom|ascii|cr"));
    // The other camera's box has a history of its own.
    QVERIFY(!t.recallOlder(1));
    // This test never set the second camera's box, so it still holds its starting text; an Up with
    // nothing to recall leaves it alone.
    QCOMPARE(boxOf(t, 1), QStringLiteral("Outgoing|hex"));
  }

  void theHistoryKeepsTheLastFiftyOfACamera() {
    CameraRig r;
    CameraTransmit& t = r.station->cameraTransmit();
    for (int i = 0; i < 60; ++i) {
      // Two hex digits padded with zero, "00" to "3B", keep the count even and make all 60 strings
      // differ, so none is dropped as a repeat.
      t.setTxText(1, QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')));
      QVERIFY(t.transmit(1));
    }
    QCOMPARE(t.history(1).entries().size(), std::size_t(TxHistory::kMaxSent));
    int recalled = 0;
    while (t.recallOlder(1)) ++recalled;
    // The plain number pins the bound itself; the check against kMaxSent alone would follow any
    // change of that constant.
    QCOMPARE(recalled, 50);
    // 60 sent less 50 kept drops 0 to 9, so the oldest left is 10, which is 0A.
    QCOMPARE(t.txText(1), QStringLiteral("0A "));  // the first ten went to keep the bound
    QVERIFY(t.history(0).entries().empty());
  }
};

QTEST_GUILESS_MAIN(CameraTransmitTest)
#include "tst_camera_transmit.moc"
