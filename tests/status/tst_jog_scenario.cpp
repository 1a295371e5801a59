// The station against the in-process simulated unit in virtual time: jog into
// a soft limit, override it, jog past it and set a new limit there; hold a
// jog key and let it go.

#include "FrameWatch.h"
#include "JogModel.h"
#include "ManualClock.h"
#include "SimPort.h"
#include "SimUnit.h"
#include "SoftLimits.h"
#include "Station.h"
#include "StatusModel.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vt;
using vt::test::onWritten;

namespace {

// A station on the simulated unit, started in virtual time.
struct Online {
  QTemporaryDir dir;
  ManualClock clock;
  std::unique_ptr<Station> station;

  Online() {
    StationOptions o;
    o.simulate = true;
    o.settingsDir = dir.path();
    o.clock = &clock;
    station = std::make_unique<Station>(o);
    station->load();
  }
  bool start() {
    station->session().start();
    return clock.runUntil([this] { return station->tabsEnabled(); }, 20000);
  }
};

}  // namespace

class JogScenarioTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void jogIntoALimitOverrideItAndSetANewOne() {
    Online r;
    QVERIFY(r.start());
    ManualClock& clock = r.clock;
    Station& st = *r.station;
    StatusModel& status = st.status();
    SoftLimits& limits = st.softLimits();
    JogModel& jog = st.jog();
    QCOMPARE(st.currentTab(), int(TabJog));
    QVERIFY(jog.JogEnabled());
    QCOMPARE(limits.PanMaxLimit(), 170.0f);
    QCOMPARE(status.PanPos(), 12.3f);

    // Right of centre: the platform turns CW, at a quarter of its top speed.
    jog.padPress(75, 60, false, true);
    QVERIFY(clock.runUntil([&] { return status.PanPos() > 20; }, 5000));
    QCOMPARE(status.lamp(Lamp::CWLed), LampColour::Green);
    QCOMPARE(status.lamp(Lamp::UpLed), LampColour::LightGrey);

    // On to the CW soft limit, where it stops.
    QVERIFY(clock.runUntil([&] { return status.lamp(Lamp::CWLed) == LampColour::Yellow; }, 15000));
    QCOMPARE(status.PanPos(), 170.0f);
    clock.advanceMs(1000);
    QCOMPARE(status.PanPos(), 170.0f);

    // Override: the unit reports it, and the platform goes on past the limit.
    limits.toggleOverride();
    QVERIFY(clock.runUntil([&] { return status.lamp(Lamp::SLOverLed) == LampColour::Red; }, 1000));
    QVERIFY(clock.runUntil([&] { return status.PanPos() > 171; }, 5000));
    QCOMPARE(status.lamp(Lamp::CWLed), LampColour::Green);

    // Release, and set the CW limit where it stands.
    jog.padRelease();
    clock.advanceMs(1500);
    const float here = status.PanPos();
    QVERIFY(here > 171 && here < 175);  // short of the mechanical end
    limits.setLimitHere(LimitCw);
    QVERIFY(clock.runUntil([&] { return limits.PanMaxLimit() == here; }, 1000));
    QCOMPARE(limits.labelText(LimitCw), QString::number(double(here), 'f', 2));
    QCOMPARE(status.gauge().needleValue(NeedlePanMax), double(here));
    QCOMPARE(status.gauge().band(BandPanBeyondCw).start, double(here));

    // Override off: the platform stands at its new limit.
    limits.toggleOverride();
    QVERIFY(clock.runUntil([&] { return status.lamp(Lamp::CWLed) == LampColour::Yellow; }, 1000));
    QCOMPARE(status.lamp(Lamp::SLOverLed), LampColour::LightGrey);
  }

  // Hold Right: the pan grows while the key is held, auto-repeat and all, and stops on the release.
  void holdRightAndLetGo() {
    Online r;
    QVERIFY(r.start());
    JogModel& jog = r.station->jog();
    const StatusModel& status = r.station->status();
    const float start = status.PanPos();
    const float tilt = status.TiltPos();
    QVERIFY(jog.keyPress(Qt::Key_Right, {}, false));
    for (int i = 0; i < 20; ++i) {  // 2 s of the key's repeats
      r.clock.advanceMs(100);
      jog.keyRelease(Qt::Key_Right, {}, true);
      jog.keyPress(Qt::Key_Right, {}, true);
    }
    const float held = status.PanPos();
    QVERIFY2(held > start + 5, qPrintable(QString::number(double(held))));
    QCOMPARE(status.TiltPos(), tilt);
    QVERIFY(jog.keyRelease(Qt::Key_Right, {}, false));
    r.clock.advanceMs(1500);  // the unit hears the release and slows to a stop
    const float stopped = status.PanPos();
    r.clock.advanceMs(1000);
    QCOMPARE(status.PanPos(), stopped);
    QVERIFY(stopped >= held);
  }

  // Exit sends its stop bit with the jog bytes at 0; a port that fails clears them too.
  void exitAndPortLossStopTheJog() {
    Online r;
    QVERIFY(r.start());
    ManualClock& clock = r.clock;
    Station& st = *r.station;

    st.jog().padPress(110, 10, false, true);
    clock.advanceMs(300);
    QVERIFY(st.simUnit().state().platform.jog[0] != 0);
    emit st.simPort().PortLost(QStringLiteral("cable pulled"));
    QVERIFY(!st.jog().moving());

    st.session().start();
    QVERIFY(
        clock.runUntil([&] { return st.tabsEnabled() && st.session().captionState() == LinkState::Online; }, 20000));
    st.jog().padPress(110, 10, false, true);
    st.jog().lensPress(Zoom1Strip, 20, 10, true);
    clock.advanceMs(300);
    std::vector<std::uint8_t> stopPoll;
    onWritten(st.link(), this, [&](std::uint8_t, bool poll) {
      const auto& tx = st.link().TxBuf();
      if (poll && (tx[1] & 0x02)) stopPoll.assign(tx.begin(), tx.begin() + 8);
    });
    bool exited = false;
    connect(&st, &Station::exitFinished, this, [&] { exited = true; });
    st.session().exit();
    QVERIFY(clock.runUntil([&] { return exited; }, 2000));
    QCOMPARE(stopPoll, (std::vector<std::uint8_t>{0x31, 0x02, 0, 0, 0, 0, 0, 0}));
  }
};

QTEST_GUILESS_MAIN(JogScenarioTest)
#include "tst_jog_scenario.moc"
