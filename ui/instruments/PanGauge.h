#pragma once
// The station's one gauge, `PanGauge`: pan on the outer ring (scale 0, a whole
// turn, zero at twelve o'clock, clockwise positive) and tilt on the inner half
// ring to the right (scale 2, down at six o'clock, up at twelve). Scale 1 is
// not used and not drawn.
//
// Needles 0-3 and bands 0-2 and 6 stand on the pan scale, needles 4-7 and
// bands 3-5 and 7 on the tilt scale:
//   needles 0/4 position, 1/5 lower limit, 2/6 upper limit, 3/7 destination;
//   bands 0/3 permitted range, 1/4 beyond the upper limit, 2/5 beyond the
//   lower limit, 6/7 travel from position to destination.
// Pan needles reach over the outer ring, tilt needles from the hub to the
// inner ring, so the two sets never cross.

namespace vt {

class AngularGauge;

// Gives a gauge this layout, its colours and the scales' initial ranges.
void setUpPanGauge(AngularGauge& gauge);

// A band shown spans its ring of the layout; one not shown is drawn nowhere.
void showPanGaugeBand(AngularGauge& gauge, int band, bool shown);

}  // namespace vt
