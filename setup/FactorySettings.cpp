/*
 * Keeps an editable copy of the unit's step rates, encoder setup and direction bits, and exchanges
 * it with the unit over the link. The get methods only send a request; the answer arrives later
 * through the handlers the constructor registers, which update the bars or bits and emit a change
 * signal. Edits change the copy alone until a set method sends it. A held bar blocks the set
 * methods for step rates and encoder setup.
 */
#include "FactorySettings.h"

#include "Opcodes.h"
#include "ReplyBytes.h"
#include "SetupReads.h"

#include <algorithm>

namespace vt {

namespace {

constexpr int kMaxStepRate = 30000;
constexpr int kMaxEncoderValue = 32767;
constexpr std::uint8_t kStepRateOpcode[2] = {0xA1, 0xA2};
// The encoder bars in the order of 0xA3.
constexpr FactorySettings::Bar kEncoderOrder[] = {FactorySettings::PanUp, FactorySettings::PanDown,
                                                  FactorySettings::PanRollover, FactorySettings::TiltUp,
                                                  FactorySettings::TiltDown};

// Axis 0 is pan; other values select tilt.
FactorySettings::Bar minBar(int axis) { return axis == 0 ? FactorySettings::PanMin : FactorySettings::TiltMin; }
FactorySettings::Bar maxBar(int axis) { return axis == 0 ? FactorySettings::PanMax : FactorySettings::TiltMax; }

void putWord(Payload& p, int v) {
  p.push_back(lowByte(v));
  p.push_back(highByte(v));
}

}  // namespace

FactorySettings::FactorySettings(LinkEngine& link, QObject* parent) : QObject(parent), link_(link) {
  bars_[PanMin] = bars_[TiltMin] = ScrollSetting::make(115, kMaxStepRate, 115);
  bars_[PanMax] = bars_[TiltMax] = ScrollSetting::make(116, kMaxStepRate, 116);
  for (Bar b : kEncoderOrder) bars_[b] = ScrollSetting::make(1, kMaxEncoderValue, 115);
  // Unlike the other encoder bars, the rollover may be zero.
  bars_[PanRollover].min = 0;

  // The handlers capture this, so the object must live as long as the link can dispatch replies to
  // them.
  DispatchTable& d = link_.dispatch();
  for (int axis = 0; axis < 2; ++axis)
    d.add(kStepRateOpcode[axis], [this, axis](const RxBuffer& rx, int n) {
      if (replyHas(n, 5)) onStepRatesReply(axis, rx);
    });
  d.add(op::kEncoderSetup, [this](const RxBuffer& rx, int n) {
    if (replyHas(n, 12)) onEncoderReply(rx);
  });
  d.add(op::kDirectionBits, [this](const RxBuffer& rx, int n) {
    if (!replyHas(n, 2)) return;
    motorRevCfg_ = rx[1] & 0x0F;
    emit directionsChanged();
  });
  // One handler serves both opcodes, as the reply holds both maxima whichever was asked for. The
  // minima are not in it, so both pairs are checked again against the minima already here.
  d.add(op::kPanMaxStep, op::kTiltMaxStep, [this](const RxBuffer& rx, int n) {
    if (!replyHas(n, 3)) return;
    bars_[PanMax].receive(rx[1]);
    bars_[TiltMax].receive(rx[2]);
    markOrder(0);
    markOrder(1);
    emit barsChanged();
  });
}

// Runs after a user's change, when the pair may be corrected. With the maximum at 500, a minimum
// moved to 600 becomes 499; with the minimum at 500, a maximum moved to 400 becomes 501. If both
// stand at 30000 after the maximum moved, the maximum has no room and the minimum drops to 29999.
void FactorySettings::keepInOrder(int axis, bool minMoved) {
  ScrollSetting& min = bars_[minBar(axis)];
  ScrollSetting& max = bars_[maxBar(axis)];
  // The bar that moved stops one short of the other; a maximum that cannot
  // go past the minimum (it is at its end) pushes the minimum down instead.
  if (min.value >= max.value) {
    if (minMoved)
      min.set(max.value - 1);
    else
      max.set(min.value + 1);
    if (min.value >= max.value) min.set(max.value - 1);
  }
  // The pair is in order by now, so a hold left by an inverted reply must go, or setStepRates()
  // would keep refusing.
  min.releaseOrder();
}

// The counterpart of keepInOrder() for values from the unit: it changes no value, only the hold on
// the minimum. Equal rates count as inverted.
void FactorySettings::markOrder(int axis) {
  ScrollSetting& min = bars_[minBar(axis)];
  if (min.value >= bars_[maxBar(axis)].value)
    min.holdOutOfOrder();
  else
    min.releaseOrder();
}

void FactorySettings::setBar(int b, int value) {
  if (b < 0 || b >= BarCount) return;
  bars_[std::size_t(b)].set(value);
  if (b == PanMin || b == PanMax) keepInOrder(0, b == PanMin);
  if (b == TiltMin || b == TiltMax) keepInOrder(1, b == TiltMin);
  emit barsChanged();
}

void FactorySettings::onStepRatesReply(int axis, const RxBuffer& rx) {
  // Shown as the unit reports them; an inverted pair is marked and held, never put in order here.
  bars_[maxBar(axis)].receive(unsignedField(rx, 3));
  bars_[minBar(axis)].receive(unsignedField(rx, 1));
  markOrder(axis);
  emit barsChanged();
}

bool FactorySettings::anyHeld(std::initializer_list<Bar> bars) const {
  return std::any_of(bars.begin(), bars.end(), [this](Bar b) { return bars_[b].held(); });
}

void FactorySettings::onEncoderReply(const RxBuffer& rx) {
  encoderFlags_ = rx[1] & 0x07;
  // The words start after the opcode and flag bytes, at offsets 2, 4, 6, 8 and 10; the last ends
  // at byte 11, hence the 12 bytes the handler asks for.
  for (std::size_t i = 0; i < std::size(kEncoderOrder); ++i)
    bars_[kEncoderOrder[i]].receive(unsignedField(rx, 2 + 2 * i));
  emit flagsChanged();
  emit barsChanged();
}

void FactorySettings::setFlag(int f, bool on) {
  if (f < 0 || f >= FlagCount) return;
  encoderFlags_ = on ? SetBit(encoderFlags_, f) : ClearBit(encoderFlags_, f);
  emit flagsChanged();
}

void FactorySettings::setDirection(int bit, bool on) {
  if (bit < 0 || bit > 3) return;
  motorRevCfg_ = on ? SetBit(motorRevCfg_, bit) : ClearBit(motorRevCfg_, bit);
  emit directionsChanged();
}

bool FactorySettings::stepRatesUnsent(int axis) const {
  return bars_[minBar(axis)].unsent() || bars_[maxBar(axis)].unsent();
}

void FactorySettings::getStepRates(int axis) {
  link_.command(axis == 0 ? GetPanStepRatesCommand() : GetTiltStepRatesCommand());
}

void FactorySettings::setStepRates(int axis) {
  if (anyHeld({minBar(axis), maxBar(axis)})) return;
  // The minimum goes before the maximum, low byte first: pan rates of 300 and 1000 are sent as A1
  // 00 2C 01 E8 03.
  Payload p{kStepRateOpcode[axis & 1], 0x00};
  putWord(p, bars_[minBar(axis)].value);
  putWord(p, bars_[maxBar(axis)].value);
  link_.command(std::move(p));
}

void FactorySettings::getEncoderSetup() { link_.command(GetEncoderSetupCommand()); }

void FactorySettings::setEncoderSetup() {
  if (anyHeld({PanUp, PanDown, PanRollover, TiltUp, TiltDown})) return;
  Payload p{0xA3, encoderFlags_};
  // Sends the words in the order onEncoderReply() reads them; both loop over kEncoderOrder, so a
  // change there affects both directions.
  for (Bar b : kEncoderOrder) putWord(p, bars_[b].value);
  link_.command(std::move(p));
}

void FactorySettings::getDirections() { link_.command(GetDirectionBitsCommand()); }

void FactorySettings::setDirections() {
  Payload p{0x95, motorRevCfg_};
  link_.command(std::move(p));
}

}  // namespace vt
