#pragma once
// The gamepad or joystick, read through SDL's game controller and joystick
// subsystems only (no video, no window of SDL's own), by a timer on the
// user-interface thread. One device at a time: the first one present, or the
// first plugged in while none is; when it goes, the next one present.
//
// A device with a game controller mapping is read by its named controls (left
// and right stick, shoulders, B, Y, the d-pad); any other joystick by SDL's
// numbers: axes 0/1 left stick, 2/3 right stick, buttons 0 Stop, 1 Fault
// Reset, 2-5 presets 0-3, 6 or 7 held for camera 2.
//
// SDL hears the device whether or not a window of the station has the focus;
// the station decides what to do with that (jog only with the input).

#include "Clock.h"
#include "GamepadJog.h"

#include <QObject>
#include <QString>

#include <memory>

namespace vt {

class GamepadReader : public QObject {
  Q_OBJECT
 public:
  // A pad is read twice as often as the station polls; without one, a look
  // for one plugged in twice a second costs next to nothing.
  static constexpr int kIntervalMs = 50;
  static constexpr int kIdleIntervalMs = 500;

  explicit GamepadReader(Clock& clock, QObject* parent = nullptr);
  ~GamepadReader() override;

  bool available() const { return available_; }  // SDL's subsystems started
  bool connected() const;
  QString deviceName() const;
  const GamepadState& state() const { return state_; }

  // One look at the device: plug events, button presses, the sticks. The timer calls it.
  void poll();

 signals:
  void stateChanged(const GamepadState& state);  // also to rest when the device goes
  void buttonPressed(vt::GamepadButton button);
  void connectedChanged(bool connected);

 private:
  struct Device;
  void open(int deviceIndex);
  void close();
  void openAnyPresent();
  void setInterval();
  void handle(const void* sdlEvent);
  void button(int sdlButton, bool controller);
  GamepadState readState() const;

  std::unique_ptr<Timer> timer_;
  std::unique_ptr<Device> device_;
  GamepadState state_;
  bool available_ = false;
};

}  // namespace vt
