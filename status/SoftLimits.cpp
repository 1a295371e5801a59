#include "SoftLimits.h"

#include "Bytes.h"
#include "Opcodes.h"

#include <algorithm>

namespace vt {

namespace {

QString angleText(float a) { return QString::number(double(a), 'f', 2); }

// Margins of the beyond-limit bands when a limit stands at or past the scale's end.
constexpr double kPanMargin = 1.0;
constexpr double kTiltMargin = 0.01;

}  // namespace

SoftLimits::SoftLimits(LinkEngine& link, StatusModel& status, QObject* parent)
    : QObject(parent), link_(link), status_(status) {
  labels_.fill(angleText(0));
  link_.dispatch().add(op::kSoftLimit, [this](const RxBuffer& rx, int length) {
    takeReply(std::span<const std::uint8_t>(rx.data(), std::size_t(std::max(0, length - 2))));
  });
  connect(&status_, &StatusModel::contRotationChanged, this, &SoftLimits::changed);
}

bool SoftLimits::SLOverride() const { return BitIsSet(link_.CtrlFlags, kFlagSoftLimitOverride); }

void SoftLimits::toggleOverride() {
  link_.CtrlFlags = SLOverride() ? ClearBit(link_.CtrlFlags, kFlagSoftLimitOverride)
                                 : SetBit(link_.CtrlFlags, kFlagSoftLimitOverride);
  emit changed();
}

void SoftLimits::setLimitHere(int index) { link_.command(SetSoftLimitCommand(index)); }

Task SoftLimits::GetSoftLimit(SlotLease& lease, int index) { co_await lease.send(GetSoftLimitCommand(index)); }

void SoftLimits::takeReply(std::span<const std::uint8_t> reply) {
  // A short reply or an index without a limit changes nothing.
  if (reply.size() < 4 || reply[1] > LimitDown) return;
  const int i = reply[1];
  const float a = decodeAngle(reply[2], reply[3]);
  limits_[std::size_t(i)] = a;
  labels_[std::size_t(i)] = angleText(a);
  const GaugeModel& g = status_.gauge();
  if (status_.ContRotation()) {
    limits_[LimitCw] = float(g.scale(kPanScale).max);
    limits_[LimitCcw] = float(g.scale(kPanScale).min);
  }
  // Out of sight while the unit turns continuously; back once it reports limits again.
  panHidden_ = status_.ContRotation();
  showOnGauge();
  emit changed();
}

void SoftLimits::showOnGauge() {
  GaugeModel& g = status_.gauge();
  const double pMin = g.scale(kPanScale).min, pMax = g.scale(kPanScale).max;
  const double tMin = g.scale(kTiltScale).min, tMax = g.scale(kTiltScale).max;
  const double panMin = PanMinLimit(), panMax = PanMaxLimit();
  const double tiltMin = TiltMinLimit(), tiltMax = TiltMaxLimit();

  g.setNeedleValue(NeedlePanMin, panMin);
  g.setNeedleValue(NeedlePanMax, panMax);
  g.setNeedleValue(NeedleTiltMin, tiltMin);
  g.setNeedleValue(NeedleTiltMax, tiltMax);
  g.setNeedleVisible(NeedlePanMin, !panHidden_);
  g.setNeedleVisible(NeedlePanMax, !panHidden_);

  g.setBandRange(BandPanRange, pMin < panMin ? panMin : pMin, pMax <= panMax ? pMax : panMax);
  g.setBandRange(BandPanBeyondCw, panMax < pMax ? panMax : pMax - kPanMargin, pMax);
  g.setBandRange(BandPanBeyondCcw, pMin, pMin < panMin ? panMin : pMin + kPanMargin);
  g.setBandRange(BandTiltRange, tiltMin, tiltMax);
  g.setBandRange(BandTiltBeyondUp, tiltMax < tMax ? tiltMax : tMax - kTiltMargin, tMax);
  g.setBandRange(BandTiltBeyondDown, tMin, tMin < tiltMin ? tiltMin : tMin + kTiltMargin);
}

}  // namespace vt
