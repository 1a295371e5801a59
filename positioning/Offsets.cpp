#include "Offsets.h"

#include "AngleField.h"
#include "Opcodes.h"

namespace vt {

namespace {
constexpr int kOffsetsReplyLength = 5 + 2;  // opcode, pan, tilt; LRC and ETX

Payload withEntry(std::uint8_t opcode, double pan, double tilt) {
  Payload p{opcode};
  appendAngle(p, pan);
  appendAngle(p, tilt);
  return p;
}
}  // namespace

Payload SetAngleOffsetsCommand(double pan, double tilt) { return withEntry(0x80, pan, tilt); }
Payload AlignToCoordinatesCommand(double pan, double tilt) { return withEntry(0x83, pan, tilt); }

AngleOffsets::AngleOffsets(LinkEngine& link, TaskScope& tasks, QObject* parent)
    : QObject(parent), link_(link), tasks_(tasks) {
  const auto handler = [this](const RxBuffer& rx, int length) { onOffsetsReply(rx, length); };
  link_.dispatch().add(op::kSetOffsets, handler);
  link_.dispatch().add(op::kAlignCentre, op::kGetOffsets, handler);
}

void AngleOffsets::onOffsetsReply(const RxBuffer& rx, int length) {
  if (length < kOffsetsReplyLength) return;
  panOffset_ = decodeAngle(rx[1], rx[2]);
  tiltOffset_ = decodeAngle(rx[3], rx[4]);
  entry_.set(panOffset_, tiltOffset_);
  emit entryChanged();
  emit offsetsChanged();
}

void AngleOffsets::spin(int axis, int digit, bool up) {
  // The offsets' bounds are fixed; no soft limit takes part.
  if (entry_.spin(axis, digit, up, LimitValues{})) emit entryChanged();
}

QString AngleOffsets::caption() const {
  return changing_ ? QStringLiteral("Reloading Tables") : QStringLiteral("Angle Offsets Adjustment");
}

void AngleOffsets::setChanging(bool on) {
  changing_ = on;
  emit changingChanged();
}

void AngleOffsets::GetOffsets() { link_.command(GetOffsetsCommand()); }
void AngleOffsets::zeroOffsets() { change(ZeroOffsetsCommand()); }
void AngleOffsets::setAngleOffsets() { change(SetAngleOffsetsCommand(PanCorLED(), TiltCorLED())); }
void AngleOffsets::alignToCenter() { change(AlignToCenterCommand()); }
void AngleOffsets::alignToCoordinates() { change(AlignToCoordinatesCommand(PanCorLED(), TiltCorLED())); }

void AngleOffsets::change(Payload command) {
  // The tabs are locked while a change runs; a second one from elsewhere waits for nothing and is dropped.
  if (!changing_) tasks_.spawn(changeSequence(std::move(command)));
}

Task AngleOffsets::changeSequence(Payload command) {
  setChanging(true);
  {
    SlotLease lease = co_await link_.acquireSlot();
    const bool sent = co_await lease.send(std::move(command));
    if (sent) {
      // The answer, an offsets reply, refreshes the entry and the offsets. Every
      // wait here ends by the reply timeout, so a silent unit does not keep the tabs locked.
      co_await link_.nextFrame();
      if (reloads_.softLimits) co_await reloads_.softLimits(lease);
      if (reloads_.presets) co_await reloads_.presets(lease);
    }
  }
  if (reloads_.resync) reloads_.resync();
  setChanging(false);
}

}  // namespace vt
