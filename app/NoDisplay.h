#pragma once
// The station's window needs a display. Without one the window system would
// end the program with its own abort; instead the station says what is
// missing and how to run what works without a display.

namespace vt::app {

// The exit code when there is no display (EX_UNAVAILABLE).
inline constexpr int kNoDisplayExit = 69;

// False, after writing the explanation to standard error, when the window
// system has nothing to show the window on: no X or Wayland display named in
// the environment and no platform chosen (QT_QPA_PLATFORM, -platform).
bool displayAvailable(int argc, char** argv);

// From here on a window system that cannot start (a display named but not
// reachable) gives the same explanation and exit code instead of its abort.
void explainWhenTheWindowSystemFails();

}  // namespace vt::app
