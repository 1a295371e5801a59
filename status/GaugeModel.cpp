#include "GaugeModel.h"

namespace vt {

GaugeModel::GaugeModel(QObject* parent) : QObject(parent) {
  scales_[kPanScale] = {-180, 180, -135, 180};
  scales_[1] = {-180, 180, -180, 180};
  scales_[kTiltScale] = {-90, 90, -90, 90};
  needleVisible_.fill(true);
  // The travel bands stay out of sight until position and destination differ.
  for (int i : {BandPanTravel, BandTiltTravel}) bands_[std::size_t(i)].shown = false;
}

void GaugeModel::setScale(int i, const GaugeScaleRange& r) {
  if (scales_[std::size_t(i)] == r) return;
  scales_[std::size_t(i)] = r;
  emit scaleChanged(i);
}

void GaugeModel::setNeedleValue(int i, double value) {
  if (needles_[std::size_t(i)] == value) return;
  needles_[std::size_t(i)] = value;
  emit needleChanged(i);
}

void GaugeModel::setNeedleVisible(int i, bool visible) {
  if (needleVisible_[std::size_t(i)] == visible) return;
  needleVisible_[std::size_t(i)] = visible;
  emit needleChanged(i);
}

void GaugeModel::setBandRange(int i, double start, double end) {
  GaugeBandState& b = bands_[std::size_t(i)];
  if (b.start == start && b.end == end) return;
  b.start = start;
  b.end = end;
  emit bandChanged(i);
}

void GaugeModel::setBandShown(int i, bool shown) {
  GaugeBandState& b = bands_[std::size_t(i)];
  if (b.shown == shown) return;
  b.shown = shown;
  emit bandChanged(i);
}

void GaugeModel::needleMoved(int needle, double) {
  // The widget shows the needle where the operator left it; show the held value again.
  if (needle >= 0 && needle < kGaugeNeedles) emit needleChanged(needle);
}

}  // namespace vt
