#include "GaugeModel.h"

namespace vt {

namespace {

// Rings of the dial until the window tells how its gauge is laid out: the
// pan ranges outermost, the pan travel inside them, then the tilt ranges and
// the tilt travel.
struct Ring {
  int inner, outer;
};
constexpr Ring kPanRangeRing{88, 98}, kPanTravelRing{80, 86}, kTiltRangeRing{58, 66}, kTiltTravelRing{50, 56};

constexpr Ring ringOf(int band) {
  switch (band) {
    case BandPanRange:
    case BandPanBeyondCw:
    case BandPanBeyondCcw:
      return kPanRangeRing;
    case BandPanTravel:
      return kPanTravelRing;
    case BandTiltTravel:
      return kTiltTravelRing;
    default:
      return kTiltRangeRing;
  }
}

}  // namespace

GaugeModel::GaugeModel(QObject* parent) : QObject(parent) {
  scales_[kPanScale] = {-180, 180, -135, 180};
  scales_[1] = {-180, 180, -180, 180};
  scales_[kTiltScale] = {-90, 90, -90, 90};
  needleVisible_.fill(true);
  for (int i = 0; i < kGaugeBands; ++i) {
    const Ring r = ringOf(i);
    bands_[std::size_t(i)] = {0, 0, r.inner, r.outer};
    designOuter_[std::size_t(i)] = r.outer;
  }
  // The travel bands stay out of sight until position and destination differ.
  for (int i : {BandPanTravel, BandTiltTravel}) bands_[std::size_t(i)].outer = ringOf(i).inner - 1;
}

void GaugeModel::setBandDesign(int band, int inner, int outer) {
  GaugeBandState& b = bands_[std::size_t(band)];
  const bool hidden = b.outer < b.inner;
  designOuter_[std::size_t(band)] = outer;
  b.inner = inner;
  b.outer = hidden ? inner - 1 : outer;
  emit bandChanged(band);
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

void GaugeModel::setBandOuterExtent(int i, int extent) {
  GaugeBandState& b = bands_[std::size_t(i)];
  if (b.outer == extent) return;
  b.outer = extent;
  emit bandChanged(i);
}

void GaugeModel::needleMoved(int needle, double) {
  // The widget shows the needle where the operator left it; show the held value again.
  if (needle >= 0 && needle < kGaugeNeedles) emit needleChanged(needle);
}

}  // namespace vt
