// Benchmark of the instruments (not a test): prints how long one paint of the
// pan gauge and of an LED display takes when a reply moves a needle or
// changes a value, on screen and rendered into pictures at ratios 1 and 2,
// and what a reply costs the gauge while the platform is jogged.
// Usage: QT_QPA_PLATFORM=offscreen [QT_SCALE_FACTOR=2] vantelor-bench-instruments [PAINTS]

#include "AngularGauge.h"
#include "LedDisplay.h"
#include "PanGauge.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// CPU time of the process (all its threads: the raster engine blends large
// pictures on helper threads), in microseconds.
double cpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

struct Cost {
  double wallUs, cpuUs;
};

// Wall and CPU microseconds per paint, with `step` changing what the widget
// shows before each of `paints` calls of `paint`.
template <typename Step, typename Paint>
Cost perPaint(int paints, Step step, Paint paint) {
  step(-1);
  paint();  // the first paint builds what later ones reuse
  QElapsedTimer t;
  const double cpu0 = cpuUs();
  t.start();
  for (int i = 0; i < paints; ++i) {
    step(i);
    paint();
  }
  return {double(t.nsecsElapsed()) / 1e3 / paints, (cpuUs() - cpu0) / paints};
}

void print(const char* where, const QWidget& gauge, const Cost& g, const QWidget& led, const Cost& l, int paints) {
  std::printf(
      "%s: gauge %dx%d %.0f us wall, %.0f us CPU; LED display %dx%d %.0f us wall, %.0f us CPU (%d paints each)\n",
      where, gauge.width(), gauge.height(), g.wallUs, g.cpuUs, led.width(), led.height(), l.wallUs, l.cpuUs, paints);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  const int paints = args.size() > 1 ? qMax(1, args[1].toInt()) : 2000;

  vt::AngularGauge gauge;
  vt::setUpPanGauge(gauge);
  gauge.resize(280, 280);
  for (int b = 0; b < vt::AngularGauge::kBands; ++b) gauge.setBandRange(b, -60 + 10 * b, 40 + 10 * b);
  vt::LedDisplay led;
  led.resize(led.sizeHint());
  auto moveNeedle = [&](int i) { gauge.setNeedleValue(0, i % 360 - 180); };
  auto stepValue = [&](int i) { led.setValue(i * 0.01); };
  // As while jogging: with each reply the pan and tilt needles move on by a
  // few degrees and the travel bands stretch from where the move began.
  auto jog = [&](int i) {
    const double pan = std::floor(-170 + std::fmod(i * 2.7, 340.0)), tilt = std::floor(-80 + std::fmod(i * 0.9, 160.0));
    gauge.setNeedleValue(0, pan);
    gauge.setNeedleValue(4, tilt);
    gauge.setBandRange(6, std::min(pan, 12.0), std::max(pan, 12.0));
    gauge.setBandRange(7, std::min(tilt, -5.0), std::max(tilt, -5.0));
  };
  // Only what the step marked for painting is painted, as the window does.
  auto paintPending = [&] { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); };

  // As the window paints them: shown, into the screen's backing store (its
  // ratio follows QT_SCALE_FACTOR), once the windows are exposed.
  gauge.show();
  led.show();
  QTimer::singleShot(300, [&] {
    if (!gauge.windowHandle()->isExposed()) std::printf("the gauge's window is not exposed\n");
    const Cost gs = perPaint(paints, moveNeedle, [&] { gauge.repaint(); });
    const Cost ls = perPaint(paints, stepValue, [&] { led.repaint(); });
    const QByteArray where = "on screen at " + QByteArray::number(gauge.devicePixelRatioF()) + "x";
    print(where.constData(), gauge, gs, led, ls, paints);
    const Cost js = perPaint(paints, jog, paintPending);
    std::printf(
        "on screen, jogging (needles and travel bands move, only what changed is painted): gauge %.0f us wall, "
        "%.0f us CPU a reply\n",
        js.wallUs, js.cpuUs);

    // Rendered into pictures, as a grab for a screenshot does.
    for (int ratio : {1, 2}) {
      QPixmap gp(gauge.size() * ratio), lp(led.size() * ratio);
      gp.setDevicePixelRatio(ratio);
      lp.setDevicePixelRatio(ratio);
      const Cost g = perPaint(paints, moveNeedle, [&] { gauge.render(&gp); });
      const Cost l = perPaint(paints, stepValue, [&] { led.render(&lp); });
      print(ratio == 1 ? "into a picture at 1x" : "into a picture at 2x", gauge, g, led, l, paints);
    }
    QApplication::quit();
  });
  return app.exec();
}
