// The camera ports, video and power, auxiliary outputs, response timeouts and
// lens configuration: what the replies 0x60, 0x61, 0x63, 0x65 and 0x66 set
// (and that setting them sends nothing), the label and spin rules, the
// commands the controls send, and video/power and aux read again, as asked
// and after a tour, against the simulated unit.

#include "CameraConfig.h"
#include "CameraRig.h"
#include "LensConfig.h"
#include "SimUnit.h"
#include "TestSupport.h"
#include "TourRunner.h"

#include <QTest>

using namespace vt;
using vt::test::CameraRig;

namespace {

// Feeds reply payloads to a station through the dispatch table, or lets the simulated unit answer,
// and compares the camera and lens models' visible state and the commands they send. The models
// keep a copy of the unit's settings: replies set it, controls change it and Set commands send it.
// The helpers put a model's state on one line, so a test row can state it as text. sent() advances
// the clock and empties the record, so each call shows only what went out since the last, and
// replies to it may have arrived.
QString ports(const CameraConfig& c) {
  return QStringLiteral("%1/%2 %3/%4").arg(c.baudLabel(0), c.levelLabel(0), c.baudLabel(1), c.levelLabel(1));
}

// Video is -1 while nothing is selected, otherwise 0 or 1 for the camera and 2 for blank. The
// digits after it are 1 for on, starting with camera 1 and with output 0.
QString videoPower(const CameraConfig& c) {
  return QStringLiteral("video %1 power %2%3 aux %4%5%6%7")
      .arg(c.videoSelection())
      .arg(int(c.powerChecked(0)))
      .arg(int(c.powerChecked(1)))
      .arg(int(c.auxChecked(0)))
      .arg(int(c.auxChecked(1)))
      .arg(int(c.auxChecked(2)))
      .arg(int(c.auxChecked(3)));
}

QString lens(const LensConfig& l) {
  QString boxes;
  for (int cam = 0; cam < 2; ++cam) {
    // Bits 6 down to 1 are those with a check box: 0x41 gives "x.....", its bit 0 unseen.
    for (int bit = 6; bit >= 1; --bit) boxes += l.checked(cam, bit) ? QLatin1Char('x') : QLatin1Char('.');
    boxes += QLatin1Char(' ');
  }
  return boxes + QStringLiteral("zoom %1 %2 focus %3 %4")
                     .arg(l.zoomMin(0))
                     .arg(l.zoomMin(1))
                     .arg(l.focusMin(0))
                     .arg(l.focusMin(1));
}

}  // namespace

class CameraConfigTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // Each reply is shown, sends nothing, and a following Set sends the station's copy.
  void repliesSetTheCopyAndSendNothing_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("setSends");
    // 0xE5 without bits 6-7 is 0x25: the low three bits, 5, are 38.4 and bit 5 is RS-422. 0x03 is
    // 19.2 with bit 5 clear, RS-232.
    QTest::newRow("0x60 bits 6-7 dropped") << "60 E5 03"
                                           << "38.4/422 19.2/232"
                                           << "60 25 03";
    QTest::newRow("0x60 bits 3-4 kept") << "60 18 21"
                                        << "Dis/232 9.6/422"
                                        << "60 18 21";
    // A count is 9 ms: 1 shows 9ms and 0x64, which is 100, shows 900ms.
    QTest::newRow("0x65 in range") << "65 01 64"
                                   << "9ms 900ms"
                                   << "65 01 64";
    // The range is 1 to 100, so 0 and 0x65 (101) both show *U*, and the copy is set to 1, which is
    // what Set then sends.
    QTest::newRow("0x65 out of range") << "65 00 65"
                                       << "*U* *U*"
                                       << "65 01 01";
    // The bytes are configuration, zoom and focus for camera 1, then the same for camera 2. 0xFF
    // is kept as 0x7F and 0x81 as 0x01, whose only bit has no check box.
    QTest::newRow("0x61 bit 7 dropped, bit 0 kept") << "61 FF 00 FF 81 0A 0B"
                                                    << "xxxxxx ...... zoom 0 10 focus 255 11"
                                                    << "61 7F 00 FF 01 0A 0B";
  }
  void repliesSetTheCopyAndSendNothing() {
    QFETCH(QString, reply);
    QFETCH(QString, shown);
    QFETCH(QString, setSends);
    CameraRig r;
    // Armed, so that the silence after the reply is not merely that of disarmed controls.
    r.arm();
    CameraConfig& c = r.station->cameraConfig();
    LensConfig& l = r.station->lensConfig();
    r.reply(reply);
    const QString op = reply.left(2);
    if (op == QLatin1String("60")) QCOMPARE(ports(c), shown);
    if (op == QLatin1String("65")) QCOMPARE(c.timeoutLabel(0) + QLatin1Char(' ') + c.timeoutLabel(1), shown);
    if (op == QLatin1String("61")) QCOMPARE(lens(l), shown);
    // This call also empties the record, so the list after the Set holds that command alone.
    QCOMPARE(r.sent(), QStringList());
    if (op == QLatin1String("60")) c.setCameraPorts();
    if (op == QLatin1String("65")) c.setCameraTimeouts();
    if (op == QLatin1String("61")) l.setLensConfig();
    QCOMPARE(r.sent(), QStringList{setSends});
  }

  void videoPowerAndAuxRepliesSetTheControls_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("shown");
    // Bits 0 and 1 are the video of cameras 1 and 2; with both set camera 1 is shown.
    QTest::newRow("0x63 camera 1 wins over camera 2") << "63 03"
                                                      << "video 0 power 00 aux 0000";
    // Only the low half counts: 6 is bit 1, camera 2's video, and bit 2, camera 1's power.
    QTest::newRow("0x63 camera 2, camera 1 powered") << "63 F6"
                                                     << "video 1 power 10 aux 0000";
    QTest::newRow("0x63 blank, both powered") << "63 0C"
                                              << "video 2 power 11 aux 0000";
    // 0xF5 keeps its low half 5, outputs 0 and 2. The video stays at -1 because no 0x63 reply has
    // come.
    QTest::newRow("0x66 low four bits") << "66 F5"
                                        << "video -1 power 00 aux 1010";
  }
  void videoPowerAndAuxRepliesSetTheControls() {
    QFETCH(QString, reply);
    QFETCH(QString, shown);
    // Run both ways because setting controls from a reply could easily send when armed, or change
    // the arming itself.
    for (const bool armed : {false, true}) {
      CameraRig r;
      r.arm(armed);
      r.reply(reply);
      QCOMPARE(videoPower(r.station->cameraConfig()), shown);
      QCOMPARE(r.sent(), QStringList());
      QCOMPARE(r.station->session().UiArmed(), armed);  // a reply neither arms nor disarms the controls
    }
  }

  void controlsThatSendAtOnceSendOnlyWhileArmed() {
    CameraRig r;
    CameraConfig& c = r.station->cameraConfig();
    c.selectVideo(kVideoCam2);
    c.setPower(0, true);
    c.setAux(3, true);
    // While disarmed a control does not even change the copy, so no unsent choice goes out with a
    // later command.
    QCOMPARE(videoPower(c), QStringLiteral("video -1 power 00 aux 0000"));
    QCOMPARE(r.sent(), QStringList());
    r.arm();
    r.reply(QStringLiteral("63 05"));  // camera 1 video and power
    c.selectVideo(kVideoCam2);
    c.setPower(1, true);
    c.setAux(3, true);
    c.setAux(0, true);
    c.selectVideo(kVideoBlank);
    // From 05 the video change gives 06, camera 2's power adds 08 to make 0E, and blank clears the
    // two video bits to leave 0C. Aux is a copy of its own: 08, then 09.
    QCOMPARE(r.sent(), (QStringList{"63 06", "63 0E", "66 08", "66 09", "63 0C"}));
  }

  void storeSendsTheControlsAsThePowerUpState_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("sends");
    // The store command is the present state with 0x40 added: 0x0C becomes 0x4C.
    QTest::newRow("blank video, both powered") << "63 0C"
                                               << "63 4C";
    QTest::newRow("camera 2 video, none powered") << "63 02"
                                                  << "63 42";
    QTest::newRow("no reply yet: nothing selected") << ""
                                                    << "63 40";
  }
  void storeSendsTheControlsAsThePowerUpState() {
    QFETCH(QString, state);
    QFETCH(QString, sends);
    CameraRig r;  // not armed: the store button does not depend on it
    if (!state.isEmpty()) r.reply(state);
    r.station->cameraConfig().storePowerUpState();
    QCOMPARE(r.sent(), QStringList{sends});
    // The store bit goes into the command only; kept in the copy, it would go out again with the
    // next video or power click.
    QCOMPARE(r.station->cameraConfig().VideoPowerCfg() & 0x40, 0);
  }

  void baudAndLevelLabelsCycleTheCopy() {
    CameraRig r;
    CameraConfig& c = r.station->cameraConfig();
    // Before any reply the label is a plain 0; a reply whose baud bits are 0 shows Dis instead.
    QCOMPARE(ports(c), QStringLiteral("0/0 0/0"));
    c.cycleBaud(0);
    QCOMPARE(c.baudLabel(0), QStringLiteral("9.6"));
    QCOMPARE(c.CamPortCfg(0), std::uint8_t(1));
    r.reply(QStringLiteral("60 3F 00"));  // 115.2, RS-422, bits 3-4 set
    // The baud bits go from 7 round to 0 without touching the others: 0x3F becomes 0x38.
    c.cycleBaud(0);
    QCOMPARE(c.baudLabel(0), QStringLiteral("Dis"));
    QCOMPARE(c.CamPortCfg(0), std::uint8_t(0x38));
    // Toggling the level flips bit 5: 0x38 becomes 0x18 for the first port and 0x00 becomes 0x20
    // for the second.
    c.toggleLevel(0);
    c.toggleLevel(1);
    QCOMPARE(ports(c), QStringLiteral("Dis/232 Dis/422"));
    QCOMPARE(c.CamPortCfg(0), std::uint8_t(0x18));
    QCOMPARE(r.sent(), QStringList());  // labels change only the copy
    c.setCameraPorts();
    QCOMPARE(r.sent(), QStringList{"60 18 20"});
  }

  void spinsStayWithinTheirBounds_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("shown");
    // The copy starts at 0, below the range, and a step down leaves it there; only the label
    // changes, from 0 to 0ms.
    QTest::newRow("timeout down before any reply") << "" << -1 << "0ms";
    QTest::newRow("timeout up before any reply") << "" << 1 << "9ms";
    QTest::newRow("timeout up at 100") << "65 64 64" << 1 << "900ms";
    QTest::newRow("timeout down at 1") << "65 01 01" << -1 << "9ms";
    // The reply's 0 was taken as 1, so the step down stays at 1 and the label changes from *U* to
    // 9ms.
    QTest::newRow("timeout down after *U*") << "65 00 00" << -1 << "9ms";
    // The value fills a byte, so without the bound a step up from 255 would wrap to 0.
    QTest::newRow("zoom min up at 255") << "61 00 FF 00 00 00 00" << 1 << "255";
    QTest::newRow("zoom min down at 0") << "61 00 00 00 00 00 00" << -1 << "0";
  }
  void spinsStayWithinTheirBounds() {
    QFETCH(QString, reply);
    QFETCH(int, step);
    QFETCH(QString, shown);
    CameraRig r;
    if (!reply.isEmpty()) r.reply(reply);
    // The row's name chooses the model: a zoom row must begin with "zoom", or it would test the
    // timeout instead.
    if (QByteArray(QTest::currentDataTag()).startsWith("zoom")) {
      r.station->lensConfig().spinZoomMin(0, step);
      QCOMPARE(QString::number(r.station->lensConfig().zoomMin(0)), shown);
    } else {
      r.station->cameraConfig().spinTimeout(0, step);
      QCOMPARE(r.station->cameraConfig().timeoutLabel(0), shown);
    }
    QCOMPARE(r.sent(), QStringList());
  }

  void getsAndSetsBeforeAnyReplySendTheInitialCopy() {
    CameraRig r;
    r.station->cameraConfig().setCameraTimeouts();
    r.station->cameraConfig().getCameraPorts();
    r.station->cameraConfig().getCameraTimeouts();
    r.station->lensConfig().getLensConfig();
    // A get has 0x80 in its first byte in place of the copy's, and the other bytes carry the copy,
    // here still 0.
    QCOMPARE(r.sent(), (QStringList{"65 00 00", "60 80 00", "65 80 00", "61 80 00 00 00 00 00"}));
  }

  // GetVidBut and GetAuxBut read what the unit holds now, changed behind the station's back.
  void getButtonsReadTheUnit() {
    CameraRig r;
    sim::SimState& unit = r.station->simUnit().state();
    unit.cameras.videoPower = 0x06;  // camera 2 video, camera 1 powered
    unit.cameras.aux = 0x09;
    CameraConfig& c = r.station->cameraConfig();
    c.getVideoPower();
    // Must come before the check of the model: advancing the clock here is what lets the unit's
    // reply arrive.
    QCOMPARE(r.sent(), QStringList{"63 80"});
    QCOMPARE(videoPower(c), QStringLiteral("video 1 power 10 aux 0000"));
    c.getAuxOutputs();
    QCOMPARE(r.sent(), QStringList{"66 80"});
    QCOMPARE(videoPower(c), QStringLiteral("video 1 power 10 aux 1001"));
    QCOMPARE(r.station->readGapsText(), QString());
  }

  // The gets are reads: a lost answer is asked for again, and one the unit
  // never gives is named in the status bar until a later read gets it.
  void aGetWithoutAnswerIsAskedAgainThenNamed() {
    CameraRig r;
    sim::Faults& faults = r.station->simUnit().faults();
    CameraConfig& c = r.station->cameraConfig();
    faults.dropReplies[0x63] = 1;
    c.getVideoPower();
    // The wait for the answer and the second request take longer than the 600 ms that sent()
    // allows.
    r.clock.advanceMs(2000);
    QCOMPARE(r.sent(), (QStringList{"63 80", "63 80"}));
    QCOMPARE(c.videoSelection(), kVideoCam1);
    QCOMPARE(r.station->readGapsText(), QString());
    // Three lost replies use up the attempts, while the single one above was made good by the
    // second.
    faults.dropReplies[0x66] = 3;
    c.getAuxOutputs();
    r.clock.advanceMs(3000);
    QCOMPARE(r.sent(), (QStringList{"66 80", "66 80", "66 80"}));
    QVERIFY2(r.station->readGapsText().contains(QStringLiteral("auxiliary outputs")),
             qPrintable(r.station->readGapsText()));
    // No replies are left to drop, so this read is answered and takes the name out of the status
    // text.
    c.getAuxOutputs();
    QCOMPARE(r.sent(), QStringList{"66 80"});
    QCOMPARE(r.station->readGapsText(), QString());
  }

  // A tour that switches the video leaves the camera frame showing the old
  // choice until it ends; then video/power and aux are read again, so that the
  // next power click sends the video the unit is showing, not the old one.
  void theEndOfATourReadsVideoAndAuxAgain_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("Stop") << true;
    QTest::newRow("a fault ends it") << false;
  }
  void theEndOfATourReadsVideoAndAuxAgain() {
    QFETCH(bool, stop);
    CameraRig r;
    r.arm();
    sim::SimUnit& unit = r.station->simUnit();
    CameraConfig& c = r.station->cameraConfig();
    c.getVideoPower();
    // Lets the answer arrive, so the copy really says camera 1 before the tour switches the unit
    // to camera 2.
    r.sent();
    QCOMPARE(c.videoSelection(), kVideoCam1);
    // Presets 1 and 2, one second each, switching to camera 2 at each.
    unit.state().tours.entries[0] = {sim::TourEntry{0x81, 0x01}, sim::TourEntry{0x82, 0x01}};
    QVERIFY(r.station->tourRunner().executeTour(0));
    QVERIFY(r.clock.runUntil([&] { return r.station->tourRunner().TourRunning(); }, 2000));
    QVERIFY(r.clock.runUntil([&] { return (unit.state().cameras.videoPower & 0x03) == 0x02; }, 30000));
    // Gives any update time to reach the station, so the next check shows that none comes during
    // the tour.
    r.clock.advanceMs(500);
    QCOMPARE(c.videoSelection(), kVideoCam1);  // nothing told the station yet
    // Forgets what the tour itself sent, so that only the reads after its end are compared.
    r.commands.clear();
    if (stop)
      r.station->stopClicked();
    else
      unit.setFault(sim::Pan, sim::kTimeoutFault, true);
    QVERIFY(r.clock.runUntil([&] { return !r.station->tourRunner().TourRunning(); }, 5000));
    QCOMPARE(r.sent(), (QStringList{"63 80", "66 80"}));
    QCOMPARE(c.videoSelection(), kVideoCam2);
    QCOMPARE(c.VideoPowerCfg(), std::uint8_t(unit.state().cameras.videoPower & 0x0F));
    // The command carries video and power together. From a copy still at camera 1 it would have
    // bit 0 set and switch the unit's video back.
    c.setPower(0, false);
    QCOMPARE(r.sent(), QStringList{"63 0A"});
    QCOMPARE(unit.state().cameras.videoPower, std::uint8_t(0x0A));  // camera 2 video kept, camera 1 off
  }

  void lensCheckBoxesChangeTheCopyOnlyWhileArmed() {
    CameraRig r;
    LensConfig& l = r.station->lensConfig();
    l.setChecked(0, 6, true);
    QCOMPARE(l.LensCfg(0), std::uint8_t(0));
    r.arm();
    r.reply(QStringLiteral("61 01 05 06 00 07 08"));
    l.setChecked(0, 6, true);
    l.setChecked(1, 1, true);
    l.setChecked(1, 0, true);  // bit 0 has no check box
    // Bit 7 has no check box either, so this changes nothing.
    l.setChecked(1, 7, true);
    QCOMPARE(r.sent(), QStringList());
    // The get carries the copy in bytes 2-6, the set all of it.
    l.getLensConfig();
    l.setLensConfig();
    // Camera 1 goes from 0x01 to 0x41 by bit 6, camera 2 from 0x00 to 0x02 by bit 1. In the get,
    // 0x80 stands in place of the 0x41.
    QCOMPARE(r.sent(), (QStringList{"61 80 05 06 02 07 08", "61 41 05 06 02 07 08"}));
  }

  void shortRepliesAreIgnored() {
    CameraRig r;
    // Each reply here is one byte short. It is dropped whole rather than used as far as it goes:
    // 0x25 would otherwise show as 38.4/422 on the first port.
    r.reply(QStringLiteral("60 25"));
    r.reply(QStringLiteral("65 05"));
    r.reply(QStringLiteral("61 7F 01 02 7F 03"));
    r.reply(QStringLiteral("63"));
    QCOMPARE(ports(r.station->cameraConfig()), QStringLiteral("0/0 0/0"));
    QCOMPARE(r.station->cameraConfig().timeoutLabel(0), QStringLiteral("0"));
    QCOMPARE(r.station->lensConfig().LensCfg(0), std::uint8_t(0));
    QCOMPARE(r.station->cameraConfig().videoSelection(), kVideoNone);
  }
};

QTEST_GUILESS_MAIN(CameraConfigTest)
#include "tst_camera_config.moc"
