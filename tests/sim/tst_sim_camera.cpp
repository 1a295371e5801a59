// The cameras on the simulated unit's camera ports: what each answers to the
// packet command set and to ASCII lines, when its answer reaches the polls
// (after the port's response timeout of quiet), and what the port settings
// and the camera power do to it.

#include <QTest>

#include "SimFixture.h"
#include "TestSupport.h"

using namespace vt;
using namespace vt::sim;
using vt::test::answer;
using vt::test::hex;
using vt::test::hexText;

namespace {

// Where the poll reply holds the number of bytes that follow for each camera. The bytes themselves
// start at index 14, camera 1's first.
constexpr std::size_t kCam1Count = 12, kCam2Count = 13;

// A command heard by the unit at ms on its clock.
std::vector<std::uint8_t> at(SimUnit& unit, qint64 ms, const QString& payload) {
  // The clock is set before the command is fed, so the unit sees it at that time. The tests only
  // ever move it forward.
  unit.setNowUs(ms * 1000);
  return answer(unit, hex(payload));
}

// The passthrough of data to a camera.
QString passthrough(int camera, const QString& data) {
  // The second byte carries both the camera, in its top bit, and the length: two bytes for camera
  // 2 give 0x82. The length must therefore stay below 128; the longest line used here has 80
  // bytes.
  const auto bytes = hex(data);
  return QStringLiteral("62 %1 %2")
      .arg(int((camera ? 0x80 : 0) | bytes.size()), 2, 16, QLatin1Char('0'))
      .arg(hexText(bytes));
}

struct CameraBytes {
  QString cam1, cam2;
};

// Polling takes the waiting bytes out of the unit, so a second poll does not see them again. A
// test that wants both cameras has to read them from one call.
CameraBytes pollAt(SimUnit& unit, qint64 ms) {
  const auto r = at(unit, ms, QStringLiteral("31 00 00 00 00 00 00 00"));
  // Anything shorter than the fixed part has no counts to read. The text returned instead shows up
  // in the failed comparison.
  if (r.size() < 14) return {QStringLiteral("no reply"), {}};
  const auto first = r.begin() + 14, second = first + r[kCam1Count];
  return {hexText({first, second}), hexText({second, second + r[kCam2Count]})};
}

// Sends data to camera 1 at 0 ms and returns what the poll at 300 ms carries for it.
QString cameraAnswer(SimUnit& unit, const QString& data, qint64 atMs = 0) {
  // The 300 ms cover the trip to the camera and back as well as the response timeout. Calls in a
  // row must be at least that far apart for the clock to keep going forward.
  at(unit, atMs, passthrough(0, data));
  return pollAt(unit, atMs + 300).cam1;
}

}  // namespace

// Everything goes through the unit as it would from the station: data is sent with the passthrough
// command and the camera's answer is collected by a later poll. Each test starts with a new
// SimUnit, so the cameras begin in their initial state: powered, zoomed out to wide and in manual
// focus.
class SimCameraTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void answersTheCommandSet_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");
    // 90 41 FF acknowledges and 90 51 FF reports completion. Both come back in one poll, as the
    // drive command completes at once even though the zoom goes on moving.
    QTest::newRow("zoom tele") << "81 01 04 07 02 FF"
                               << "90 41 FF 90 51 FF";
    // In 0x35 the high digit 3 is the direction, wide, and the low digit 5 the speed.
    QTest::newRow("zoom wide at speed 5") << "81 01 04 07 35 FF"
                                          << "90 41 FF 90 51 FF";
    QTest::newRow("zoom stop") << "81 01 04 07 00 FF"
                               << "90 41 FF 90 51 FF";
    QTest::newRow("focus near") << "81 01 04 08 03 FF"
                                << "90 41 FF 90 51 FF";
    QTest::newRow("focus auto") << "81 01 04 38 02 FF"
                                << "90 41 FF 90 51 FF";
    QTest::newRow("power off") << "81 01 04 00 03 FF"
                               << "90 41 FF 90 51 FF";
    QTest::newRow("interface clear") << "81 01 00 01 FF"
                                     << "90 50 FF";
    QTest::newRow("zoom position at wide") << "81 09 04 47 FF"
                                           << "90 50 00 00 00 00 FF";
    QTest::newRow("focus position") << "81 09 04 48 FF"
                                    << "90 50 06 00 00 00 FF";
    QTest::newRow("power inquiry") << "81 09 04 00 FF"
                                   << "90 50 02 FF";
    QTest::newRow("focus mode inquiry") << "81 09 04 38 FF"
                                        << "90 50 03 FF";
    // The camera answers a broadcast with the address number raised by one, ready for the next
    // camera in a chain.
    QTest::newRow("address set, broadcast") << "88 30 01 FF"
                                            << "88 30 02 FF";
    QTest::newRow("unknown command") << "81 01 04 7E 01 FF"
                                     << "90 60 02 FF";
    QTest::newRow("unknown inquiry") << "81 09 7E FF"
                                     << "90 60 02 FF";
    // The high digit 4 is neither tele (2) nor wide (3), so the byte is refused as a syntax error.
    QTest::newRow("zoom with a bad speed byte") << "81 01 04 07 45 FF"
                                                << "90 60 02 FF";
    // Seventeen bytes with the terminator, one more than a packet may have; the error code is 01
    // here, not the 02 of an unknown command.
    QTest::newRow("packet too long") << "81 01 04 07 02 00 00 00 00 00 00 00 00 00 00 00 FF"
                                     << "90 60 01 FF";
    QTest::newRow("cancel of an idle socket") << "81 21 FF"
                                              << "90 61 05 FF";
    QTest::newRow("another camera's address") << "82 01 04 07 02 FF"
                                              << "";
    QTest::newRow("ASCII line is echoed") << "5A 4F 4F 4D 0D"
                                          << "5A 4F 4F 4D 0D";
    QTest::newRow("ASCII without its line end waits") << "5A 4F 4F 4D"
                                                      << "";
  }
  void answersTheCommandSet() {
    QFETCH(QString, command);
    QFETCH(QString, reply);
    SimUnit unit;
    QCOMPARE(cameraAnswer(unit, command), reply);
  }

  // One step is 9 ms. The answer is on the line by about 15 ms and the quiet is counted from
  // there: for 10 steps that is about 105 ms, between the polls at 80 and 120. With 1 step it is
  // about 24 ms, so the poll at 10 is still too early.
  void theAnswerWaitsForTheResponseTimeoutOfQuiet_data() {
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("notYetMs");
    QTest::addColumn<int>("completeMs");
    QTest::newRow("90 ms") << 10 << 80 << 120;
    QTest::newRow("900 ms") << 100 << 850 << 950;
    QTest::newRow("9 ms") << 1 << 10 << 30;
  }
  void theAnswerWaitsForTheResponseTimeoutOfQuiet() {
    QFETCH(int, steps);
    QFETCH(int, notYetMs);
    QFETCH(int, completeMs);
    SimUnit unit;
    // The timeout has to be set before the data goes out, so that this answer is already held back
    // by it.
    at(unit, 0, QStringLiteral("65 %1 0A").arg(steps, 2, 16, QLatin1Char('0')));
    // Six bytes out and six back at 9600 baud, the camera's answer is on the line by about 15 ms.
    at(unit, 0, passthrough(0, QStringLiteral("81 01 04 07 02 FF")));
    QCOMPARE(pollAt(unit, notYetMs).cam1, QString());
    QCOMPARE(pollAt(unit, completeMs).cam1, QStringLiteral("90 41 FF 90 51 FF"));
    QCOMPARE(pollAt(unit, completeMs + 100).cam1, QString());  // handed back once
  }

  void zoomMovesInTimeAndReportsItsPosition() {
    SimUnit unit;
    // Tele at standard speed for one second: a quarter of the range.
    cameraAnswer(unit, QStringLiteral("81 01 04 07 02 FF"), 0);
    cameraAnswer(unit, QStringLiteral("81 01 04 07 00 FF"), 1000);
    // Each of the four bytes carries one hex digit, so 01 00 00 00 is 0x1000. The zoom ran from
    // the first command to the stop, one second apart, and must not drift on until the inquiry at
    // 2000.
    QCOMPARE(cameraAnswer(unit, QStringLiteral("81 09 04 47 FF"), 2000), QStringLiteral("90 50 01 00 00 00 FF"));
    // A direct move back to wide is acknowledged at once and completes when it arrives, a second later.
    at(unit, 3000, passthrough(0, QStringLiteral("81 01 04 47 00 00 00 00 FF")));
    QCOMPARE(pollAt(unit, 3500).cam1, QStringLiteral("90 41 FF"));
    QCOMPARE(pollAt(unit, 3900).cam1, QString());
    // The move ends at about 4000 ms, and its completion still has to wait out the quiet time, so
    // a poll at 4200 can carry it.
    QCOMPARE(pollAt(unit, 4200).cam1, QStringLiteral("90 51 FF"));
    QCOMPARE(cameraAnswer(unit, QStringLiteral("81 09 04 47 FF"), 5000), QStringLiteral("90 50 00 00 00 00 FF"));
  }

  void aNewMoveCancelsTheDirectMoveOfTheSameDrive() {
    SimUnit unit;
    // The target 0x4000 is four times the distance covered in one second, so the move is still
    // under way when the stop arrives at 1000.
    at(unit, 0, passthrough(0, QStringLiteral("81 01 04 47 04 00 00 00 FF")));
    QCOMPARE(pollAt(unit, 300).cam1, QStringLiteral("90 41 FF"));
    // The direct move is reported as cancelled first (61 04); then the stop gets its own
    // acknowledgement and completion.
    QCOMPARE(cameraAnswer(unit, QStringLiteral("81 01 04 07 00 FF"), 1000),
             QStringLiteral("90 61 04 FF 90 41 FF 90 51 FF"));
  }

  void inAutomaticFocusManualFocusIsNotExecutable() {
    SimUnit unit;
    cameraAnswer(unit, QStringLiteral("81 01 04 38 02 FF"), 0);
    QCOMPARE(cameraAnswer(unit, QStringLiteral("81 01 04 08 02 FF"), 1000), QStringLiteral("90 61 41 FF"));
    // The refused focus command must not have switched the mode either: 02 is still automatic.
    QCOMPARE(cameraAnswer(unit, QStringLiteral("81 09 04 38 FF"), 2000), QStringLiteral("90 50 02 FF"));
  }

  // A zoom command is refused with the same 61 41 as manual focus in automatic mode. The power
  // inquiry reports 03 for standby, and power on is still carried out.
  void inStandbyTheCameraAnswersOnlyPowerAndInquiries() {
    SimUnit unit;
    cameraAnswer(unit, QStringLiteral("81 01 04 00 03 FF"), 0);
    QCOMPARE(cameraAnswer(unit, QStringLiteral("81 01 04 07 02 FF"), 1000), QStringLiteral("90 61 41 FF"));
    QCOMPARE(cameraAnswer(unit, QStringLiteral("81 09 04 00 FF"), 2000), QStringLiteral("90 50 03 FF"));
    QCOMPARE(cameraAnswer(unit, QStringLiteral("81 01 04 00 02 FF"), 3000), QStringLiteral("90 41 FF 90 51 FF"));
  }

  // Camera 1's port or power is changed; camera 2 answers all the same.
  void portSettingsAndPowerDecideWhetherTheCameraAnswers_data() {
    QTest::addColumn<QString>("config");
    QTest::addColumn<bool>("answers");
    QTest::newRow("factory settings") << "60 01 01" << true;
    // 0x19 is 0x01 with bits 3 and 4 added, and the port works as before.
    QTest::newRow("bits 3-4 do not matter") << "60 19 01" << true;
    QTest::newRow("port disabled") << "60 00 01" << false;
    QTest::newRow("another baud rate than the camera's") << "60 03 01" << false;
    // 0x21 keeps bit 0, which enables the port, and adds bit 5, which selects RS-422.
    QTest::newRow("RS-422 to an RS-232 camera") << "60 21 01" << false;
    QTest::newRow("camera switched off") << "63 09" << false;
  }
  void portSettingsAndPowerDecideWhetherTheCameraAnswers() {
    QFETCH(QString, config);
    QFETCH(bool, answers);
    SimUnit unit;
    // The setting comes first, so that the data after it already meets the changed port.
    at(unit, 0, config);
    // The two lines differ, so an answer that turned up under the wrong camera would be noticed.
    at(unit, 0, passthrough(0, QStringLiteral("41 0D")));
    at(unit, 0, passthrough(1, QStringLiteral("42 0D")));
    const CameraBytes b = pollAt(unit, 300);
    QCOMPARE(b.cam1, answers ? QStringLiteral("41 0D") : QString());
    QCOMPARE(b.cam2, QStringLiteral("42 0D"));
  }

  void answersBeyondOneReplyWaitForTheNextPoll() {
    SimUnit unit;
    // 80 bytes with the line end. Three such lines for camera 1 and one for camera 2 make 320
    // bytes to be echoed, more than one reply can hold.
    QString line = QStringLiteral("41 ").repeated(79) + QStringLiteral("0D");
    for (int i = 0; i < 3; ++i) at(unit, 0, passthrough(0, line));
    at(unit, 0, passthrough(1, line));
    auto r = at(unit, 1000, QStringLiteral("31 00 00 00 00 00 00 00"));
    QCOMPARE(int(r[kCam1Count]), 240);
    // Camera 1 is served first and takes 240 of the 241, which leaves room for a single byte of
    // camera 2.
    QCOMPARE(int(r[kCam2Count]), 1);  // 241 bytes at most
    QCOMPARE(r.size(), std::size_t(14 + 241));
    r = at(unit, 1100, QStringLiteral("31 00 00 00 00 00 00 00"));
    QCOMPARE(int(r[kCam1Count]), 0);
    // The rest of camera 2's 80 bytes: the one already handed over is not repeated, and none is
    // lost.
    QCOMPARE(int(r[kCam2Count]), 79);
  }
};

// No window is needed, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(SimCameraTest)
#include "tst_sim_camera.moc"
