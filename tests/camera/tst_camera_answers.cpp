// The cameras' answer lists: one line an answer with its time and the reply
// line's text, the bound of 500 a camera, Clear and Copy, and every answer
// of the poll replies kept, also one that reads as the last did.

#include "CameraAnswers.h"
#include "CameraRig.h"
#include "CameraTransmit.h"
#include "TestSupport.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace vt;
using vt::test::CameraRig;

namespace {

const QDateTime kWhen(QDate(2027, 1, 5), QTime(9, 5, 3, 7));

// A poll reply with camera 1's bytes a and camera 2's bytes b (hex, blank separated).
QString pollReply(const QString& a, const QString& b) {
  const auto count = [](const QString& bytes) {
    return QStringLiteral("%1").arg(bytes.split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 2, 16, QLatin1Char('0'));
  };
  return QStringLiteral("31 00 00 00 00 00 00 00 00 00 00 00 %1 %2 %3 %4").arg(count(a), count(b), a, b).simplified();
}

}  // namespace

class CameraAnswersTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void lineText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("hex") << "90 41 FF"
                         << "09:05:03.007  90 41 FF";
    QTest::newRow("characters") << "Zoom \u00e9\u20ac"
                                << "09:05:03.007  Zoom \u00e9\u20ac";
    // One line an answer: its line ends and other control characters as escapes.
    QTest::newRow("CR and LF") << "OK\r\n"
                               << "09:05:03.007  OK\\r\\n";
    QTest::newRow("other controls") << QStringLiteral("\x1B[A\x7F") + QChar(0) + QStringLiteral("\t")
                                    << "09:05:03.007  \\x1B[A\\x7F\\x00\\x09";
    QTest::newRow("empty") << ""
                           << "09:05:03.007  ";
  }
  void lineText() {
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(answerLine(kWhen, text), line);
  }

  void keepsTheLastFiveHundredOfACamera() {
    CameraAnswers a([] { return kWhen; });
    QSignalSpy added(&a, &CameraAnswers::lineAdded);
    for (int i = 1; i <= 501; ++i) a.add(0, QString::number(i));
    QCOMPARE(a.lines(0).size(), std::size_t(500));
    QCOMPARE(a.lines(0).front(), answerLine(kWhen, QStringLiteral("2")));
    QCOMPARE(a.lines(0).back(), answerLine(kWhen, QStringLiteral("501")));
    QVERIFY(a.lines(1).empty());
    // Only the 501st answer drops a line, and the page is told so.
    QCOMPARE(added.size(), 501);
    for (int i = 0; i < 501; ++i) QCOMPARE(added[i][2].toBool(), i == 500);
    QCOMPARE(added.last()[0].toInt(), 0);
  }

  void clearAndCopyAreOfOneCamera() {
    CameraAnswers a([] { return kWhen; });
    QSignalSpy cleared(&a, &CameraAnswers::cleared);
    a.add(0, QStringLiteral("41"));
    a.add(1, QStringLiteral("OK\r"));
    a.add(1, QStringLiteral("OK\r"));
    QCOMPARE(a.copyText(1), QStringLiteral("09:05:03.007  OK\\r\n09:05:03.007  OK\\r\n"));
    a.clear(1);
    QCOMPARE(cleared.size(), 1);
    QCOMPARE(cleared[0][0].toInt(), 1);
    QVERIFY(a.lines(1).empty());
    QCOMPARE(a.copyText(1), QString());
    QCOMPARE(a.copyText(0), QStringLiteral("09:05:03.007  41\n"));
  }

  // Every answer the poll replies carry is a line, in the format its camera shows
  // when it comes; a format chosen later leaves the lines already kept as they were.
  void everyAnswerOfThePollRepliesIsKept() {
    CameraRig r;
    const CameraAnswers& a = r.station->cameraAnswers();
    const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  (.*)$"));
    const auto texts = [&](int cam) {
      QStringList t;
      for (const QString& line : a.lines(cam)) {
        const QRegularExpressionMatch m = stamped.match(line);
        t << (m.hasMatch() ? m.captured(1) : QStringLiteral("unstamped: ") + line);
      }
      return t;
    };
    r.reply(pollReply(QStringLiteral("90 41 FF"), QString()));
    r.reply(pollReply(QStringLiteral("90 41 FF"), QString()));
    r.reply(pollReply(QString(), QStringLiteral("4F 4B")));
    r.reply(pollReply(QString(), QString()));  // nobody said anything
    r.station->cameraTransmit().setHex(1, false);
    r.reply(pollReply(QString(), QStringLiteral("4F 4B 0D")));
    QCOMPARE(texts(0), (QStringList{"90 41 FF", "90 41 FF"}));
    QCOMPARE(texts(1), (QStringList{"4F 4B", "OK\\r"}));
  }
};

QTEST_GUILESS_MAIN(CameraAnswersTest)
#include "tst_camera_answers.moc"
