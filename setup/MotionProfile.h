#pragma once
// The motion profile of both axes: start speed, acceleration/deceleration
// rate, ramp down and stop speed, pan and tilt, all sent and read together
// with command 0x92. The ramp-rate reply 0x86 sets the two rates alone.

#include "LinkEngine.h"
#include "ScrollSetting.h"

#include <QObject>

#include <array>

namespace vt {

class MotionProfile : public QObject {
  Q_OBJECT
 public:
  // In command order: pan start, rate, ramp down, stop; then tilt the same.
  enum Param { PanStart, PanRate, PanRampDown, PanStop, TiltStart, TiltRate, TiltRampDown, TiltStop, Count };

  explicit MotionProfile(LinkEngine& link, QObject* parent = nullptr);

  const ScrollSetting& param(int p) const { return params_[std::size_t(p)]; }
  void setParam(int p, int value);  // a scroll bar change; nothing is sent
  // A bar holds a value the unit has not reported: SetRateBut is marked.
  bool unsent() const;

  void get();  // GetRateBut
  void set();  // SetRateBut: all eight values

 signals:
  void changed();

 private:
  void onProfileReply(const RxBuffer& rx);
  void onRampRatesReply(const RxBuffer& rx);

  LinkEngine& link_;
  std::array<ScrollSetting, Count> params_;
};

// What a 0x92 reply byte becomes on its scroll bar, parameter by parameter.
int profileValueFromReply(int param, std::uint8_t byte);

}  // namespace vt
