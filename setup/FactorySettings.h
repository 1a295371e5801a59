#pragma once
// The factory settings of the unit: the minimum and maximum step rates of
// both motors (0xA1 pan, 0xA2 tilt), the encoder setup (0xA3), and the motor
// and resolver direction bits (0x95), which the unit does not store. The
// maximum-rate replies 0x98 and 0x99 are taken here too.

#include "LinkEngine.h"
#include "ScrollSetting.h"

#include <QObject>

#include <array>
#include <initializer_list>

namespace vt {

class FactorySettings : public QObject {
  Q_OBJECT
 public:
  // The nine scroll bars.
  enum Bar { PanMin, TiltMin, PanMax, TiltMax, PanUp, PanDown, PanRollover, TiltUp, TiltDown, BarCount };
  // The encoder flags, bits of 0xA3 byte 1.
  enum Flag { PanEncoder, TiltEncoder, ContRotation, FlagCount };

  explicit FactorySettings(LinkEngine& link, QObject* parent = nullptr);

  const ScrollSetting& bar(int b) const { return bars_[std::size_t(b)]; }
  // A scroll bar change. The step rates stay in order both ways: a minimum
  // moved up to its maximum stops one below it, a maximum moved down to its
  // minimum one above it.
  void setBar(int b, int value);

  bool flag(int f) const { return BitIsSet(encoderFlags_, f); }
  void setFlag(int f, bool on);  // PENCCheck, TENCCheck, ConCheck: nothing is sent

  // MotorRevCfg, bits 0-3: RevCheck(0-3).
  std::uint8_t MotorRevCfg() const { return motorRevCfg_; }
  void setDirection(int bit, bool on);  // RevCheck(bit) click: nothing is sent

  // A Set sends nothing while one of its bars holds a value the unit
  // reported that the bar cannot take, or an inverted pair of step rates.
  void getStepRates(int axis);  // GetPStepBut, GetTStepBut
  void setStepRates(int axis);  // SetPStepBut, SetTStepBut
  // A step-rate bar of the axis holds a value the unit has not reported: its Set is marked.
  bool stepRatesUnsent(int axis) const;
  void getEncoderSetup();       // GetResBut
  void setEncoderSetup();       // SetResBut
  void getDirections();         // GetRevBut
  void setDirections();         // SetRevBut

 signals:
  void barsChanged();
  void flagsChanged();
  void directionsChanged();

 private:
  void onStepRatesReply(int axis, const RxBuffer& rx);
  void onEncoderReply(const RxBuffer& rx);
  void keepInOrder(int axis, bool minMoved);
  void markOrder(int axis);  // an inverted pair from the unit holds its minimum
  bool anyHeld(std::initializer_list<Bar> bars) const;

  LinkEngine& link_;
  std::array<ScrollSetting, BarCount> bars_;
  std::uint8_t encoderFlags_ = 0;
  std::uint8_t motorRevCfg_ = 0;
};

}  // namespace vt
