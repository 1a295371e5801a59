#include "Station.h"

#include "AngleField.h"
#include "CameraAnswers.h"
#include "CameraConfig.h"
#include "CameraLists.h"
#include "CameraReads.h"
#include "CameraTransmit.h"
#include "FactoryPassword.h"
#include "FactorySettings.h"
#include "FrameAnalyzer.h"
#include "FrameLog.h"
#include "GamepadReader.h"
#include "Housekeeping.h"
#include "IndexReadings.h"
#include "JogModel.h"
#include "LensConfig.h"
#include "MotionProfile.h"
#include "MoveMonitor.h"
#include "MoveTo.h"
#include "NotStored.h"
#include "Offsets.h"
#include "PresetTable.h"
#include "ProgramFiles.h"
#include "RemoteBridge.h"
#include "RemoteService.h"
#include "SetupReads.h"
#include "SilenceNote.h"
#include "SimPort.h"
#include "SimUnit.h"
#include "SoftLimits.h"
#include "StatusModel.h"
#include "TourEditor.h"
#include "TourRunner.h"
#include "UnitBackup.h"
#include "UnitIdentity.h"
#include "UnitRead.h"
#include "UnitRegisters.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vt {

namespace {

constexpr char kKeyJogSpeedKey[] = "Jog/KeySpeed";
const QString kSetupGroup = QStringLiteral("Setup");
const QString kCameraGroup = QStringLiteral("Camera");

// What a get command of the start-up reads, as the status bar names it when missing.
QString settingName(std::uint8_t opcode) {
  static const std::pair<std::uint8_t, const char*> names[] = {
      {0x90, "centre position"}, {0x92, "motion profile"},     {0xA3, "encoder setup"},
      {0xA1, "pan step rates"},  {0xA2, "tilt step rates"},    {0x96, "communication timeout"},
      {0x95, "directions"},      {0x97, "heater mode"},        {0x9A, "firmware revision"},
      {0x63, "video and power"}, {0x66, "auxiliary outputs"},  {0x60, "camera ports"},
      {0x65, "camera timeouts"}, {0x61, "lens configuration"},
  };
  for (const auto& [op, name] : names)
    if (op == opcode) return QString::fromLatin1(name);
  return QString::number(opcode, 16).toUpper();
}

// Get commands answered by a reply of their own opcode, read one by one and
// asked again as every read is; what is still missing goes to the gaps under `group`.
Task readSettings(SlotLease& lease, std::vector<Payload> commands, QString group) {
  std::vector<NamedRead> reads;
  for (Payload& p : commands) {
    const std::uint8_t opcode = p[0];
    reads.push_back({UnitRead{std::move(p), replyNaming(opcode)}, settingName(opcode)});
  }
  co_await readEach(lease, std::move(reads), group, group);
}

// Where the help texts and the shipped camera control lists stand.
QStringList programFoldersOf(const StationOptions& o) {
  return o.programDir.isEmpty() ? programFolders() : QStringList{o.programDir};
}

// The remote control panel's folder: "web" in the first of the program's folders that has one.
QString webFolderOf(const StationOptions& o) {
  if (!o.webDir.isEmpty()) return o.webDir;
  for (const QString& folder : programFoldersOf(o))
    if (QFileInfo(QDir(folder).filePath(QStringLiteral("web"))).isDir())
      return QDir(folder).filePath(QStringLiteral("web"));
  return {};
}

// The camera control lists: the program's folders first, then the user's,
// where lists can be added without write access to the program's. A name that
// an earlier folder also holds is shown with its folder's label.
std::unique_ptr<CameraLists> makeCameraLists(CameraTransmit& transmit, const StationOptions& o) {
  if (!o.cclFolders.isEmpty())
    return std::make_unique<CameraLists>(transmit, o.cclFolders, QStringList{QString(), QStringLiteral("user")});
  QStringList folders, labels;
  for (const QString& folder : programFoldersOf(o)) {
    labels << (folders.isEmpty() ? QString() : QStringLiteral("share"));
    folders << folder;
  }
  folders << QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  labels << QStringLiteral("user");
  return std::make_unique<CameraLists>(transmit, folders, labels);
}

Clock& pickClock(const StationOptions& o, std::unique_ptr<Clock>& own) {
  if (o.clock) return *o.clock;
  own = std::make_unique<QtClock>();
  return *own;
}

}  // namespace

Station::Station(StationOptions options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      clock_(pickClock(options_, ownClock_)),
      portSettings_(options_.settingsDir),
      config_(options_.settingsDir),
      simUnit_(std::make_unique<sim::SimUnit>()),
      simPort_(std::make_unique<sim::SimPort>(clock_, *simUnit_)),
      link_(std::make_unique<LinkEngine>(clock_)),
      portChoice_(std::make_unique<PortChoice>(
          portSettings_, config_,
          PortChoiceOptions{options_.portDevice, options_.port != nullptr, options_.portLister})),
      session_(std::make_unique<LinkSession>(*link_, clock_, tasks_, *portChoice_,
                                             SessionPorts{simPort_.get(), options_.port})),
      status_(std::make_unique<StatusModel>(*link_)),
      softLimits_(std::make_unique<SoftLimits>(*link_, *status_)),
      jog_(std::make_unique<JogModel>(*link_)),
      tours_(std::make_unique<TourEditor>(*link_, tasks_)),
      tourRunner_(std::make_unique<TourRunner>(*link_, *tours_)),
      cameraTransmit_(std::make_unique<CameraTransmit>(*link_)),
      cameraAnswers_(std::make_unique<CameraAnswers>()),
      cameraLists_(makeCameraLists(*cameraTransmit_, options_)),
      cameraConfig_(std::make_unique<CameraConfig>(*link_, tasks_, [this] { return session_->UiArmed(); })),
      lensConfig_(std::make_unique<LensConfig>(*link_, [this] { return session_->UiArmed(); })),
      motionProfile_(std::make_unique<MotionProfile>(*link_)),
      unitIdentity_(std::make_unique<UnitIdentity>(*link_)),
      housekeeping_(std::make_unique<Housekeeping>(*link_, [this] { return session_->UiArmed(); })),
      indexReadings_(std::make_unique<IndexReadings>(*link_)),
      factory_(std::make_unique<FactorySettings>(*link_)),
      factoryPassword_(std::make_unique<FactoryPassword>(config_)),
      moveMonitor_(std::make_unique<MoveMonitor>()),
      help_(std::make_unique<HelpViewer>(programFoldersOf(options_))),
      moveTo_(std::make_unique<MoveTo>(*link_)),
      presets_(std::make_unique<PresetTable>(*link_, tasks_)),
      offsets_(std::make_unique<AngleOffsets>(*link_, tasks_)),
      frameLog_(std::make_unique<FrameLog>(clock_)),
      analyzer_(std::make_unique<FrameAnalyzer>(*link_, clock_)),
      unitBackup_(std::make_unique<UnitBackup>(*link_, tasks_, unitRegisters(),
                                               [this] { return factoryPassword_->unlocked(); })),
      remoteBridge_(std::make_unique<RemoteBridge>(*this)),
      silence_(std::make_unique<SilenceNote>(*link_, clock_)),
      remote_(std::make_unique<remote::RemoteService>(config_, clock_, *remoteBridge_, webFolderOf(options_))) {
  frameLog_->attach(*link_);
  connect(frameLog_.get(), &FrameLog::openChanged, this, &Station::changed);
  connect(frameLog_.get(), &FrameLog::failed, this,
          [this] { emit messageRequested(QStringLiteral("Frame Log Stopped"), frameLog_->errorText()); });
  connect(help_.get(), &HelpViewer::failed, this, &Station::messageRequested);
  // The movement monitor hears every position and destination the status decoder takes in.
  connect(status_.get(), &StatusModel::positionReported, moveMonitor_.get(), &MoveMonitor::positionReported);
  connect(status_.get(), &StatusModel::destinationReported, moveMonitor_.get(), &MoveMonitor::destinationReported);
  connect(cameraTransmit_.get(), &CameraTransmit::message, this, &Station::messageRequested);
  // The Hex/ASCII choice of a camera also decides how its reply line shows later answers.
  connect(cameraTransmit_.get(), &CameraTransmit::formatChanged, status_.get(),
          [this](int cam, bool hex) { status_->setCameraReplyHex(cam, hex); });
  connect(status_.get(), &StatusModel::cameraAnswered, cameraAnswers_.get(), &CameraAnswers::add);
  connect(this, &Station::tabChanged, jog_.get(), &JogModel::tabChanged);
  connect(jog_.get(), &JogModel::keyJogSpeedChanged, this, &Station::storeKeyJogSpeed);
  connect(factoryPassword_.get(), &FactoryPassword::message, this, &Station::messageRequested);
  connect(unitBackup_.get(), &UnitBackup::message, this, &Station::messageRequested);
  // A backup reads and writes every tour: the Tours tab reads the one it shows again afterwards.
  connect(unitBackup_.get(), &UnitBackup::busyChanged, this, [this, shown = std::make_shared<int>(0)](bool busy) {
    if (busy)
      *shown = tours_->checkedTour();
    else
      tours_->selectTour(reloadTour(*shown));
  });
  connect(session_.get(), &LinkSession::changed, this, &Station::changed);
  connect(session_.get(), &LinkSession::message, this, &Station::messageRequested);
  connect(session_.get(), &LinkSession::addressOffered, this, &Station::addressOffered);
  connect(silence_.get(), &SilenceNote::changed, this, &Station::changed);
  connect(link_.get(), &LinkEngine::healthChanged, this, &Station::onHealth);
  connect(session_.get(), &LinkSession::readingDone, this, [this] { selectTab(TabJog); });
  // The tabs, the caption and the menus follow the session's state.
  connect(session_.get(), &LinkSession::stateChanged, this, &Station::changed);
  connect(session_.get(), &LinkSession::exitDone, this, &Station::exitFinished);
  connect(link_.get(), &LinkEngine::replyAddressChanged, this, &Station::changed);
  connect(link_.get(), &LinkEngine::frameEvent, this, [this](const FrameEvent& e) { ensureCapture().show(e); });
  connect(session_.get(), &LinkSession::takingOver, this, &Station::onTakingOver);
  connectTours();
  connectGamepad();
  connectRemote();
  buildReadingSteps();
  wirePositioning();
  connect(&link_->readGaps(), &ReadGaps::changed, this, &Station::changed);
}

void Station::connectTours() {
  connect(tours_.get(), &TourEditor::message, this, &Station::messageRequested);
  connect(tourRunner_.get(), &TourRunner::message, this, &Station::messageRequested);
  // A limit or fault shown by the lamps ends the running display; it sends nothing.
  connect(status_.get(), &StatusModel::stopCondition, tourRunner_.get(), &TourRunner::returnToIdle);
  // A tour may have switched the video: the camera frame shows the unit's state again once it has ended.
  connect(tourRunner_.get(), &TourRunner::ended, cameraConfig_.get(), &CameraConfig::readVideoAndAux);
  // Each destination report names the entry the tour goes to; Executing going off ends it.
  connect(status_.get(), &StatusModel::destinationReported, tourRunner_.get(), [this](float pan, float tilt) {
    tourRunner_->destinationReported(
        [this, pan, tilt](int preset) { return presetStandsAt(presets_->preset(preset), pan, tilt); });
  });
  const auto executing = [this] { tourRunner_->executingReported(status_->executing()); };
  connect(status_.get(), &StatusModel::positionReported, tourRunner_.get(), executing);
  connect(status_.get(), &StatusModel::destinationReported, tourRunner_.get(), executing);
  connect(this, &Station::tabChanged, tours_.get(), [this](int, int current) {
    if (current == TabTours) tours_->refreshPicker(presetRows());
  });
}

// "Key Jog Speed" is kept in VANTELOR.INI; a value that is not a whole number from 1 to 100 keeps the default.
void Station::loadKeyJogSpeed() {
  bool ok = false;
  const int percent = config_.value(QString::fromLatin1(kKeyJogSpeedKey), QString()).toInt(&ok);
  if (ok && percent >= 1 && percent <= 100) jog_->setKeyJogSpeed(percent);
}

void Station::storeKeyJogSpeed() {
  const QString now = QString::number(jog_->keyJogSpeed());
  const QString key = QString::fromLatin1(kKeyJogSpeedKey);
  if (config_.value(key, QString::number(kDefaultKeyJogPercent)) != now && !config_.setValue(key, now))
    notStored(QStringLiteral("The key jog speed"), config_.lastError());
}

void Station::connectGamepad() {
  if (!options_.gamepad) return;
  gamepad_ = std::make_unique<GamepadReader>(clock_);
  connect(gamepad_.get(), &GamepadReader::stateChanged, this, &Station::gamepadMoved);
  connect(gamepad_.get(), &GamepadReader::buttonPressed, this, &Station::gamepadButton);
  connect(gamepad_.get(), &GamepadReader::connectedChanged, this, &Station::changed);
}

void Station::gamepadMoved(const GamepadState& state) { jog_->gamepadJog(gamepadBytes(state)); }

void Station::gamepadButton(GamepadButton button) {
  if (!tabsEnabled()) return;
  // Stopping is safe whoever presses it; anything that moves needs the window's input.
  if (button == GamepadButton::Stop) {
    stopClicked();
    return;
  }
  if (!jog_->inputActive()) return;
  if (button == GamepadButton::FaultReset)
    resetClicked();
  else
    presets_->recallPreset(int(button) - int(GamepadButton::Preset0));
}

// What the remote control's clients see follows what the window shows.
void Station::connectRemote() {
  const auto changed = [this] { remote_->statusChanged(); };
  connect(status_.get(), &StatusModel::positionChanged, remote_.get(), changed);
  connect(status_.get(), &StatusModel::destinationChanged, remote_.get(), changed);
  connect(status_.get(), &StatusModel::lampsChanged, remote_.get(), changed);
  connect(tourRunner_.get(), &TourRunner::changed, remote_.get(), changed);
  connect(link_.get(), &LinkEngine::answerChanged, remote_.get(), changed);
  connect(session_.get(), &LinkSession::changed, remote_.get(), changed);
  connect(link_.get(), &LinkEngine::portLost, remote_.get(), [this] { remoteBridge_->setLost(true); });
  connect(session_.get(), &LinkSession::readingDone, remote_.get(), [this] { remoteBridge_->setLost(false); });
  connect(remote_.get(), &remote::RemoteService::changed, this, &Station::changed);
  connect(remote_.get(), &remote::RemoteService::message, this, &Station::messageRequested);
}

// --remote decides over the stored choice for this run.
void Station::loadRemote() {
  remote_->load(options_.remote.isEmpty());
  if (options_.remote.isEmpty()) return;
  if (const auto e = remote::parseEndpoint(options_.remote))
    remote_->runAt(*e);
  else
    emit messageRequested(QStringLiteral("Remote Control"),
                          QStringLiteral("\"%1\" is not an address and port to listen on.").arg(options_.remote));
}

void Station::noteRemoteCommand(const QString& text) {
  remoteNote_ = text;
  frameLog_->note(text);
  emit changed();
}

QString Station::gamepadStatus() const {
  if (!gamepad_ || !gamepad_->connected()) return {};
  return QStringLiteral("Gamepad: %1").arg(gamepad_->deviceName());
}

QStringList Station::presetRows() const {
  QStringList rows;
  for (int n = 0; n < presets_->rowCount(); ++n) rows << presets_->row(n);
  return rows;
}

Station::~Station() {
  // Closing the port below reports the link's health: nobody hears of it any more.
  blockSignals(true);
  disconnect(link_.get(), &LinkEngine::healthChanged, nullptr, nullptr);
  remote_.reset();
  tasks_.cancelAll();
  link_->setPort(nullptr);
}

void Station::load() {
  link_->clearCtrlFlags();
  session_->setUiArmed(false);
  currentTab_ = TabMoveTo;
  unitIdentity_->selectUnit(0);
  const bool portsOk = portSettings_.load();
  config_.load();
  factoryPassword_->load();  // a damaged entry is told in the status bar, never in a box
  // The command line decides over the stored choice: --simulate picks the
  // simulated unit, --port a real device.
  portChoice_->load(options_.simulate);
  session_->setReplugEnabled(config_.replug());
  link_->setFastLink(options_.fastLink || config_.fastLink());
  if (!options_.logFile.isEmpty() && !frameLog_->isOpen() && !frameLog_->open(options_.logFile))
    emit messageRequested(QStringLiteral("Could Not Open The Frame Log"), frameLog_->errorText());
  loadKeyJogSpeed();
  loadRemote();
  reportUnreadSettings();
  if (!portsOk && portSettings_.readError().isEmpty())
    notStored(QStringLiteral("The first COM port and baud rate"), portSettings_.lastError());
  session_->setCaptionState(LinkState::Offline);
  emit changed();
}

// Every step reads through the one retrying read: a reply counts only when it
// names what was asked, and what is still missing is named in the status bar.
void Station::buildReadingSteps() {
  const auto setup = [](SlotLease& l) { return readSettings(l, SetupStartupReads(), kSetupGroup); };
  const auto camera = [this](SlotLease& l) {
    return readSettings(l,
                        {GetVideoPowerCommand(), GetAuxOutputsCommand(), GetCameraPortsCommand(),
                         GetCameraTimeoutsCommand(), GetLensConfigCommand(lensConfig_->settings())},
                        kCameraGroup);
  };
  link_->readGaps().define(kSetupGroup, setup);
  link_->readGaps().define(kCameraGroup, camera);
  std::vector<ReadingStep> steps;
  steps.push_back({QStringLiteral("Offsets"), std::nullopt, [this](SlotLease& l) { return offsets_->readOffsets(l); }});
  steps.push_back(
      {QStringLiteral("Limits"), std::nullopt, [this](SlotLease& l) { return softLimits_->readLimits(l); }});
  steps.push_back({QStringLiteral("Presets"), std::nullopt, [this](SlotLease& l) { return presets_->LoadPresets(l); }});
  steps.push_back({QStringLiteral("Tours"), std::nullopt, [this](SlotLease& l) { return tours_->SelectTour(l, 0); }});
  steps.push_back({QStringLiteral("Setup"), std::nullopt, setup});
  steps.push_back({QStringLiteral("Camera"), LinkState::InitializingCamera, camera});
  // What was not read is named, and read again, in the order of the steps.
  QStringList order;
  for (const ReadingStep& step : steps) order << step.text;
  link_->readGaps().arrange(order);
  session_->setReadingSteps(std::move(steps));
}

void Station::wirePositioning() {
  // An offset change re-reads the soft limits and the presets, then lets the
  // next position report re-load the move-to entry.
  OffsetReloads reloads;
  reloads.softLimits = [this](SlotLease& l) { return softLimits_->readLimits(l); };
  reloads.presets = [this](SlotLease& l) { return presets_->LoadPresets(l); };
  reloads.resync = [this] { status_->setDesSyncPending(true); };
  offsets_->setReloads(std::move(reloads));
  // The lock, the headings and the hourglass of an offset change.
  connect(offsets_.get(), &AngleOffsets::changingChanged, this, &Station::changed);
  // The offsets centre the gauge's scales.
  connect(offsets_.get(), &AngleOffsets::offsetsChanged, this,
          [this] { status_->setOffsets(offsets_->PanOffset(), offsets_->TiltOffset()); });
  // The destination sync copies the position into the move-to entry.
  connect(status_.get(), &StatusModel::destinationSynced, moveTo_.get(),
          [this](float pan, float tilt) { moveTo_->setEntry(pan, tilt); });
  // The soft limits bound the move-to and preset spinners; a limit the unit
  // did not report bounds nothing but the angle field.
  const auto limitsChanged = [this] {
    const auto bound = [this](int i, double fieldEnd) {
      return softLimits_->bounds(i) ? softLimits_->limit(i) : float(fieldEnd);
    };
    const LimitValues v{bound(LimitCcw, kFieldMin), bound(LimitCw, kFieldMax), bound(LimitDown, kFieldMin),
                        bound(LimitUp, kFieldMax), softLimits_->ContRotation()};
    moveTo_->setLimits(v);
    presets_->setLimits(v);
  };
  connect(softLimits_.get(), &SoftLimits::changed, this, limitsChanged);
  connect(status_.get(), &StatusModel::contRotationChanged, this, limitsChanged);
  // When the unit stops turning continuously its pan limits are read again.
  connect(status_.get(), &StatusModel::contRotationChanged, this, [this](bool on) {
    if (!on && link_->portIsOpen()) tasks_.spawn(readPanLimits());
  });
}

Task Station::readPanLimits() {
  // Built before the co_await: GCC 12 cannot keep a braced list across a suspension.
  std::vector<int> pan{LimitCw, LimitCcw};
  SlotLease lease = co_await link_->acquireSlot();
  co_await softLimits_->readLimits(lease, std::move(pan));
}

QString Station::readGapsText() const { return link_->readGaps().text(); }

void Station::readAgain() {
  if (!tabsEnabled() || rereading_ || link_->readGaps().empty()) return;
  tasks_.spawn(readGapsAgain());
}

Task Station::readGapsAgain() {
  rereading_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{rereading_};
  SlotLease lease = co_await link_->acquireSlot();
  const QStringList groups = link_->readGaps().groupsWithGaps();
  for (const QString& group : groups) co_await link_->readGaps().reload(group, lease);
}

QString Station::silenceText() const { return silence_->text(); }

// The displays dim while the unit does not answer; a port that went away also
// takes the direction and Executing lamps with it.
void Station::onHealth(LinkHealth health) {
  if (health == LinkHealth::Lost) status_->clearMotion();
  status_->setStale(health == LinkHealth::NotAnswering || health == LinkHealth::Lost);
}

void Station::useOfferedAddress(int address) {
  unitIdentity_->selectUnit(address);
  session_->start();
}

QString Station::label2(int i) const {
  return offsets_->changing() ? QStringLiteral("Reinitializing") : session_->label(i);
}
bool Station::tabsEnabled() const { return session_->online() && !offsets_->changing(); }
bool Station::busy() const { return session_->busy() || offsets_->changing(); }

// Nothing goes on moving while the port changes hands; Exit also ends a homing.
void Station::onTakingOver(SessionState next) {
  jog_->stopJog();
  if (next == SessionState::Exiting) indexReadings_->abandon();
}

// Stop also ends any jog: a key or a stick held meanwhile must be let go before it moves again.
void Station::stopClicked() {
  link_->Stop();
  jog_->stopJog();
  tourRunner_->returnToIdle();
  tours_->selectFirstRow();
}
void Station::homingClicked() { tasks_.spawn(indexReadings_->run(kHomingCycle)); }
void Station::encoderAlignClicked() { tasks_.spawn(indexReadings_->run(kEncoderAlign)); }
void Station::resetClicked() { link_->FaultReset(); }

// Said once, at load: each settings file that is there but cannot be read.
void Station::reportUnreadSettings() {
  QStringList unread;
  for (const QString& error : {portSettings_.readError(), config_.readError()})
    if (!error.isEmpty()) unread << error + QLatin1Char('.');
  if (unread.isEmpty()) return;
  unread << (unread.size() == 1 ? QStringLiteral("The station runs on its default settings and leaves the file as it "
                                                 "is; a setting changed now cannot be stored.")
                                : QStringLiteral("The station runs on its default settings and leaves the files as "
                                                 "they are; a setting changed now cannot be stored."));
  emit messageRequested(QStringLiteral("Settings Not Read"), unread.join(QLatin1Char('\n')));
}

// what: the setting ("The baud rate"); why: the settings file's error, naming the file.
void Station::notStored(const QString& what, const QString& why) {
  const Notice n = notStoredNotice(what, why);
  emit messageRequested(n.title, n.text);
}

bool Station::fastLink() const { return link_->fastLink(); }

void Station::useScannedUnit(int index) {
  const auto& hits = session_->busScan().hits();
  if (index < 0 || std::size_t(index) >= hits.size()) return;
  unitIdentity_->selectUnit(hits[std::size_t(index)].address);
}

void Station::chooseFastLink(bool on) {
  link_->setFastLink(on);
  if (!config_.setFastLink(on)) notStored(QStringLiteral("The fast link choice"), config_.lastError());
  emit changed();
}

bool Station::frameLogging() const { return frameLog_->isOpen(); }

QString Station::frameLogPath() const {
  if (frameLog_->isOpen()) return frameLog_->path();
  if (!options_.logFile.isEmpty()) return options_.logFile;
  const QString dir = options_.settingsDir.isEmpty() ? QDir::currentPath() : options_.settingsDir;
  return QDir(dir).filePath(QLatin1String(kDefaultFrameLog));
}

void Station::setFrameLogging(bool on) {
  if (on == frameLog_->isOpen()) return;
  if (!on) {
    frameLog_->close();
  } else if (!frameLog_->open(frameLogPath())) {
    emit messageRequested(QStringLiteral("Could Not Open The Frame Log"), frameLog_->errorText());
  }
  emit changed();
}

void Station::selectTab(int index) {
  if (index < 0 || index >= TabCount || index == currentTab_) return;
  const int previous = currentTab_;
  currentTab_ = index;
  emit tabChanged(previous, index);
  emit changed();
}

CaptureModel& Station::ensureCapture() {
  if (!capture_) {
    capture_ = std::make_unique<CaptureModel>();
    emit captureCreated();
  }
  return *capture_;
}

void Station::discardCapture() { capture_.reset(); }

void Station::openHelp(HelpTopic topic) { help_->open(topic); }

}  // namespace vt
