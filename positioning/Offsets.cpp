#include "Offsets.h"

#include "AngleField.h"
#include "Opcodes.h"
#include "UnitRead.h"

namespace vt {

namespace {
constexpr int kOffsetsReplyLength = 5 + 2;  // opcode, pan, tilt; LRC and ETX
const QString kGroup = QStringLiteral("Offsets");

// The answer to an offset command: the offsets reply of the same opcode.
UnitRead offsetsRead(Payload command) {
  const std::uint8_t opcode = command[0];
  return UnitRead{std::move(command), replyNaming(opcode, {}, kOffsetsReplyLength - 2)};
}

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
  link_.readGaps().define(kGroup, [this](SlotLease& lease) { return readOffsets(lease); });
}

Task AngleOffsets::readOffsets(SlotLease& lease) {
  std::vector<NamedRead> reads;
  reads.push_back({offsetsRead(GetOffsetsCommand()), QString()});
  co_await readEach(lease, std::move(reads), kGroup, kGroup);
}

void AngleOffsets::onOffsetsReply(const RxBuffer& rx, int length) {
  if (length < kOffsetsReplyLength) return;
  link_.readGaps().found(kGroup, kGroup);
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
void AngleOffsets::setAngleOffsets() { change(SetAngleOffsetsCommand(panOffsetEntry(), tiltOffsetEntry())); }
void AngleOffsets::alignToCenter() { change(AlignToCenterCommand()); }
void AngleOffsets::alignToCoordinates() { change(AlignToCoordinatesCommand(panOffsetEntry(), tiltOffsetEntry())); }

void AngleOffsets::change(Payload command) {
  // The tabs are locked while a change runs; a second one from elsewhere waits for nothing and is dropped.
  if (!changing_) tasks_.spawn(changeSequence(std::move(command)));
}

Task AngleOffsets::changeSequence(Payload command) {
  setChanging(true);
  {
    SlotLease lease = co_await link_.acquireSlot();
    // The answer, an offsets reply, refreshes the entry and the offsets; the
    // command is asked again when it goes unanswered, and the offsets are
    // read back in any case, so that a lost answer leaves nothing stale.
    // Every wait here is bounded, so a silent unit does not keep the tabs locked.
    UnitRead ask = offsetsRead(std::move(command));
    ReadOutcome answer;
    co_await readFromUnit(lease, std::move(ask), answer);
    if (answer.result != ReadResult::Refused) {
      co_await readOffsets(lease);
      if (reloads_.softLimits) co_await reloads_.softLimits(lease);
      if (reloads_.presets) co_await reloads_.presets(lease);
    }
  }
  if (reloads_.resync) reloads_.resync();
  setChanging(false);
}

}  // namespace vt
