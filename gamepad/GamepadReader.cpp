/*
 * Turns SDL's device events and stick positions into Qt signals. A timer calls poll(), which first
 * drains SDL's event queue through handle(), where devices are opened and closed and button
 * presses sent on, and then samples the sticks and sends the state only if it differs from the
 * last one. Whether device_ is set decides which control layout is read and how fast the timer
 * runs.
 */
#include "GamepadReader.h"

#include <SDL.h>

#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcGamepad, "vantelor.gamepad")

namespace vt {

namespace {

// Used for both start and quit: SDL counts the starts of each subsystem, so the two calls must
// name the same ones.
constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK;

std::optional<GamepadButton> controllerButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::Stop;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::FaultReset;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::Preset0;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::Preset1;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::Preset2;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::Preset3;
    default:
      return std::nullopt;
  }
}

// The button number is the index into the table: 3 gives Preset1, while 6 and up give nothing
// here.
std::optional<GamepadButton> joystickButton(int b) {
  static constexpr GamepadButton kButtons[] = {GamepadButton::Stop,    GamepadButton::FaultReset,
                                               GamepadButton::Preset0, GamepadButton::Preset1,
                                               GamepadButton::Preset2, GamepadButton::Preset3};
  if (b < 0 || b >= int(std::size(kButtons))) return std::nullopt;
  return kButtons[b];
}

}  // namespace

// With a controller set, joystick is the controller's own handle and must not be closed
// separately. id is the instance ID, which later events carry.
struct GamepadReader::Device {
  SDL_GameController* controller = nullptr;  // when SDL knows a mapping for it
  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID id = -1;
};

GamepadReader::GamepadReader(Clock& clock, QObject* parent) : QObject(parent), timer_(clock.createTimer()) {
  // The station quits on its own terms; SDL must not take SIGINT and SIGTERM.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  available_ = SDL_InitSubSystem(kSubsystems) == 0;
  if (!available_) {
    qCInfo(lcGamepad, "no gamepad support: %s", SDL_GetError());
    return;
  }
  // A pad already plugged in needs no search here, as SDL reports it with an added event that the
  // first polls pick up.
  timer_->onTimeout = [this] { poll(); };
  setInterval();
}

GamepadReader::~GamepadReader() {
  // close() starts the timer again through setInterval(), so the timer is stopped after it.
  if (available_) close();
  timer_->stop();
  if (available_) SDL_QuitSubSystem(kSubsystems);
}

bool GamepadReader::connected() const { return device_ != nullptr; }

QString GamepadReader::deviceName() const {
  if (!device_) return {};
  const char* name =
      device_->controller ? SDL_GameControllerName(device_->controller) : SDL_JoystickName(device_->joystick);
  return name ? QString::fromUtf8(name) : QString();
}

void GamepadReader::setInterval() {
  const int ms = device_ ? kIntervalMs : kIdleIntervalMs;
  if (timer_->isActive() && timer_->interval() == ms) return;
  timer_->setInterval(ms);
  timer_->start();
}

void GamepadReader::open(int deviceIndex) {
  auto d = std::make_unique<Device>();
  if (SDL_IsGameController(deviceIndex)) {
    d->controller = SDL_GameControllerOpen(deviceIndex);
    d->joystick = d->controller ? SDL_GameControllerGetJoystick(d->controller) : nullptr;
  } else {
    d->joystick = SDL_JoystickOpen(deviceIndex);
  }
  // Covers a failed open of either kind, and a controller that opened but gave no joystick, which
  // still has to be closed.
  if (!d->joystick) {
    if (d->controller) SDL_GameControllerClose(d->controller);
    qCInfo(lcGamepad, "could not open gamepad %d: %s", deviceIndex, SDL_GetError());
    return;
  }
  d->id = SDL_JoystickInstanceID(d->joystick);
  // Set before the calls below, since deviceName() and setInterval() both look at device_.
  device_ = std::move(d);
  qCInfo(lcGamepad, "gamepad: %s", qPrintable(deviceName()));
  setInterval();
  emit connectedChanged(true);
}

// Sends no signal; the caller reports the loss, so the destructor closes silently.
void GamepadReader::close() {
  if (!device_) return;
  if (device_->controller)
    SDL_GameControllerClose(device_->controller);
  else
    SDL_JoystickClose(device_->joystick);
  device_.reset();
  setInterval();
}

void GamepadReader::openAnyPresent() {
  // A device that fails to open leaves device_ null, so the next index is tried.
  for (int i = 0; i < SDL_NumJoysticks() && !device_; ++i) open(i);
}

void GamepadReader::button(int sdlButton, bool controller) {
  // A device with a mapping sends both kinds of event; its named buttons count.
  if (controller != (device_->controller != nullptr)) return;
  if (const auto b = controller ? controllerButton(sdlButton) : joystickButton(sdlButton)) emit buttonPressed(*b);
}

void GamepadReader::handle(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_JOYDEVICEADDED:
      // Here which is a device index, as open() expects; in the other events it is an instance ID.
      if (!device_) open(e.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      if (device_ && e.jdevice.which == device_->id) {
        close();
        // The motion stops at once, before anything else is looked at.
        state_ = {};
        emit stateChanged(state_);
        emit connectedChanged(false);
        // Comes last, so listeners hear of the loss before a replacement is announced.
        openAnyPresent();
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (device_ && e.cbutton.which == device_->id) button(e.cbutton.button, true);
      break;
    case SDL_JOYBUTTONDOWN:
      if (device_ && e.jbutton.which == device_->id) button(e.jbutton.button, false);
      break;
    default:
      break;
  }
}

// Needs an open device; poll() checks that first.
GamepadState GamepadReader::readState() const {
  GamepadState s;
  if (SDL_GameController* c = device_->controller) {
    s.axes = {SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
              SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY),
              SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX),
              SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY)};
    s.camera2 = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ||
                SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    return s;
  }
  SDL_Joystick* j = device_->joystick;
  const int axes = SDL_JoystickNumAxes(j);
  // Axes the joystick lacks keep their starting value: with two axes, only 0 and 1 are read.
  for (int a = 0; a < StickAxisCount && a < axes; ++a) s.axes[std::size_t(a)] = SDL_JoystickGetAxis(j, a);
  s.camera2 = SDL_JoystickGetButton(j, 6) || SDL_JoystickGetButton(j, 7);
  return s;
}

void GamepadReader::poll() {
  if (!available_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(&e);
  // Checked after the events, since they may have just opened or closed the device.
  if (!device_) return;
  const GamepadState now = readState();
  if (now == state_) return;
  state_ = now;
  emit stateChanged(state_);
}

}  // namespace vt
