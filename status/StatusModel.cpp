/*
 * Turns the unit's poll and move replies into held state and shows that state on the gauge and the
 * lamps. Work on a reply has two stages: decode() stores what arrived and signals the values, then
 * the after-reply step redraws the gauge and the lamps from the stored fields. Because drawing
 * reads only those fields, a short reply leaves the older values standing instead of blanking
 * them. The setters drop repeated values, while the report signals pass every report on.
 */
#include "StatusModel.h"

#include "Opcodes.h"
#include "StatusReply.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// Position and destination this far apart (or more) show the travel band.
// Both come in tenths, so the margin only absorbs single-precision rounding.
constexpr double kTravelShown = 1.0 - 1e-4;

}  // namespace

StatusModel::StatusModel(LinkEngine& link, QObject* parent) : QObject(parent) {
  // The last two bytes, LRC and ETX, are cut off, so a length of 7 gives decode() 5 bytes. The max
  // keeps a length below 2 from becoming a huge unsigned size; such a reply decodes as empty.
  link.dispatch().add(op::kPoll, op::kMoveHome, [this](const RxBuffer& rx, int length) {
    decode(std::span<const std::uint8_t>(rx.data(), std::size_t(std::max(0, length - 2))));
  });
  // No target is shown before the unit reports one that it executes.
  gauge_.setNeedleVisible(NeedlePanDes, false);
  gauge_.setNeedleVisible(NeedleTiltDes, false);
  link.dispatch().addAfterReply([this] {
    refreshGauge();
    refreshIndicators();
  });
}

void StatusModel::setOffsets(float pan, float tilt) {
  panOffset_ = pan;
  tiltOffset_ = tilt;
}

void StatusModel::clearCameraReply(int cam) { setCameraText(cam, QString()); }

void StatusModel::setCameraText(int cam, const QString& text) {
  QString& t = cameraText_[std::size_t(cam & 1)];
  if (t == text) return;
  t = text;
  emit cameraReplyChanged(cam & 1);
}

void StatusModel::setPosition(float pan, float tilt) {
  // Exact comparison: one signal covers both axes and is sent only when either value differs.
  if (pan == panPos_ && tilt == tiltPos_) return;
  panPos_ = pan;
  tiltPos_ = tilt;
  emit positionChanged();
}

void StatusModel::setDestination(float pan, float tilt) {
  if (pan == panDes_ && tilt == tiltDes_) return;
  panDes_ = pan;
  tiltDes_ = tilt;
  emit destinationChanged();
}

void StatusModel::decode(std::span<const std::uint8_t> reply) {
  const StatusReply r = decodeStatusReply(reply);
  // All three status bytes are stored before any signal goes out, so a slot that reads them back
  // sees this reply's values.
  if (r.panStatus) panStatus_ = *r.panStatus;
  if (r.tiltStatus) tiltStatus_ = *r.tiltStatus;
  if (r.unitStatus) unitStatus_ = *r.unitStatus;

  for (std::size_t i = 0; i < r.lens.size(); ++i) {
    if (!r.lens[i]) continue;
    const QString text = QString::number(*r.lens[i]);
    // The stored text starts empty, so a first reading of 0 still counts as a change.
    if (text == lensText_[i]) continue;
    lensText_[i] = text;
    emit lensChanged(int(i));
  }

  for (int cam = 0; cam < 2; ++cam) {
    if (const auto& bytes = r.camera[std::size_t(cam)]) {
      // The display mode is applied as the answer arrives; switching it later leaves the stored
      // text as it was.
      const QString text = vt::cameraReplyText(*bytes, cameraReplyHex(cam));
      setCameraText(cam, text);
      emit cameraAnswered(cam, text);
    }
  }

  if (r.unitStatus) {
    const bool cont = BitIsSet(unitStatus_, kUnitContinuous);
    if (cont != contRotation_) {
      contRotation_ = cont;
      emit contRotationChanged(cont);
    }
  }

  if (!r.angles) return;
  const auto [pan, tilt] = *r.angles;
  if (r.destinationReport) {
    setDestination(pan, tilt);
    emit destinationReported(pan, tilt);
  } else {
    setPosition(pan, tilt);
    emit positionReported(pan, tilt);
  }
  // Runs after the report is stored, so a position report's own angles are the ones copied. A
  // reply without angles has returned above and leaves the request pending.
  if (desSyncPending_) {
    desSyncPending_ = false;
    setDestination(panPos_, tiltPos_);
    emit destinationSynced(panDes_, tiltDes_);
  }
}

void StatusModel::refreshGauge() {
  const GaugeScaleRange prior = gauge_.scale(kPanScale);
  const double pan = std::floor(panOffset_), tilt = std::floor(tiltOffset_);
  gauge_.setScale(kPanScale, {pan - 180, pan + 180, pan - 135, pan + 180});
  gauge_.setScale(kTiltScale, {tilt - 90, tilt + 90, tilt - 90, tilt + 90});
  // A pan angle outside the scale as it stood is shown a turn further round.
  const auto wrapped = [&prior](double a) {
    if (a < prior.min) return a + 360;
    if (a > prior.max) return a - 360;
    return a;
  };
  // With a scale of -170 to 190, a pan of -175 is shown at 185. Rounding is downwards, so -0.5
  // shows as -1.
  gauge_.setNeedleValue(NeedlePan, std::floor(wrapped(panPos_)));
  gauge_.setNeedleValue(NeedleTilt, std::floor(tiltPos_));
  gauge_.setNeedleValue(NeedlePanDes, std::floor(wrapped(panDes_)));
  gauge_.setNeedleValue(NeedleTiltDes, std::floor(tiltDes_));
  // An old target is not shown: the destination needles and the travel
  // bands stand only while the unit executes.
  const bool live = executing();
  gauge_.setNeedleVisible(NeedlePanDes, live);
  gauge_.setNeedleVisible(NeedleTiltDes, live);
  // Passing the position as its own destination gives a zero distance, which hides the band.
  refreshTravelBand(BandPanTravel, panPos_, live ? panDes_ : panPos_);
  refreshTravelBand(BandTiltTravel, tiltPos_, live ? tiltDes_ : tiltPos_);
}

void StatusModel::refreshTravelBand(int band, float pos, float des) {
  if (std::fabs(double(pos) - double(des)) >= kTravelShown) {
    // The ends are sorted because travel may go either way: position 12.0 and destination 9.5 give
    // 9.5 to 12.0.
    gauge_.setBandRange(band, std::min(pos, des), std::max(pos, des));
    gauge_.setBandShown(band, true);
  } else {
    gauge_.setBandRange(band, pos, pos);
    gauge_.setBandShown(band, false);
  }
}

void StatusModel::setStale(bool on) {
  if (stale_ == on) return;
  stale_ = on;
  emit staleChanged();
}

void StatusModel::clearMotion() {
  // Limit bits (4-7) of the axis bytes; moving (0-3) and executing (6) of the unit byte.
  panStatus_ &= 0x0F;
  tiltStatus_ &= 0x0F;
  // The mask 0xB0 keeps the override, destination report and continuous rotation bits.
  unitStatus_ &= std::uint8_t(~0x4F);
  const LampColours now = lampColours(panStatus_, tiltStatus_, unitStatus_);
  if (now == lamps_) return;
  lamps_ = now;
  emit lampsChanged();
}

void StatusModel::refreshIndicators() {
  const LampColours now = lampColours(panStatus_, tiltStatus_, unitStatus_);
  if (now != lamps_) {
    lamps_ = now;
    emit lampsChanged();
  }
  // Sent on every refresh while the condition lasts, not just when the lamps change, and after
  // lampsChanged.
  if (isStopCondition(lamps_)) emit stopCondition();
}

}  // namespace vt
