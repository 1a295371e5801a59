#include "OperatorActions.h"

#include "CameraAnswers.h"
#include "CameraConfig.h"
#include "CameraLists.h"
#include "CameraTransmit.h"
#include "FactorySettings.h"
#include "FrameAnalyzer.h"
#include "FrameList.h"
#include "GamepadJog.h"
#include "Housekeeping.h"
#include "JogModel.h"
#include "LensConfig.h"
#include "MotionProfile.h"
#include "MoveMonitor.h"
#include "MoveTo.h"
#include "Offsets.h"
#include "PresetTable.h"
#include "RemoteService.h"
#include "SoftLimits.h"
#include "Station.h"
#include "StatusModel.h"
#include "TourEditor.h"
#include "TourRunner.h"
#include "UnitBackup.h"
#include "UnitIdentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vt::fuzz {

namespace {

int cam(FuzzInput& in) { return in.flag() ? 1 : 0; }

// The frames pane's controls over the station's capture: a filter of a few
// opcodes, one direction, polls hidden or not; a pause; the export of what is shown.
void frameTableActions(Station& s, FuzzInput& in) {
  FrameList list(s.analyzer());
  FrameFilter f;
  for (int n = in.byte() % 4; n > 0; --n) f.opcodes.set(in.byte());
  f.direction = DirectionFilter(in.byte() % 3);
  f.hidePolls = in.flag();
  list.setFilter(f);
  list.setPaused(in.flag());
  list.setPaused(false);
  if (in.flag()) list.exportTo(s.frameLogPath() + QStringLiteral(".export"), nullptr);
}
int step(FuzzInput& in) { return in.flag() ? 1 : -1; }

// Text as typed: UTF-8, so characters without a single-byte code come too.
QString typed(FuzzInput& in) {
  const auto b = in.bytes(in.byte() % 120);
  return QString::fromUtf8(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// A pointer position from -8 to 247 pixels, past both ends of the pad and the strips.
double pixel(FuzzInput& in) { return double(in.byte()) - 8.0 + double(in.byte() % 4) * 0.25; }

// A key as the main window hands it on: the jog keys, Shift, and a few others.
int key(FuzzInput& in) {
  static constexpr int kKeys[] = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_Up,  Qt::Key_Down,  Qt::Key_PageUp,
                                  Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End, Qt::Key_Shift, Qt::Key_A};
  return kKeys[in.byte() % std::size(kKeys)];
}
Qt::KeyboardModifiers modifiers(FuzzInput& in) {
  static constexpr Qt::KeyboardModifier kMods[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                                   Qt::KeypadModifier};
  const int bits = in.byte();
  Qt::KeyboardModifiers m;
  for (std::size_t i = 0; i < std::size(kMods); ++i)
    if (bits & (1 << i)) m |= kMods[i];
  return m;
}

// One spinner notification: the axis, the spinner (0-4) and its direction.
template <class Spin>
void spinFrom(FuzzInput& in, Spin spin) {
  const int axis = in.byte() & 1;
  const int digit = in.byte() % 5;
  spin(axis, digit, in.flag());
}

// Every operation the operator can reach, by the control it sits behind.
//
// To add one: append a row {"Name", endsSession, [](Station& s, FuzzInput& in) { ... }}
// that calls the station's operation (or the model's, through the station's
// accessor) exactly as the window's control does. Take arguments from in
// (in.byte(), in.u16(), in.flag(), in.bytes(n)); past the end of the input
// they read as zeros. Keep the rows in the order of the window's controls; a
// new row anywhere is fine, the fuzzer's corpus adapts.
// The file the unit backup actions save to and restore from, in a folder of the run's own.
QString unitFile() {
  static QTemporaryDir dir;
  return dir.filePath(QStringLiteral("unit.json"));
}

const OperatorAction kActions[] = {
    {"MenuCOM", false, [](Station& s, FuzzInput& in) { s.session().ports().chooseComPort(1 + in.byte() % 8); }},
    {"MenuBPS", false, [](Station& s, FuzzInput& in) { s.session().ports().chooseBaudIndex(in.byte() % 6); }},
    {"MenuFastLink", false, [](Station& s, FuzzInput& in) { s.chooseFastLink(in.flag()); }},
    // The Port menu's Devices submenu, looked at as the menu opens.
    {"MenuDevice",
     false,
     [](Station& s, FuzzInput& in) {
       s.session().ports().refreshPorts();
       s.session().ports().chooseDevice(in.byte() % 8);
     }},
    // "Network Port...": a host and port typed by the operator, any bytes, raw or RFC 2217.
    {"MenuNetwork",
     false,
     [](Station& s, FuzzInput& in) {
       const bool raw = in.flag();
       const std::vector<std::uint8_t> host = in.bytes(in.byte() % 24);
       const QString text = QStringLiteral("%1://%2:%3")
                                .arg(raw ? QStringLiteral("tcp") : QStringLiteral("rfc2217"),
                                     QString::fromLatin1(reinterpret_cast<const char*>(host.data()),
                                                         qsizetype(host.size())))
                                .arg(in.u16());
       s.session().ports().chooseNetworkPort(text);
     }},
    {"MenuScan", false, [](Station& s, FuzzInput&) { s.session().scanForUnits(); }},
    {"ScanUseBut", false, [](Station& s, FuzzInput& in) { s.useScannedUnit(in.byte() % 4); }},
    {"Start", false, [](Station& s, FuzzInput&) { s.session().start(); }},
    {"AskFirstYes (Use Address)", false, [](Station& s, FuzzInput& in) { s.useOfferedAddress(in.byte() % 100); }},
    // File menu: the unit saved and restored through the file dialogs' path; a
    // restore also from a file of the input's bytes, which must be refused or
    // read without harm.
    {"MenuSaveUnit", false, [](Station& s, FuzzInput&) { s.unitBackup().save(unitFile()); }},
    {"MenuRestoreUnit", false, [](Station& s, FuzzInput&) { s.unitBackup().prepareRestore(unitFile()); }},
    {"MenuRestoreUnit (input's file)", false,
     [](Station& s, FuzzInput& in) {
       const std::vector<std::uint8_t> bytes = in.bytes(in.byte());
       QFile f(unitFile() + QStringLiteral(".in"));
       if (f.open(QIODevice::WriteOnly)) f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
       f.close();
       s.unitBackup().prepareRestore(f.fileName());
     }},
    {"WriteDiffBut", false, [](Station& s, FuzzInput&) { s.unitBackup().writeDifferences(); }},
    {"CancelRestoreBut", false, [](Station& s, FuzzInput&) { s.unitBackup().cancelRestore(); }},
    {"Exit", true, [](Station& s, FuzzInput&) { s.session().exit(); }},
    {"Stop", false, [](Station& s, FuzzInput&) { s.stopClicked(); }},
    {"Fault Reset", false, [](Station& s, FuzzInput&) { s.resetClicked(); }},
    // Status panel: the address the station talks to.
    {"CurrIDScroll", false, [](Station& s, FuzzInput& in) { s.unitIdentity().selectUnit(in.byte() % 100); }},
    // Setup tab. The scroll bars pass values within their ranges, as a scroll bar does.
    {"Profile scroll bar", false,
     [](Station& s, FuzzInput& in) {
       const int p = in.byte() % MotionProfile::Count;
       const ScrollSetting& bar = s.motionProfile().param(p);
       s.motionProfile().setParam(p, bar.min + in.byte() % (bar.max - bar.min + 1));
     }},
    {"GetRateBut", false, [](Station& s, FuzzInput&) { s.motionProfile().get(); }},
    {"SetRateBut", false, [](Station& s, FuzzInput&) { s.motionProfile().set(); }},
    {"GetCenBut", false, [](Station& s, FuzzInput&) { s.housekeeping().getCentre(); }},
    {"SetCenBut", false, [](Station& s, FuzzInput&) { s.housekeeping().setCentre(); }},
    {"EncHomeBut", false, [](Station& s, FuzzInput&) { s.homingClicked(); }},
    {"TOScroll", false, [](Station& s, FuzzInput& in) { s.housekeeping().setCommTimeout(in.byte() % 121); }},
    {"GetTOBut", false, [](Station& s, FuzzInput&) { s.housekeeping().getCommTimeout(); }},
    {"SetTOBut", false, [](Station& s, FuzzInput&) { s.housekeeping().sendCommTimeout(); }},
    {"RevBut", false, [](Station& s, FuzzInput&) { s.housekeeping().getRev(); }},
    {"GetIDBut", false, [](Station& s, FuzzInput&) { s.unitIdentity().getId(); }},
    {"IDScroll", false, [](Station& s, FuzzInput& in) { s.unitIdentity().setNewId(in.byte() % 100); }},
    {"BSetIDBut", false, [](Station& s, FuzzInput&) { s.unitIdentity().setIdBroadcast(); }},
    // The answer to "Unit ID Set": talk to the unit at the ID it took.
    {"Follow To ID", false, [](Station& s, FuzzInput&) { s.unitIdentity().followSetId(); }},
    {"SetIDBut", false, [](Station& s, FuzzInput&) { s.unitIdentity().setIdAddressed(); }},
    {"HeatOp", false, [](Station& s, FuzzInput& in) { s.housekeeping().chooseHeater(in.byte() % 3); }},
    {"GetHeatBut", false, [](Station& s, FuzzInput&) { s.housekeeping().getHeater(); }},
    // Factory tab (its password cover only hides the controls; the password
    // check is left out, a key derivation would slow every run for nothing
    // the link sees).
    {"Factory scroll bar", false,
     [](Station& s, FuzzInput& in) {
       const int b = in.byte() % FactorySettings::BarCount;
       const ScrollSetting& bar = s.factory().bar(b);
       s.factory().setBar(b, bar.min + in.u16() % (bar.max - bar.min + 1));
     }},
    {"Enc Used / Con Rotation", false,
     [](Station& s, FuzzInput& in) { s.factory().setFlag(in.byte() % FactorySettings::FlagCount, in.flag()); }},
    {"RevCheck", false, [](Station& s, FuzzInput& in) { s.factory().setDirection(in.byte() % 4, in.flag()); }},
    {"GetPStepBut / GetTStepBut", false, [](Station& s, FuzzInput& in) { s.factory().getStepRates(in.byte() & 1); }},
    {"SetPStepBut / SetTStepBut", false, [](Station& s, FuzzInput& in) { s.factory().setStepRates(in.byte() & 1); }},
    {"GetResBut", false, [](Station& s, FuzzInput&) { s.factory().getEncoderSetup(); }},
    {"SetResBut", false, [](Station& s, FuzzInput&) { s.factory().setEncoderSetup(); }},
    {"GetRevBut", false, [](Station& s, FuzzInput&) { s.factory().getDirections(); }},
    {"SetRevBut", false, [](Station& s, FuzzInput&) { s.factory().setDirections(); }},
    {"InitEncBut", false, [](Station& s, FuzzInput&) { s.encoderAlignClicked(); }},
    {"Command1", false, [](Station& s, FuzzInput&) { s.openCapture(); }},
    {"DataWatch closed", false, [](Station& s, FuzzInput&) { s.discardCapture(); }},
    {"LogCheck", false, [](Station& s, FuzzInput& in) { s.setFrameLogging(in.flag()); }},
    {"FrameFilter / FramePause / ExportFrames", false, frameTableActions},
    {"Reset (link counters)", false, [](Station& s, FuzzInput&) { s.analyzer().resetCounters(); }},
    {"SL Override", false, [](Station& s, FuzzInput&) { s.softLimits().toggleOverride(); }},
    {"PanGauge needle dragged", false,
     [](Station& s, FuzzInput& in) {
       s.status().gauge().needleMoved(in.byte() % 8, double(int(in.u16()) - 32768) / 64);
     }},
    {"JogBox press", false,
     [](Station& s, FuzzInput& in) {
       const double x = pixel(in), y = pixel(in);
       s.jog().padPress(x, y, in.flag(), in.flag());
     }},
    {"JogBox move", false,
     [](Station& s, FuzzInput& in) {
       const double x = pixel(in), y = pixel(in);
       s.jog().padMove(x, y, in.flag());
     }},
    {"JogBox release", false, [](Station& s, FuzzInput&) { s.jog().padRelease(); }},
    {"Lens strip press or move", false,
     [](Station& s, FuzzInput& in) {
       const int strip = in.byte() % 4;
       const double x = pixel(in), y = pixel(in);
       s.jog().lensMove(strip, x, y, in.flag());
     }},
    {"Lens strip release", false, [](Station& s, FuzzInput& in) { s.jog().lensRelease(in.byte() % 4); }},
    {"Jog stops (focus or grab lost)", false, [](Station& s, FuzzInput&) { s.jog().stopJog(); }},
    {"SloCheck", false, [](Station& s, FuzzInput& in) { s.jog().setLowSpeed(in.flag()); }},
    // The keys on the Jog tab: a press or a release, maybe a repeat, with any modifiers.
    {"Jog key press", false,
     [](Station& s, FuzzInput& in) {
       const int k = key(in);
       const auto m = modifiers(in);
       s.jog().keyPress(k, m, in.flag());
     }},
    {"Jog key release", false,
     [](Station& s, FuzzInput& in) {
       const int k = key(in);
       const auto m = modifiers(in);
       s.jog().keyRelease(k, m, in.flag());
     }},
    {"Shift pressed or let go", false, [](Station& s, FuzzInput& in) { s.jog().keyModifiers(modifiers(in)); }},
    {"KeyJogSpeed", false, [](Station& s, FuzzInput& in) { s.jog().setKeyJogSpeed(1 + in.byte() % 100); }},
    {"Main window gains or loses the input", false,
     [](Station& s, FuzzInput& in) { s.jog().setInputActive(in.flag()); }},
    // The gamepad: the sticks (any values, the shoulder), a button, the pad pulled (sticks to rest).
    {"Gamepad sticks", false,
     [](Station& s, FuzzInput& in) {
       GamepadState g;
       for (int& a : g.axes) a = int(in.u16()) - 32768;
       g.camera2 = in.flag();
       s.gamepadMoved(g);
     }},
    {"Gamepad button", false,
     [](Station& s, FuzzInput& in) { s.gamepadButton(GamepadButton(in.byte() % 6)); }},
    {"Gamepad unplugged", false, [](Station& s, FuzzInput&) { s.gamepadMoved({}); }},
    {"SetSLBut", false, [](Station& s, FuzzInput& in) { s.softLimits().setLimitHere(in.byte() % 4); }},
    {"SSTab1", false, [](Station& s, FuzzInput& in) { s.selectTab(in.byte() % TabCount); }},
    // Move To tab: the entry's spinners (axis, digit 0-4, up or down), the hold options, the four moves.
    {"PanDesBut/TiltDesBut", false,
     [](Station& s, FuzzInput& in) { spinFrom(in, [&](int a, int d, bool up) { s.moveTo().spin(a, d, up); }); }},
    {"HoldPanCheck", false, [](Station& s, FuzzInput& in) { s.moveTo().setHoldPan(in.flag()); }},
    {"HoldTiltCheck", false, [](Station& s, FuzzInput& in) { s.moveTo().setHoldTilt(in.flag()); }},
    {"AbsoBut", false, [](Station& s, FuzzInput&) { s.moveTo().moveAbsolute(); }},
    {"DeltaBut", false, [](Station& s, FuzzInput&) { s.moveTo().moveDelta(); }},
    {"CenterBut", false, [](Station& s, FuzzInput&) { s.moveTo().moveToCenter(); }},
    {"HomeBut", false, [](Station& s, FuzzInput&) { s.moveTo().moveHome(); }},
    // Move To tab, the angle offsets.
    {"PanCorBut/TiltCorBut", false,
     [](Station& s, FuzzInput& in) { spinFrom(in, [&](int a, int d, bool up) { s.offsets().spin(a, d, up); }); }},
    {"GetAlignBut", false, [](Station& s, FuzzInput&) { s.offsets().GetOffsets(); }},
    {"Read again (status bar)", false, [](Station& s, FuzzInput&) { s.readAgain(); }},
    {"ZeroOffBut", false, [](Station& s, FuzzInput&) { s.offsets().zeroOffsets(); }},
    {"SetCorBut", false, [](Station& s, FuzzInput&) { s.offsets().setAngleOffsets(); }},
    {"AlignCenBut", false, [](Station& s, FuzzInput&) { s.offsets().alignToCenter(); }},
    {"AlignCorBut", false, [](Station& s, FuzzInput&) { s.offsets().alignToCoordinates(); }},
    // Presets tab: a click on a row (any number, also none or beyond the list), a
    // double-click (recall by number), the editor's spinners and the four buttons.
    {"PresetList click", false, [](Station& s, FuzzInput& in) { s.presets().selectRow(int(in.byte()) - 1); }},
    {"PresetList double-click", false, [](Station& s, FuzzInput& in) { s.presets().recallPreset(in.byte()); }},
    // The hotkeys of the main window, once online: Ctrl+0 to Ctrl+9, Ctrl+H, Escape.
    {"Hotkey Ctrl+0-9", false,
     [](Station& s, FuzzInput& in) {
       if (s.tabsEnabled()) s.presets().recallPreset(in.byte() % 10);
     }},
    {"Hotkey Ctrl+H", false,
     [](Station& s, FuzzInput&) {
       if (s.tabsEnabled()) s.moveTo().moveHome();
     }},
    {"Hotkey Escape", false,
     [](Station& s, FuzzInput&) {
       if (s.tabsEnabled()) s.stopClicked();
     }},
    {"PanPreBut/TiltPreBut", false,
     [](Station& s, FuzzInput& in) { spinFrom(in, [&](int a, int d, bool up) { s.presets().spinEditor(a, d, up); }); }},
    {"SavePreBut", false, [](Station& s, FuzzInput&) { s.presets().storeCoordinates(); }},
    {"SaveCurPreBut", false, [](Station& s, FuzzInput&) { s.presets().storeCurrentPosition(); }},
    {"AddAuxBut", false, [](Station& s, FuzzInput&) { s.presets().addZoomFocus(); }},
    {"ClearPreBut", false, [](Station& s, FuzzInput&) { s.presets().clearAll(); }},
    // The Tours tab.
    {"TourSel", false, [](Station& s, FuzzInput& in) { s.tours().selectTour(in.byte() % kTours); }},
    {"Option1", false,
     [](Station& s, FuzzInput& in) { s.tours().setAddMode(TourEditor::AddMode(int(in.byte() % 4) - 1)); }},
    {"WaitScroll", false, [](Station& s, FuzzInput& in) { s.tours().setDwell(in.byte() % (kMaxDwell + 1)); }},
    {"CamSel", false, [](Station& s, FuzzInput& in) { s.tours().setCamera(TourCamera(in.byte() % 3)); }},
    {"VBlankCheck", false, [](Station& s, FuzzInput& in) { s.tours().setBlank(in.flag()); }},
    {"ExecScriptBut", false, [](Station& s, FuzzInput&) { s.tourRunner().execute(); }},
    {"ClearScriptBut", false, [](Station& s, FuzzInput&) { s.tours().clearTour(); }},
    {"Command3", false, [](Station& s, FuzzInput&) { s.tours().requestCount(); }},
    {"ScriptList click", false, [](Station& s, FuzzInput& in) { s.tours().selectRow(int(in.byte()) - 1); }},
    {"ScriptList double-click", false,
     [](Station& s, FuzzInput& in) {
       s.tours().selectRow(int(in.byte()) - 1);
       s.tours().deleteEntry();
     }},
    {"ScriptPreList double-click", false,
     [](Station& s, FuzzInput& in) {
       s.tours().selectPickerRow(int(in.byte()) - 1);
       s.tours().addPreset();
     }},
    // Camera tab: lists, transmit boxes, reply lines.
    {"CamTypeBut", false, [](Station& s, FuzzInput& in) { s.cameraLists().listFiles(cam(in)); }},
    {"CamTypeCombo", false,
     [](Station& s, FuzzInput& in) {
       const int c = cam(in);
       s.cameraLists().choose(c, in.byte() % 8);
     }},
    {"TXBox", false,
     [](Station& s, FuzzInput& in) {
       const int c = cam(in);
       s.cameraTransmit().setTxText(c, typed(in));
     }},
    {"TXBox double-click", false, [](Station& s, FuzzInput& in) { s.cameraTransmit().clearTx(cam(in)); }},
    {"SendBut / Enter in TXBox", false, [](Station& s, FuzzInput& in) { s.cameraTransmit().transmit(cam(in)); }},
    {"Up in TXBox", false, [](Station& s, FuzzInput& in) { s.cameraTransmit().recallOlder(cam(in)); }},
    {"Down in TXBox", false, [](Station& s, FuzzInput& in) { s.cameraTransmit().recallNewer(cam(in)); }},
    {"HexOp1", false, [](Station& s, FuzzInput& in) { s.cameraTransmit().setHex(cam(in), true); }},
    {"AscOp1", false, [](Station& s, FuzzInput& in) { s.cameraTransmit().setHex(cam(in), false); }},
    {"CRCheck", false,
     [](Station& s, FuzzInput& in) {
       const int c = cam(in);
       s.cameraTransmit().setCr(c, in.flag());
     }},
    {"RXLabel double-click", false, [](Station& s, FuzzInput& in) { s.status().clearCameraReply(cam(in)); }},
    {"RXClearBut", false, [](Station& s, FuzzInput& in) { s.cameraAnswers().clear(cam(in)); }},
    {"RXCopyBut", false, [](Station& s, FuzzInput& in) { (void)s.cameraAnswers().copyText(cam(in)); }},
    // Camera tab: Camera Config.
    {"VidOption", false, [](Station& s, FuzzInput& in) { s.cameraConfig().selectVideo(in.byte() % 3); }},
    {"CamPwrCheck", false,
     [](Station& s, FuzzInput& in) {
       const int k = cam(in);
       s.cameraConfig().setPower(k, in.flag());
     }},
    {"AuxCheck", false,
     [](Station& s, FuzzInput& in) {
       const int i = in.byte() % 4;
       s.cameraConfig().setAux(i, in.flag());
     }},
    {"StoreInitBut", false, [](Station& s, FuzzInput&) { s.cameraConfig().storePowerUpState(); }},
    {"GetVidBut", false, [](Station& s, FuzzInput&) { s.cameraConfig().getVideoPower(); }},
    {"GetAuxBut", false, [](Station& s, FuzzInput&) { s.cameraConfig().getAuxOutputs(); }},
    {"GetCamBut", false, [](Station& s, FuzzInput&) { s.cameraConfig().getCameraPorts(); }},
    {"BaudLabel", false, [](Station& s, FuzzInput& in) { s.cameraConfig().cycleBaud(cam(in)); }},
    {"LevelLabel", false, [](Station& s, FuzzInput& in) { s.cameraConfig().toggleLevel(cam(in)); }},
    {"SetCamBut", false, [](Station& s, FuzzInput&) { s.cameraConfig().setCameraPorts(); }},
    {"GetCamTOBut", false, [](Station& s, FuzzInput&) { s.cameraConfig().getCameraTimeouts(); }},
    {"CamTOSpin", false,
     [](Station& s, FuzzInput& in) {
       const int k = cam(in);
       s.cameraConfig().spinTimeout(k, step(in));
     }},
    {"SetCamTOBut", false, [](Station& s, FuzzInput&) { s.cameraConfig().setCameraTimeouts(); }},
    // Camera tab: Lens Configuration.
    {"LensCheck", false,
     [](Station& s, FuzzInput& in) {
       const int c = cam(in);
       const int bit = 1 + in.byte() % 6;
       s.lensConfig().setChecked(c, bit, in.flag());
     }},
    {"ZoomMinSpin", false,
     [](Station& s, FuzzInput& in) {
       const int c = cam(in);
       s.lensConfig().spinZoomMin(c, step(in));
     }},
    {"FocusMinSpin", false,
     [](Station& s, FuzzInput& in) {
       const int c = cam(in);
       s.lensConfig().spinFocusMin(c, step(in));
     }},
    {"GetLensBut", false, [](Station& s, FuzzInput&) { s.lensConfig().getLensConfig(); }},
    {"SetLensBut", false, [](Station& s, FuzzInput&) { s.lensConfig().setLensConfig(); }},
    {"Camera Help", false, [](Station& s, FuzzInput&) { s.openHelp(HelpTopic::Camera); }},
    {"Tour Help", false, [](Station& s, FuzzInput&) { s.openHelp(HelpTopic::Tour); }},
    {"Start Monitor", false, [](Station& s, FuzzInput&) { s.moveMonitor().toggleRunning(); }},
    {"Restart Monitor", false, [](Station& s, FuzzInput&) { s.moveMonitor().restart(); }},
    {"MoveCopyBut", false, [](Station& s, FuzzInput&) { (void)s.moveMonitor().copyText(); }},
    {"MoveCsvBut", false,
     [](Station& s, FuzzInput&) {
       (void)s.moveMonitor().saveCsv(QDir::temp().filePath(QStringLiteral("vantelor-fuzz-moves.csv")));
     }},
    // Remote control on a free loopback port, or off; a new token; a remote client's jog bytes.
    {"RemoteOnCheck", false,
     [](Station& s, FuzzInput& in) {
       remote::Endpoint e;
       e.port = 0;
       s.remote().setEnabled(in.flag(), e);
     }},
    {"RemoteRenewBut", false, [](Station& s, FuzzInput&) { s.remote().renewToken(); }},
    {"remote jog", false,
     [](Station& s, FuzzInput& in) {
       JogBytes b;
       b.pan = in.byte();
       b.tilt = in.byte();
       b.zoom1 = in.byte();
       s.jog().remoteJog(b);
     }},
};

}  // namespace

QList<PresentPort> madeUpPorts() {
  return {{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("A12345"), QStringLiteral("FT232R USB UART"),
           QStringLiteral("FTDI")},
          {QStringLiteral("/dev/ttyS0"), QString(), QString(), QString()}};
}

std::span<const OperatorAction> operatorActions() { return kActions; }

}  // namespace vt::fuzz
