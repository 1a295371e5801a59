// The station with its main window shown (offscreen), in virtual time against
// the in-process simulated unit at 9600 baud, for an instruction profile:
// every run does the same work, whatever else the machine is doing. Run it
// under callgrind and collect one phase at a time, e.g.
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='standingPhase*' vantelor-bench-cpu
// (or joggingPhase*); the instructions of the phase over its polls are the
// station's cost of a poll cycle with the window live.

#include "LinkEngine.h"
#include "MainWindow.h"
#include "ManualClock.h"
#include "Station.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>

using namespace vt;

namespace {

// One poll period of virtual time, a millisecond at a time, with the window's
// posted events (repaints among them) handled as the event loop would.
void runPolls(ManualClock& clock, int polls) {
  for (int ms = 0; ms < polls * 100; ++ms) {
    clock.advanceMs(1);
    QCoreApplication::processEvents();
  }
}

void sendMouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

// Not inlined, so that callgrind can collect exactly these.
__attribute__((noinline)) void standingPhase(ManualClock& clock, int polls) { runPolls(clock, polls); }

__attribute__((noinline)) void joggingPhase(ManualClock& clock, QWidget* pad, int polls) {
  // The platform turns one way and the other, so every reply moves the gauge and the displays.
  for (int i = 0; i < polls / 30; ++i) {
    sendMouse(pad, i ? QEvent::MouseMove : QEvent::MouseButtonPress, QPointF(i % 2 ? 20 : 100, i % 2 ? 80 : 40),
              Qt::LeftButton);
    runPolls(clock, 30);
  }
  sendMouse(pad, QEvent::MouseButtonRelease, QPointF(100, 40), Qt::NoButton);
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int polls = argc > 1 ? std::max(30, std::atoi(argv[1])) : 150;
  QTemporaryDir dir;
  ManualClock clock;
  StationOptions o;
  o.simulate = true;
  o.settingsDir = dir.path();
  o.clock = &clock;
  Station st(o);
  st.load();
  MainWindow window(st);
  window.show();
  st.session().start();
  if (!clock.runUntil([&] { return st.tabsEnabled() && st.session().UiArmed(); }, 60000)) {
    std::printf("start-up did not complete\n");
    return 1;
  }
  runPolls(clock, 20);  // first paints and settling
  int polled = 0;
  QObject::connect(&st.link(), &LinkEngine::frameEvent, [&](const FrameEvent& e) { polled += e.tx && e.poll ? 1 : 0; });
  standingPhase(clock, polls);
  const int standing = polled;
  joggingPhase(clock, window.findChild<QWidget*>(QStringLiteral("JogBox")), polls);
  std::printf("polls: standing %d, jogging %d\n", standing, polled - standing);
  return 0;
}
