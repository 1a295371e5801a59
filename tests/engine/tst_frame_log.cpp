// The frame log: its line format read back, what the link writes to it
// (every frame as it crossed the wire, flushed at once), and a log played
// back by the simulated unit answering a second run as the first was answered.

#include "FrameLog.h"
#include "LinkRig.h"
#include "ManualClock.h"
#include "Replay.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vt;
using vt::test::LinkRig;

namespace {

QStringList fileLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Starts a rig's poll and sends a few commands, as a short session does.
void session(LinkRig& r) {
  r.link.startPolling();
  r.clock.advanceMs(250);
  for (std::uint8_t op : {0x9A, 0x96, 0x80}) r.link.command({op, 0x80});
  r.clock.advanceMs(600);
}

std::vector<QByteArray> received(const QStringList& lines) {
  std::vector<QByteArray> rx;
  for (const QString& l : lines)
    if (const auto f = parseLogLine(l); f && !f->tx) rx.push_back(f->bytes);
  return rx;
}

}  // namespace

class FrameLogTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void lines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("tx");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("check");
    const QString t = QStringLiteral("2026-12-21T13:50:01.123 ");
    QTest::newRow("tx") << t + "TX 02 00 9F 80 1F 03" << true << true << QByteArray::fromHex("02009F801F03") << 0;
    QTest::newRow("rx held") << t + "RX 06 07 9F 07 9F 03 LRC held" << true << false
                             << QByteArray::fromHex("06079F079F03") << 1;
    QTest::newRow("rx failed") << t + "RX 06 07 9F 07 60 03 LRC failed\r\n"
                               << true << false << QByteArray::fromHex("06079F076003") << 2;
    QTest::newRow("rx noise") << t + "RX 42 55 LRC none" << true << false << QByteArray::fromHex("4255") << 0;
    QTest::newRow("no time") << QStringLiteral("TX 02 00 9F 80 1F 03") << false << true << QByteArray() << 0;
    QTest::newRow("bad time") << QStringLiteral("2026-13-40T99:00:00.000 TX 02 03") << false << true << QByteArray()
                              << 0;
    QTest::newRow("lower case hex") << t + "TX 02 00 9f 80 1f 03" << false << true << QByteArray() << 0;
    QTest::newRow("three digits") << t + "TX 020 03" << false << true << QByteArray() << 0;
    QTest::newRow("rx without check") << t + "RX 06 07 9F 03" << false << false << QByteArray() << 0;
    QTest::newRow("rx unknown check") << t + "RX 06 03 LRC fine" << false << false << QByteArray() << 0;
    QTest::newRow("tx with check") << t + "TX 02 03 LRC held" << false << true << QByteArray() << 0;
    QTest::newRow("no bytes") << t + "RX LRC held" << false << false << QByteArray() << 0;
    QTest::newRow("other direction") << t + "XX 02 03" << false << true << QByteArray() << 0;
    QTest::newRow("two spaces") << t + "TX 02  03" << false << true << QByteArray() << 0;
  }
  void lines() {
    QFETCH(QString, line);
    QFETCH(bool, valid);
    const auto f = parseLogLine(line);
    QCOMPARE(f.has_value(), valid);
    if (!valid) return;
    QFETCH(bool, tx);
    QFETCH(QByteArray, bytes);
    QFETCH(int, check);
    QCOMPARE(f->tx, tx);
    QCOMPARE(f->bytes, bytes);
    QCOMPARE(int(f->check), check);
    // Written again, the line reads back the same.
    const QDateTime when = QDateTime::fromString(line.left(23), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    QCOMPARE(formatLogLine(when, *f), line.trimmed());
  }

  void linkWritesEveryFrameAsItGoes() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frames.log"));
    LinkRig r;
    FrameLog log(r.clock);
    log.attach(r.link);
    QVERIFY(log.open(path));
    QVERIFY(r.open());
    r.link.SendPoll();
    // On disk before anything else happens.
    QStringList lines = fileLines(path);
    QCOMPARE(lines.size(), 1);
    const QRegularExpression tx(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} TX 02 00 31 00 00 00 00 00 00 00 31 03$)"));
    QVERIFY2(tx.match(lines[0]).hasMatch(), qPrintable(lines[0]));
    r.clock.advanceMs(50);
    lines = fileLines(path);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[1].contains(QStringLiteral(" RX 06 00 31 ")) && lines[1].endsWith(QStringLiteral(" 03 LRC held")),
             qPrintable(lines[1]));
    // A corrupt reply is logged as it came, with its failed check.
    r.unit.faults().corruptLrc = true;
    r.link.SendPoll();
    r.clock.advanceMs(50);
    lines = fileLines(path);
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[3].endsWith(QStringLiteral("LRC failed")), qPrintable(lines[3]));
    // Closed, nothing more is written; opened again, it appends.
    log.close();
    r.link.SendPoll();
    QCOMPARE(fileLines(path).size(), 4);
    QVERIFY(log.open(path));
    r.link.SendPoll();
    QCOMPARE(fileLines(path).size(), 5);
  }

  void unwritableFileIsRefused() {
    QTemporaryDir dir;
    ManualClock clock;
    FrameLog log(clock);
    QVERIFY(!log.open(dir.filePath(QStringLiteral("missing/frames.log"))));
    QVERIFY(!log.isOpen());
    QVERIFY(log.errorText().contains(QStringLiteral("missing/frames.log")));
  }

  void replayAnswersAsTheLoggedUnitDid() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("field.log"));
    std::vector<QByteArray> fieldReplies;
    {
      // The field: a unit at address 4 with noise before its replies.
      LinkRig r;
      r.unit.setAddress(4);
      r.link.setUnitID(4);
      r.unit.faults().noise = true;
      FrameLog log(r.clock);
      log.attach(r.link);
      QVERIFY(log.open(path));
      QVERIFY(r.open());
      session(r);
      fieldReplies = received(fileLines(path));
    }
    QVERIFY2(fieldReplies.size() >= 7, qPrintable(QString::number(fieldReplies.size())));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString error;
    auto replay = sim::Replay::fromLog(QString::fromLatin1(f.readAll()), &error);
    QVERIFY2(replay, qPrintable(error));

    // The desk: a unit at the factory address 0, playing the log.
    LinkRig desk;
    desk.link.setUnitID(4);
    desk.unit.setReplay(std::move(*replay));
    const QString deskPath = dir.filePath(QStringLiteral("desk.log"));
    FrameLog log(desk.clock);
    log.attach(desk.link);
    QVERIFY(log.open(deskPath));
    QVERIFY(desk.open());
    session(desk);
    const std::vector<QByteArray> deskReplies = received(fileLines(deskPath));
    QCOMPARE(deskReplies, fieldReplies);
    QCOMPARE(desk.opcodes(), (std::vector<std::uint8_t>{0x9A, 0x96, 0x80}));
    // Used up, the unit is silent.
    QCOMPARE(desk.unit.replay()->remaining(), std::size_t(0));
    desk.clock.advanceMs(300);
    QCOMPARE(desk.link.answer(), LinkAnswer::NotAnswering);
  }

  // A full file is kept as NAME.1 (the one before it goes) and NAME begins
  // anew; no line is lost or cut across the two.
  void fullFileStartsANewOne() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frames.log"));
    ManualClock clock;
    FrameLog log(clock);
    constexpr qint64 kMax = 400;
    log.setMaxBytes(kMax);
    QVERIFY(log.open(path));
    QStringList written;
    for (int n = 0; n < 30; ++n) {
      const LoggedFrame f{true, QByteArray::fromHex("0200") + char(n) + QByteArray::fromHex("03"), LrcCheck::None};
      log.write(f);
      written << formatLogLine(QDateTime::currentDateTime(), f).mid(24);  // without the time
      QVERIFY(QFileInfo(path).size() <= kMax);
    }
    log.close();
    const QStringList kept = fileLines(path + QStringLiteral(".1")), now = fileLines(path);
    QVERIFY(!kept.isEmpty() && !now.isEmpty());
    QVERIFY(QFileInfo(path + QStringLiteral(".1")).size() <= kMax);
    QStringList both;
    for (const QString& l : kept + now) both << l.mid(24);
    QCOMPARE(both, written.mid(written.size() - both.size()));
    QVERIFY2(both.size() < written.size(), "the file before NAME.1 is gone");
    QVERIFY(!QFile::exists(path + QStringLiteral(".2")));
  }

  // Past the rate, bad frames are summed up once a second; frames sent and
  // good replies still have their lines; one by one again when the flood ends.
  void floodOfBadFramesIsSummedUp() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frames.log"));
    ManualClock clock;
    FrameLog log(clock);
    QVERIFY(log.open(path));
    const LoggedFrame bad{false, QByteArray::fromHex("060003"), LrcCheck::Failed};
    const LoggedFrame noise{false, QByteArray::fromHex("42"), LrcCheck::None};
    const LoggedFrame tx{true, QByteArray::fromHex("0200310003"), LrcCheck::None};
    for (int n = 0; n < kBadFramesPerSecond; ++n) log.write(bad);
    QCOMPARE(fileLines(path).size(), kBadFramesPerSecond);
    for (int n = 0; n < 3000; ++n) log.write(bad);
    log.write(noise);
    log.write(tx);
    clock.advanceMs(999);
    QStringList lines = fileLines(path);
    QCOMPARE(lines.size(), kBadFramesPerSecond + 1);
    QVERIFY(parseLogLine(lines.back())->tx);
    clock.advanceMs(1);
    lines = fileLines(path);
    QCOMPARE(lines.size(), kBadFramesPerSecond + 2);
    QVERIFY2(lines.back().endsWith(QStringLiteral(" RX 3001 frames with a bad LRC, 9001 bytes")),
             qPrintable(lines.back()));
    QVERIFY(isSummaryLine(lines.back()) && !parseLogLine(lines.back()));
    // Still a flood in the next second: summed up again; a quiet second after it ends the summing.
    for (int n = 0; n < 2 * kBadFramesPerSecond; ++n) log.write(bad);
    clock.advanceMs(1000);
    log.write(bad);
    clock.advanceMs(1000);
    lines = fileLines(path);
    QCOMPARE(lines.size(), kBadFramesPerSecond + 4);
    QVERIFY(lines[lines.size() - 2].endsWith(QStringLiteral(" 2000 frames with a bad LRC, 6000 bytes")));
    QVERIFY(lines.back().endsWith(QStringLiteral(" 1 frames with a bad LRC, 3 bytes")));
    log.write(bad);
    QCOMPARE(parseLogLine(fileLines(path).back()), bad);
    // Closing writes what is summed so far (the second holds 1000 lines, counting the one above).
    for (int n = 0; n < 2 * kBadFramesPerSecond; ++n) log.write(bad);
    log.close();
    QVERIFY(fileLines(path).back().endsWith(QStringLiteral(" 1001 frames with a bad LRC, 3003 bytes")));
  }

  // A replay reads a summary line as silence: the unit said nothing it will say again.
  void replayReadsSummaryLinesAsSilence() {
    const QString t = QStringLiteral("2026-12-21T13:50:01.123 ");
    const QString log = t + "TX 02 00 31 03\n" + t + "RX 4000 frames with a bad LRC, 12000 bytes\n" + t +
                        "TX 02 00 32 03\n" + t + "RX 06 00 32 03 LRC held\n";
    QString error;
    auto replay = sim::Replay::fromLog(log, &error);
    QVERIFY2(replay, qPrintable(error));
    QCOMPARE(replay->next(), std::vector<std::uint8_t>{});
    QCOMPARE(replay->next(), (std::vector<std::uint8_t>{0x06, 0x00, 0x32, 0x03}));
    QVERIFY(!replay->next());
  }

  void replayRefusesWhatIsNoLog_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QString() << QStringLiteral("no command sent");
    QTest::newRow("only replies") << QStringLiteral("2026-12-21T13:50:01.123 RX 06 00 03 LRC none\n")
                                  << QStringLiteral("no command sent");
    QTest::newRow("bad line") << QStringLiteral("2026-12-21T13:50:01.123 TX 02 03\n\nhello\n")
                              << QStringLiteral("line 3 ");
  }
  void replayRefusesWhatIsNoLog() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    QString why;
    QVERIFY(!sim::Replay::fromLog(text, &why));
    QVERIFY2(why.contains(error), qPrintable(why));
  }
};

QTEST_GUILESS_MAIN(FrameLogTest)
#include "tst_frame_log.moc"
