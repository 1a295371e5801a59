// What reading the gamepad costs, in real time: the CPU per second of the
// reader's timer with no pad attached (the usual case), then with SDL's
// virtual pad attached and its left stick deflected, beside the idle event
// loop alone.

#include "gamepad.h"

#include "Clock.h"
#include "GamepadReader.h"

#include <SDL.h>

#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// CPU per second of the event loop over the given time.
double loopCpuPerSecond(QCoreApplication& app, int seconds) {
  const double start = cpuMs();
  QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
  app.exec();
  return (cpuMs() - start) / seconds;
}

}  // namespace

void printGamepadFigures(QCoreApplication& app, int seconds) {
  const double idle = loopCpuPerSecond(app, seconds);
  vt::QtClock clock;
  vt::GamepadReader reader(clock);
  if (!reader.available()) {
    std::printf("gamepad: SDL's subsystems could not start: %s\n", SDL_GetError());
    return;
  }
  int changes = 0;
  QObject::connect(&reader, &vt::GamepadReader::stateChanged, [&changes] { ++changes; });
  const double noPad = loopCpuPerSecond(app, seconds);

  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  SDL_Joystick* stick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (stick) SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 20000);
  const double withPad = loopCpuPerSecond(app, seconds);
  if (stick) SDL_JoystickClose(stick);
  if (index >= 0) SDL_JoystickDetachVirtual(index);
  reader.poll();

  std::printf(
      "gamepad timer (real time, %d s): %.4f ms CPU per second with no pad, looking for one every %d ms "
      "(target < 1); %.4f ms with a virtual pad attached, read every %d ms (%d state changes); the idle event "
      "loop alone: %.4f ms CPU per second\n",
      seconds, noPad - idle, vt::GamepadReader::kIdleIntervalMs, withPad - idle, vt::GamepadReader::kIntervalMs,
      changes, idle);
}
