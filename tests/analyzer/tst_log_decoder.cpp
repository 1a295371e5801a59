// The log decoder on a frame log with good, spoilt and silent stretches and a
// line that is no frame; and vantelor --decode-log printing it without a display.

#include "Frame.h"
#include "FrameLog.h"
#include "LogDecoder.h"
#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vt;

namespace {

using Bytes = std::vector<std::uint8_t>;

QByteArray bytes(const Bytes& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size())); }

// The payload is taken by value, so the LRC is appended to a local copy. It is computed from the
// address and the bare payload, before the append, and encodeCommand gets the payload with the LRC
// as its last byte.
QByteArray command(std::uint8_t address, Bytes payload) {
  payload.push_back(Calc_LRC(address, payload));
  return bytes(encodeCommand(address, payload, DumpStyle::Poll).wire);
}

const Bytes kPoll{0x31, 0, 0, 0, 0, 0, 0, 0};
// The angles are signed 16-bit tenths of a degree, low byte first: 7B 00 is 123, shown as 12.30,
// and D3 FF is -45, shown as -4.50. The 80 is the pan status behind "soft limit CW", and the 08 is
// unit status bit 3, moving CW. Four lens positions and two camera byte counts follow, all zero.
const Bytes kPollReply{0x31, 0x7B, 0x00, 0xD3, 0xFF, 0x80, 0x00, 0x08, 0, 0, 0, 0, 0, 0};

// A log of one unit at address 1, ms after 13:50:01.000.
QString sampleLog() {
  const QDateTime t0(QDate(2026, 12, 21), QTime(13, 50, 1));
  QString log;
  // The LRC verdict is handed in, not worked out from the wire bytes, so a line's check must be
  // chosen to match what its reply is meant to show.
  auto line = [&](int ms, bool tx, const QByteArray& wire, LrcCheck check) {
    log += formatLogLine(t0.addMSecs(ms), LoggedFrame{tx, wire, check}) + QLatin1Char('\n');
  };
  line(0, true, command(1, kPoll), LrcCheck::None);
  line(31, false, bytes(encodeReply(1, kPollReply, 1)), LrcCheck::Held);
  line(100, true, command(1, {0x81, 0x80}), LrcCheck::None);
  // A4 06 is 0x06A4, or 1700 tenths, hence 170.00 in the expected line: the fields are decoded
  // even though the check failed.
  line(125, false, bytes(encodeReply(1, Bytes{0x81, 0, 0xA4, 0x06}, 0x55)), LrcCheck::Failed);
  line(200, true, command(1, kPoll), LrcCheck::None);  // silence
  line(300, true, command(1, kPoll), LrcCheck::None);
  // Noise does not end the wait for an answer. The reply at 330 still counts as good, with its
  // latency of 30 ms measured from the poll at 300.
  line(310, false, QByteArray("\x41\x03", 2), LrcCheck::None);
  line(330, false, bytes(encodeReply(1, kPollReply, 1)), LrcCheck::Held);
  log += QStringLiteral("2026-12-21T13:50:01.350 a line the log wrote that is no frame\n");
  line(400, true, command(1, {0x9F, 0x80}), LrcCheck::None);
  // This line and the one at 125 both carry a failed check. What tells them apart is the address:
  // a reply from 2 to a command for 1 is reported as a wrong address, and it uses up the wait, so
  // the proper answer at 440 is late.
  line(420, false, bytes(encodeReply(2, Bytes{0x9F, 2}, 2)), LrcCheck::Failed);
  line(440, false, bytes(encodeReply(1, Bytes{0x9F, 1}, 1)), LrcCheck::Held);
  line(500, true, command(1, kPoll), LrcCheck::None);  // the log ends in silence
  return log;
}

// The decoded lines, header first, runs of spaces taken as one.
const QStringList kExpected{
    "Time (ms) Dir Addr Op Name Outcome Latency (ms) Fields",
    "0.0 TX 1 31 Poll pan 0 tilt 0 · zoom1 0 focus1 0 zoom2 0 "
    "focus2 0",
    "31.0 RX 1 31 Poll reply good 31.0 pan 12.30 tilt -4.50 · moving CW · soft "
    "limit CW · zoom1 0 focus1 0 zoom2 0 focus2 0 · cam 0/0 bytes",
    "100.0 TX 1 81 Get soft limit limit CW",
    "125.0 RX 1 81 Soft limit bad LRC 25.0 limit CW 170.00",
    "200.0 TX 1 31 Poll pan 0 tilt 0 · zoom1 0 focus1 0 zoom2 "
    "0 focus2 0",
    "(no reply)",
    "300.0 TX 1 31 Poll pan 0 tilt 0 · zoom1 0 focus1 0 zoom2 "
    "0 focus2 0",
    "310.0 RX noise 41 03",
    "330.0 RX 1 31 Poll reply good 30.0 pan 12.30 tilt -4.50 · moving CW · soft "
    "limit CW · zoom1 0 focus1 0 zoom2 0 focus2 0 · cam 0/0 bytes",
    "2026-12-21T13:50:01.350 a line the log wrote that is no frame",
    "400.0 TX 1 9F Get unit ID get",
    "420.0 RX 2 9F Unit ID wrong address 20.0 ID 2",
    "440.0 RX 1 9F Unit ID late 40.0 ID 1",
    "500.0 TX 1 31 Poll pan 0 tilt 0 · zoom1 0 focus1 0 zoom2 "
    "0 focus2 0",
    "(no reply)",
};

// Column padding is squeezed out on both sides of the comparison, so a change of column width does
// not break these tests.
QStringList simplified(QStringList lines) {
  for (QString& l : lines) l = l.simplified();
  return lines;
}

}  // namespace

class LogDecoderTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void goodSpoiltAndSilentLines() { QCOMPARE(simplified(decodeLog(sampleLog())), kExpected); }

  void decodesWithoutADisplay() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sent-in.log"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(sampleLog().toLatin1());
    // Closing flushes the buffered text to disk before the other process opens the file.
    f.close();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these variables gone, a program that tried to open a window system connection would
    // have none to find, so success shows that decoding starts without one.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("VANTELOR_BIN"), {QStringLiteral("--decode-log"), path});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(simplified(out), kExpected);

    // The same QProcess is started again once it has finished, so the environment without a
    // display applies to this run too. A file that cannot be opened must give exit code 1 and be
    // named on standard error.
    p.start(qEnvironmentVariable("VANTELOR_BIN"), {QStringLiteral("--decode-log"), dir.filePath("missing.log")});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(p.readAllStandardError().contains("missing.log"));
  }
};

QTEST_GUILESS_MAIN(LogDecoderTest)
#include "tst_log_decoder.moc"
