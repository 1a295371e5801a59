// Saves pictures of the instruments, each at device pixel ratios 1 and 2: an
// LED display row with typical values and the pan gauge with every needle
// and band in use, as the window shows them online.
// Usage (no display needed): QT_QPA_PLATFORM=offscreen vantelor_grab_instruments OUTPUT_DIR

#include "AngularGauge.h"
#include "LedDisplay.h"
#include "PanGauge.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPixmap>

#include <cstdio>

namespace {

void save(QWidget& w, const QDir& out, const QString& name) {
  for (int ratio : {1, 2}) {
    QPixmap pm(w.size() * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    w.render(&pm);
    const QString path = out.filePath(QStringLiteral("%1@%2x.png").arg(name).arg(ratio));
    if (!pm.save(path)) std::fprintf(stderr, "could not write %s\n", qPrintable(path));
  }
  // The 1x picture blown up pixel for pixel, to judge it at its real resolution.
  QPixmap pm(w.size());
  pm.fill(Qt::transparent);
  w.render(&pm);
  const QString zoom = out.filePath(QStringLiteral("%1@1x-zoom4.png").arg(name));
  if (!pm.toImage().scaled(pm.size() * 4).save(zoom)) std::fprintf(stderr, "could not write %s\n", qPrintable(zoom));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  const QDir out(args.size() > 1 ? args[1] : QStringLiteral("."));

  QWidget row;
  auto* layout = new QHBoxLayout(&row);
  for (double v : {-123.45, 0.0, 7.5, 359.99, -0.004, 12345.67}) {
    auto* led = new vt::LedDisplay;
    led->setValue(v);
    layout->addWidget(led);
  }
  row.resize(row.sizeHint());
  save(row, out, QStringLiteral("led"));

  vt::AngularGauge gauge;
  vt::setUpPanGauge(gauge);
  gauge.resize(300, 300);
  const double needles[] = {37, -150, 160, 95, 12, -30, 60, -20};
  for (int n = 0; n < 8; ++n) gauge.setNeedleValue(n, needles[n]);
  const double bands[][2] = {{-150, 160}, {160, 180}, {-180, -150}, {-30, 60},
                             {60, 90},    {-90, -30}, {37, 95},     {-20, 12}};
  for (int b = 0; b < 8; ++b) gauge.setBandRange(b, bands[b][0], bands[b][1]);
  save(gauge, out, QStringLiteral("gauge"));
  return 0;
}
