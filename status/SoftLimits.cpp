#include "SoftLimits.h"

#include "Bytes.h"
#include "Opcodes.h"
#include "UnitRead.h"

#include <algorithm>

namespace vt {

namespace {

QString angleText(float a) { return QString::number(double(a), 'f', 2); }

// Margins of the beyond-limit bands when a limit stands at or past the scale's end.
constexpr double kPanMargin = 1.0;
constexpr double kTiltMargin = 0.01;

const QString kGroup = QStringLiteral("Limits");
const QString kLabel = QStringLiteral("Soft limits");
QString limitName(int index) {
  static const char* const names[] = {"CW", "CCW", "up", "down"};
  return QString::fromLatin1(names[index & 3]);
}

}  // namespace

SoftLimits::SoftLimits(LinkEngine& link, StatusModel& status, QObject* parent)
    : QObject(parent), link_(link), status_(status) {
  labels_.fill(angleText(0));
  link_.dispatch().add(op::kSoftLimit, [this](const RxBuffer& rx, int length) {
    takeReply(std::span<const std::uint8_t>(rx.data(), std::size_t(std::max(0, length - 2))));
  });
  connect(&status_, &StatusModel::contRotationChanged, this, &SoftLimits::contRotationChanged);
  connect(&link_.readGaps(), &ReadGaps::changed, this, [this](const QString& group) {
    if (group != kGroup) return;
    update();
    emit changed();
  });
  link_.readGaps().define(kGroup, [this](SlotLease& lease) { return readLimits(lease); });
}

bool SoftLimits::unread(int index) const { return link_.readGaps().isMissing(kGroup, kLabel, limitName(index)); }

QString SoftLimits::labelText(int index) const {
  return unread(index) ? QStringLiteral("--") : labels_[std::size_t(index & 3)];
}

// When the unit stops turning continuously, its own pan limits are in force
// again at once: the labels, needles, bands and entry bounds all show them.
void SoftLimits::contRotationChanged(bool on) {
  if (!on) {
    panHidden_ = false;
    update();
  }
  emit changed();
}

bool SoftLimits::SLOverride() const { return link_.softLimitOverride(); }

void SoftLimits::toggleOverride() {
  link_.setSoftLimitOverride(!SLOverride());
  emit changed();
}

void SoftLimits::setLimitHere(int index) { link_.command(SetSoftLimitCommand(index)); }

Task SoftLimits::readLimits(SlotLease& lease, std::vector<int> indices) {
  std::vector<NamedRead> reads;
  for (int i : indices)
    reads.push_back({UnitRead{GetSoftLimitCommand(i), replyNaming(0x81, {std::uint8_t(i & 3)}, 4)}, limitName(i)});
  co_await readEach(lease, std::move(reads), kGroup, kLabel);
}

void SoftLimits::takeReply(std::span<const std::uint8_t> reply) {
  // A short reply or an index without a limit changes nothing.
  if (reply.size() < 4 || reply[1] > LimitDown) return;
  const int i = reply[1];
  const float a = decodeAngle(reply[2], reply[3]);
  reported_[std::size_t(i)] = a;
  labels_[std::size_t(i)] = angleText(a);
  // Out of sight while the unit turns continuously; back once it reports limits again.
  panHidden_ = status_.ContRotation();
  link_.readGaps().found(kGroup, kLabel, limitName(i));
  update();
  emit changed();
}

void SoftLimits::update() {
  limits_ = reported_;
  const GaugeModel& g = status_.gauge();
  if (status_.ContRotation() && panHidden_) {
    limits_[LimitCw] = float(g.scale(kPanScale).max);
    limits_[LimitCcw] = float(g.scale(kPanScale).min);
  }
  showOnGauge();
}

void SoftLimits::showOnGauge() {
  GaugeModel& g = status_.gauge();
  const double pMin = g.scale(kPanScale).min, pMax = g.scale(kPanScale).max;
  const double tMin = g.scale(kTiltScale).min, tMax = g.scale(kTiltScale).max;
  // A limit not read has no needle, and its bands run as if it stood at the scale's end.
  const auto inForce = [this](int i, double scaleEnd) { return bounds(i) ? double(limit(i)) : scaleEnd; };
  const double panMin = inForce(LimitCcw, pMin), panMax = inForce(LimitCw, pMax);
  const double tiltMin = inForce(LimitDown, tMin), tiltMax = inForce(LimitUp, tMax);

  g.setNeedleValue(NeedlePanMin, panMin);
  g.setNeedleValue(NeedlePanMax, panMax);
  g.setNeedleValue(NeedleTiltMin, tiltMin);
  g.setNeedleValue(NeedleTiltMax, tiltMax);
  g.setNeedleVisible(NeedlePanMin, !panHidden_ && bounds(LimitCcw));
  g.setNeedleVisible(NeedlePanMax, !panHidden_ && bounds(LimitCw));
  g.setNeedleVisible(NeedleTiltMin, bounds(LimitDown));
  g.setNeedleVisible(NeedleTiltMax, bounds(LimitUp));

  g.setBandRange(BandPanRange, pMin < panMin ? panMin : pMin, pMax <= panMax ? pMax : panMax);
  g.setBandRange(BandPanBeyondCw, panMax < pMax ? panMax : pMax - kPanMargin, pMax);
  g.setBandRange(BandPanBeyondCcw, pMin, pMin < panMin ? panMin : pMin + kPanMargin);
  g.setBandRange(BandTiltRange, tiltMin, tiltMax);
  g.setBandRange(BandTiltBeyondUp, tiltMax < tMax ? tiltMax : tMax - kTiltMargin, tMax);
  g.setBandRange(BandTiltBeyondDown, tMin, tMin < tiltMin ? tiltMin : tMin + kTiltMargin);
}

}  // namespace vt
