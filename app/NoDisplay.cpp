/*
 * Catches a missing display at two points and answers both with explain(). displayAvailable()
 * judges by the environment and the arguments alone, before any window system is opened.
 * explainWhenTheWindowSystemFails() installs handler(), which catches a failure while QApplication
 * is being built, so it must be called before that.
 */
#include "NoDisplay.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vt::app {

namespace {

void explain(const char* why) {
  std::fprintf(stderr,
               "vantelor: the station's window needs a display (%s).\n"
               "Without a display:\n"
               "  vantelor --scan --port DEVICE                       lists the units on the bus\n"
               "  vantelor --save-config FILE --port DEVICE           saves a unit's configuration\n"
               "  vantelor --restore-config FILE --port DEVICE [--yes] restores it\n"
               "  vantelor-sim                                        runs the simulated unit on a pseudo-terminal\n"
               "  xvfb-run -a vantelor ...                            runs the window on a virtual display\n"
               "  QT_QPA_PLATFORM=offscreen vantelor ...              runs it with no screen at all\n",
               why);
}

bool platformChosen(int argc, char** argv) {
  // A variable that is set but empty counts as unset, here and for the display names.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
  return false;
}

QtMessageHandler previousHandler = nullptr;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // The window system's fatal message when no platform plugin could start.
  if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
    explain("the window system could not start on the display named in DISPLAY or WAYLAND_DISPLAY");
    std::fflush(stderr);
    // Returning from a fatal message would let Qt abort the process. _Exit runs no destructors or
    // exit handlers and need not flush streams, hence the fflush before it.
    std::_Exit(kNoDisplayExit);
  }
  // Null until qInstallMessageHandler() has returned; after that, other messages go on to the
  // handler that was there before.
  if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

bool displayAvailable(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  if (platformChosen(argc, argv)) return true;
  if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return true;
  explain("neither DISPLAY nor WAYLAND_DISPLAY is set");
  return false;
#else
  Q_UNUSED(argc);
  Q_UNUSED(argv);
  return true;
#endif
}

void explainWhenTheWindowSystemFails() { previousHandler = qInstallMessageHandler(handler); }

}  // namespace vt::app
