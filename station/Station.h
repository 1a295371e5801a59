#pragma once
// The composition root: owns the link, the simulated unit, every subsystem and
// the start-up/exit sequences, and exposes what the main window shows and the
// operations behind its controls. No widgets here.

#include "Capture.h"
#include "Clock.h"
#include "DeviceWatch.h"
#include "HelpViewer.h"
#include "LinkEngine.h"
#include "LinkSession.h"
#include "PortSettings.h"
#include "StationConfig.h"
#include "Tab.h"
#include "Task.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vt {

namespace sim {
class SimUnit;
class SimPort;
}  // namespace sim
class MoveMonitor;
class TourEditor;
class TourRunner;
class MotionProfile;
class UnitIdentity;
class Housekeeping;
class IndexReadings;
class FactorySettings;
class FactoryPassword;
class UnitBackup;
class StatusModel;
class SoftLimits;
class JogModel;
class CameraTransmit;
class CameraAnswers;
class CameraLists;
class CameraConfig;
class LensConfig;
class MoveTo;
class AngleOffsets;
class PresetTable;
class FrameAnalyzer;
class FrameLog;
class GamepadReader;
struct GamepadState;
enum class GamepadButton;
class RemoteBridge;
class SilenceNote;
namespace remote {
class RemoteService;
}

struct StationOptions {
  bool simulate = false;   // start with the in-process simulated unit, whatever the stored choice says
  QString portDevice;      // talk to this device (or network port) instead of the COM mapping
  QString settingsDir;     // folder of VANTELOR.BIN and VANTELOR.INI; the working directory when empty
  QString programDir;      // folder of the help texts and shipped lists; programFolders() when empty
  Clock* clock = nullptr;  // injected time; Qt timers when null
  // Folders of the camera control lists, in the order they are shown; when
  // empty, the program's folders and the user's data folder of the station.
  QStringList cclFolders;

  // Start talks to this port (not owned) instead of a device or the simulated unit.
  PortCtl* port = nullptr;

  bool fastLink = false;  // turn the fast link on, whatever the stored choice says
  QString logFile;        // log every frame to this file from the start
  // Read a gamepad or joystick (SDL's subsystems start with the station).
  bool gamepad = false;
  // The serial ports present, for the Port menu and "serial:" mappings; the system's when empty.
  std::function<QList<PresentPort>()> portLister;
  // "[ADDRESS:]PORT": remote control on for this run, whatever the stored choice says.
  QString remote;
  // The panel's files; the "web" folder of the program's folders when empty.
  QString webDir;
};

// Where the analyzer's log checkbox writes when no log file was named, beside the settings files.
inline constexpr const char* kDefaultFrameLog = "VANTELOR.LOG";

class Station : public QObject {
  Q_OBJECT
 public:
  explicit Station(StationOptions options = {}, QObject* parent = nullptr);
  ~Station() override;

  // The main window's load: initial values and the settings files.
  void load();

  // --- what the window shows --------------------------------------------------
  QString label2(int i) const;  // Label2(0), Label2(1): "Pan"/"Tilt", progress texts or "Reinitializing"
  bool busy() const;         // hourglass pointer
  bool tabsEnabled() const;  // also locked while an offset change re-reads the unit
  int currentTab() const { return currentTab_; }
  // File > Save / Restore Unit Configuration: the unit backed up to a file and restored from one.
  UnitBackup& unitBackup() { return *unitBackup_; }
  // "No reply from unit N for S s" while the unit does not answer; empty otherwise.
  QString silenceText() const;
  // The preset rows the tour editor's picker shows, row index = preset number.
  QStringList presetRows() const;
  // What the unit did not report when read, for the status bar ("Presets 5 not read from the unit"); empty when
  // nothing.
  QString readGapsText() const;
  CaptureModel* capture() const { return capture_.get(); }
  bool fastLink() const;
  // The frame log: whether it is on, and the file it writes (or would write).
  bool frameLogging() const;
  QString frameLogPath() const;

  // --- operations behind the controls ------------------------------------------
  void stopClicked();  // StopBut: the stop bit for the next poll, every jog stopped, a running tour to idle, the first
                       // tour row
  void resetClicked();
  void chooseFastLink(bool on);                            // MenuFastLink
  void setFrameLogging(bool on);                           // LogCheck in the analyzer window
  FrameAnalyzer& analyzer() { return *analyzer_; }         // every frame since the start, and the link counters
  void useScannedUnit(int index);                          // ScanUseBut: CurrIDScroll to the unit found
  void useOfferedAddress(int address);  // a failed start-up heard this address: talk to it and start again
  void selectTab(int index);                               // by the operator or by code
  void discardCapture();                                   // the analyzer window was closed
  CaptureModel& openCapture() { return ensureCapture(); }  // Command1: the analyzer's state, created if needed
  void homingClicked();                                    // EncHomeBut
  void encoderAlignClicked();                              // InitEncBut
  void openHelp(HelpTopic topic);                          // SerHelpBut, TourHelpBut
  void readAgain();  // the status bar's "Read again": every table or setting with something missing is read again
  // The gamepad: its sticks jog (on the Jog tab, with the window's input);
  // Stop works once online, the other buttons also need the window's input.
  void gamepadMoved(const GamepadState& state);
  void gamepadButton(GamepadButton button);
  QString gamepadStatus() const;  // "Gamepad: NAME", or empty without one
  // A remote command, named for the status bar and the frame log ("remote 127.0.0.1: preset 3").
  void noteRemoteCommand(const QString& text);
  QString remoteNote() const { return remoteNote_; }  // the last one, empty before any

  // --- parts, for the window and for tests ----------------------------------------
  LinkEngine& link() { return *link_; }
  LinkSession& session() { return *session_; }
  TourEditor& tours() { return *tours_; }
  TourRunner& tourRunner() { return *tourRunner_; }
  MotionProfile& motionProfile() { return *motionProfile_; }
  UnitIdentity& unitIdentity() { return *unitIdentity_; }
  Housekeeping& housekeeping() { return *housekeeping_; }
  IndexReadings& indexReadings() { return *indexReadings_; }
  FactorySettings& factory() { return *factory_; }
  FactoryPassword& factoryPassword() { return *factoryPassword_; }
  StatusModel& status() { return *status_; }
  SoftLimits& softLimits() { return *softLimits_; }
  JogModel& jog() { return *jog_; }
  CameraTransmit& cameraTransmit() { return *cameraTransmit_; }
  CameraAnswers& cameraAnswers() { return *cameraAnswers_; }
  CameraLists& cameraLists() { return *cameraLists_; }
  CameraConfig& cameraConfig() { return *cameraConfig_; }
  LensConfig& lensConfig() { return *lensConfig_; }
  MoveMonitor& moveMonitor() { return *moveMonitor_; }
  HelpViewer& help() { return *help_; }
  MoveTo& moveTo() { return *moveTo_; }
  AngleOffsets& offsets() { return *offsets_; }
  PresetTable& presets() { return *presets_; }
  GamepadReader* gamepad() { return gamepad_.get(); }  // null unless asked for
  remote::RemoteService& remote() { return *remote_; }
  sim::SimUnit& simUnit() { return *simUnit_; }
  sim::SimPort& simPort() { return *simPort_; }
  TaskScope& tasks() { return tasks_; }
  PortSettings& portSettings() { return portSettings_; }
  StationConfig& config() { return config_; }

 signals:
  void changed();
  void messageRequested(const QString& title, const QString& text);
  // A start-up heard only a unit at another address: the operator may use it (useOfferedAddress).
  void addressOffered(const QString& title, const QString& text, int address);
  void captureCreated();
  void tabChanged(int previous, int current);
  void exitFinished();

 private:
  void buildReadingSteps();
  void wirePositioning();
  Task readPanLimits();
  Task readGapsAgain();
  CaptureModel& ensureCapture();
  void reportUnreadSettings();
  void notStored(const QString& what, const QString& why);
  void connectTours();
  void connectGamepad();
  void connectRemote();
  void loadRemote();
  void loadKeyJogSpeed();
  void storeKeyJogSpeed();
  void onHealth(LinkHealth health);
  void onTakingOver(SessionState next);

  StationOptions options_;
  std::unique_ptr<Clock> ownClock_;
  Clock& clock_;
  PortSettings portSettings_;
  StationConfig config_;
  std::unique_ptr<sim::SimUnit> simUnit_;
  std::unique_ptr<sim::SimPort> simPort_;
  std::unique_ptr<LinkEngine> link_;
  std::unique_ptr<PortChoice> portChoice_;
  std::unique_ptr<LinkSession> session_;
  std::unique_ptr<StatusModel> status_;
  std::unique_ptr<SoftLimits> softLimits_;
  std::unique_ptr<JogModel> jog_;
  std::unique_ptr<TourEditor> tours_;
  std::unique_ptr<TourRunner> tourRunner_;
  std::unique_ptr<CameraTransmit> cameraTransmit_;
  std::unique_ptr<CameraAnswers> cameraAnswers_;
  std::unique_ptr<CameraLists> cameraLists_;
  std::unique_ptr<CameraConfig> cameraConfig_;
  std::unique_ptr<LensConfig> lensConfig_;
  std::unique_ptr<MotionProfile> motionProfile_;
  std::unique_ptr<UnitIdentity> unitIdentity_;
  std::unique_ptr<Housekeeping> housekeeping_;
  std::unique_ptr<IndexReadings> indexReadings_;
  std::unique_ptr<FactorySettings> factory_;
  std::unique_ptr<FactoryPassword> factoryPassword_;
  std::unique_ptr<MoveMonitor> moveMonitor_;
  std::unique_ptr<HelpViewer> help_;
  std::unique_ptr<MoveTo> moveTo_;
  std::unique_ptr<PresetTable> presets_;
  std::unique_ptr<AngleOffsets> offsets_;
  std::unique_ptr<CaptureModel> capture_;
  std::unique_ptr<FrameLog> frameLog_;
  std::unique_ptr<FrameAnalyzer> analyzer_;
  std::unique_ptr<GamepadReader> gamepad_;
  std::unique_ptr<UnitBackup> unitBackup_;
  std::unique_ptr<RemoteBridge> remoteBridge_;
  std::unique_ptr<SilenceNote> silence_;
  std::unique_ptr<remote::RemoteService> remote_;
  QString remoteNote_;
  bool rereading_ = false;  // "Read again" is running
  int currentTab_ = TabMoveTo;
  // Declared last: running sequences are destroyed before the parts they use.
  TaskScope tasks_;
};

}  // namespace vt
