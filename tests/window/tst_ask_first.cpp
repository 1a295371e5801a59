// Operations that lose something ask first, without stopping the poll; a Set
// ID offers to follow the unit; a Set button is marked while its values are
// changed on the page but not yet what the unit reports.

#include "CameraConfig.h"
#include "FactorySettings.h"
#include "LensConfig.h"
#include "MotionProfile.h"
#include "SimUnit.h"
#include "TestSupport.h"
#include "UnitIdentity.h"
#include "WindowRig.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace vt;
using vt::test::WindowRig;

namespace {

int heard(const WindowRig& r, int opcode) { return r.station->simUnit().framesHeard(std::uint8_t(opcode)); }

// Presses the control behind a question: a button, or a double-click on the second tour entry.
void press(WindowRig& r, const QString& control) {
  WindowRig::expectBox();
  if (control == QLatin1String("ScriptList")) {
    auto* list = r.find<QListWidget>(control);
    emit list->itemDoubleClicked(list->item(1));
    return;
  }
  r.find<QPushButton>(control)->click();
}

bool unsent(const WindowRig& r, const QString& set) { return r.find<QPushButton>(set)->property("Unsent").toBool(); }

}  // namespace

class AskFirstTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void asksBeforeALoss_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QString>("names");  // part of what the question says will be lost
    QTest::newRow("clear all presets") << "ClearPreBut" << int(TabPresets) << 0x94 << "all 32 presets";
    QTest::newRow("clear tour") << "ClearScriptBut" << int(TabTours) << 0x50 << "3 entries";
    QTest::newRow("delete tour entry") << "ScriptList" << int(TabTours) << 0x54 << "Tour 1";
    QTest::newRow("homing cycle") << "EncHomeBut" << int(TabSetup) << 0x9E << "move or tour under way";
    QTest::newRow("encoder align") << "InitEncBut" << int(TabFactory) << 0x9D << "alignment the unit holds now";
    QTest::newRow("set center") << "SetCenBut" << int(TabSetup) << 0x91 << "center the unit holds now";
    QTest::newRow("broadcast set id") << "BSetIDBut" << int(TabSetup) << 0x9F << "every unit";
  }
  void asksBeforeALoss() {
    QFETCH(QString, control);
    QFETCH(int, tab);
    QFETCH(int, opcode);
    QFETCH(QString, names);
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(tab);
    const int before = heard(r, opcode);

    press(r, control);
    QVERIFY2(r.question().contains(names), qPrintable(r.question()));
    const int polls = heard(r, 0x31);
    r.clock.advanceMs(1000);
    QVERIFY(heard(r, 0x31) > polls);  // the poll runs while the question stands
    QCOMPARE(heard(r, opcode), before);
    QVERIFY(r.answer(false));
    r.clock.advanceMs(1000);
    QCOMPARE(heard(r, opcode), before);  // Cancel: nothing on the wire
    QVERIFY(r.question().isEmpty());

    press(r, control);
    QVERIFY(r.answer(true));
    QVERIFY(r.clock.runUntil([&] { return heard(r, opcode) > before; }, 3000));
  }

  // After a Set ID the unit answers at its new address only: the station offers to follow it there.
  void followsTheUnitToItsNewId_data() {
    QTest::addColumn<bool>("follow");
    QTest::newRow("follow") << true;
    QTest::newRow("stay") << false;
  }
  void followsTheUnitToItsNewId() {
    QFETCH(bool, follow);
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabSetup);
    r.station->unitIdentity().setNewId(5);
    WindowRig::expectBox();
    r.click(QStringLiteral("SetIDBut"));
    QVERIFY(r.clock.runUntil([&] { return !r.question().isEmpty(); }, 2000));
    QVERIFY2(r.question().contains(QStringLiteral("address 5")), qPrintable(r.question()));
    QCOMPARE(r.station->simUnit().address(), std::uint8_t(5));
    QCOMPARE(r.station->unitIdentity().currentId(), 0);  // nothing moves before the answer
    QVERIFY(r.answer(follow));
    QCOMPARE(r.station->unitIdentity().currentId(), follow ? 5 : 0);
    QCOMPARE(r.station->unitIdentity().unfollowedId(), follow ? -1 : 5);
  }

  // A Set button is marked from a change on the page until the unit's reply matches.
  void setButtonsMarkUnsentChanges_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("tab");
    QTest::newRow("camera port") << "SetCamBut" << int(TabCamera);
    QTest::newRow("camera timeouts") << "SetCamTOBut" << int(TabCamera);
    QTest::newRow("lens configuration") << "SetLensBut" << int(TabCamera);
    QTest::newRow("motion profile") << "SetRateBut" << int(TabSetup);
    QTest::newRow("pan step rates") << "SetPStepBut" << int(TabFactory);
  }
  void setButtonsMarkUnsentChanges() {
    QFETCH(QString, set);
    QFETCH(int, tab);
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(tab);
    auto* button = r.find<QPushButton>(set);
    const QString caption = button->text(), tip = button->toolTip();
    QVERIFY(!unsent(r, set));
    const std::map<QString, std::function<void()>> change{
        {QStringLiteral("SetCamBut"), [&] { r.station->cameraConfig().toggleLevel(0); }},
        {QStringLiteral("SetCamTOBut"), [&] { r.station->cameraConfig().spinTimeout(1, -1); }},
        {QStringLiteral("SetLensBut"), [&] { r.station->lensConfig().spinZoomMin(0, 1); }},
        {QStringLiteral("SetRateBut"),
         [&] {
           const ScrollSetting& s = r.station->motionProfile().param(MotionProfile::TiltStop);
           r.station->motionProfile().setParam(MotionProfile::TiltStop, s.value > s.min ? s.value - 1 : s.value + 1);
         }},
        {QStringLiteral("SetPStepBut"),
         [&] {
           const ScrollSetting& s = r.station->factory().bar(FactorySettings::PanMax);
           r.station->factory().setBar(FactorySettings::PanMax, s.value > s.min + 1 ? s.value - 1 : s.value + 1);
         }},
    };
    change.at(set)();
    QVERIFY(unsent(r, set));
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), tip);
    button->click();
    QVERIFY(r.clock.runUntil([&] { return !unsent(r, set); }, 3000));
  }
};

QTEST_MAIN(AskFirstTest)
#include "tst_ask_first.moc"
