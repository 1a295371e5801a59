#pragma once
// What the pan gauge shows, held apart from the widget: its scales (0 pan,
// 2 tilt; 1 is not used), eight needles and eight bands. The status model
// writes the position and destination needles, the travel bands and the
// scales; the soft limits write the limit needles and the range bands. Each
// element announces itself only when it changed, so a standing platform
// repaints nothing.
//
// Needles: 0 pan, 1 pan CCW limit, 2 pan CW limit, 3 pan destination, 4 tilt,
// 5 tilt down limit, 6 tilt up limit, 7 tilt destination. Bands: 0 permitted
// pan range, 1 pan beyond CW, 2 pan beyond CCW, 3 permitted tilt range,
// 4 tilt beyond up, 5 tilt beyond down, 6 pan travel, 7 tilt travel.
// A band says the stretch of its scale it covers and whether it is shown;
// where its ring lies on the dial is the gauge's own layout.

#include <QObject>

#include <array>

namespace vt {

inline constexpr int kPanScale = 0;
inline constexpr int kTiltScale = 2;
inline constexpr int kGaugeScales = 3;
inline constexpr int kGaugeNeedles = 8;
inline constexpr int kGaugeBands = 8;

enum GaugeNeedle {
  NeedlePan,
  NeedlePanMin,
  NeedlePanMax,
  NeedlePanDes,
  NeedleTilt,
  NeedleTiltMin,
  NeedleTiltMax,
  NeedleTiltDes
};
enum GaugeBand {
  BandPanRange,
  BandPanBeyondCw,
  BandPanBeyondCcw,
  BandTiltRange,
  BandTiltBeyondUp,
  BandTiltBeyondDown,
  BandPanTravel,
  BandTiltTravel
};

struct GaugeScaleRange {
  double min = 0, max = 0, firstLabel = 0, lastLabel = 0;
  friend bool operator==(const GaugeScaleRange&, const GaugeScaleRange&) = default;
};

struct GaugeBandState {
  double start = 0, end = 0;
  bool shown = true;
  friend bool operator==(const GaugeBandState&, const GaugeBandState&) = default;
};

class GaugeModel : public QObject {
  Q_OBJECT
 public:
  explicit GaugeModel(QObject* parent = nullptr);

  static int scaleOf(int needle) { return needle < NeedleTilt ? kPanScale : kTiltScale; }
  static int bandScale(int band) { return band < BandTiltRange || band == BandPanTravel ? kPanScale : kTiltScale; }

  const GaugeScaleRange& scale(int i) const { return scales_[std::size_t(i)]; }
  double needleValue(int i) const { return needles_[std::size_t(i)]; }
  bool needleVisible(int i) const { return needleVisible_[std::size_t(i)]; }
  const GaugeBandState& band(int i) const { return bands_[std::size_t(i)]; }

  void setScale(int i, const GaugeScaleRange& r);
  void setNeedleValue(int i, double value);
  void setNeedleVisible(int i, bool visible);
  void setBandRange(int i, double start, double end);
  void setBandShown(int i, bool shown);

  // The operator dragged a needle and let go. Nothing is sent for a drag, so
  // the needle goes back at once to the value held (the unit's limit).
  void needleMoved(int needle, double value);

 signals:
  void scaleChanged(int scale);
  void needleChanged(int needle);
  void bandChanged(int band);

 private:
  std::array<GaugeScaleRange, kGaugeScales> scales_{};
  std::array<double, kGaugeNeedles> needles_{};
  std::array<bool, kGaugeNeedles> needleVisible_{};
  std::array<GaugeBandState, kGaugeBands> bands_{};
};

}  // namespace vt
