/*
 * Dresses an AngularGauge as a pan and tilt dial. One call sets up scales, needles and bands from
 * constant tables; a second shows or hides a single band afterwards. Both take a band's radii from
 * the same table, so a band shown again returns to the ring it had at set-up. The gauge itself
 * holds what is set; nothing is kept here between calls.
 */
#include "PanGauge.h"

#include "AngularGauge.h"

namespace vt {

namespace {

constexpr int kPan = 0, kUnused = 1, kTilt = 2;

// Position, lower limit, upper limit, destination; the tilt set a shade apart.
const QColor kNeedleColors[AngularGauge::kNeedles] = {
    {255, 208, 0},  {255, 84, 84},  {240, 90, 220},  {60, 200, 255},
    {150, 255, 80}, {255, 150, 40}, {190, 140, 255}, {80, 255, 210},
};

const QColor kPermitted(46, 160, 67);
const QColor kBeyond(210, 48, 48);
const QColor kTravel(70, 110, 235, 200);

struct BandLayout {
  int scale, inner, outer;
  QColor color;
};

// Indexed by band number. The pan ranges (89-96) lie just outside the scale's radius of 88 and the
// pan travel (80-87) just inside it, so travel never covers a range; the tilt bands stand the same
// way about 52.
const BandLayout kBandLayout[AngularGauge::kBands] = {
    {kPan, 89, 96, kPermitted}, {kPan, 89, 96, kBeyond},  {kPan, 89, 96, kBeyond}, {kTilt, 53, 59, kPermitted},
    {kTilt, 53, 59, kBeyond},   {kTilt, 53, 59, kBeyond}, {kPan, 80, 87, kTravel}, {kTilt, 44, 50, kTravel},
};

}  // namespace

void setUpPanGauge(AngularGauge& gauge) {
  gauge.setObjectName(QStringLiteral("PanGauge"));

  gauge.setScaleArc(kPan, 180, 360);
  gauge.setScaleRadius(kPan, 88);
  gauge.setScaleRange(kPan, -180, 180);
  gauge.setScaleLabels(kPan, -135, 180);
  gauge.setScaleSteps(kPan, 45, 15);
  gauge.setScaleCaption(kPan, QStringLiteral("PAN"), 300, 45);

  gauge.setScaleVisible(kUnused, false);

  gauge.setScaleArc(kTilt, 180, -180);
  gauge.setScaleRadius(kTilt, 52);
  gauge.setScaleRange(kTilt, -90, 90);
  gauge.setScaleLabels(kTilt, -90, 90);
  gauge.setScaleSteps(kTilt, 30, 10);
  gauge.setScaleCaption(kTilt, QStringLiteral("TILT"), 270, 22);

  for (int n = 0; n < AngularGauge::kNeedles; ++n) {
    const bool pan = n < 4;
    gauge.setNeedleScale(n, pan ? kPan : kTilt);
    gauge.setNeedleReach(n, pan ? 62 : 6, pan ? 97 : 58);
    gauge.setNeedleColor(n, kNeedleColors[n]);
  }
  for (int b = 0; b < AngularGauge::kBands; ++b) {
    const BandLayout& l = kBandLayout[b];
    gauge.setBandScale(b, l.scale);
    gauge.setBandInnerExtent(b, l.inner);
    gauge.setBandOuterExtent(b, l.outer);
    gauge.setBandColor(b, l.color);
  }
  // The travel bands follow the platform with every reply.
  gauge.setBandLive(6, true);
  gauge.setBandLive(7, true);
}

void showPanGaugeBand(AngularGauge& gauge, int band, bool shown) {
  const BandLayout& l = kBandLayout[band];
  // A hidden band gets an outer radius one below its inner one, such as 88 against 89 for band 0,
  // which leaves it no thickness.
  gauge.setBandOuterExtent(band, shown ? l.outer : l.inner - 1);
}

}  // namespace vt
