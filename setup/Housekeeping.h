#pragma once
// The unit's small settings and readings on the Setup tab: the communication
// timeout, the heater mode, the firmware revision and the centre position.

#include "FirmwareRev.h"
#include "LinkEngine.h"
#include "ScrollSetting.h"

#include <QObject>

#include <functional>

namespace vt {

inline constexpr int kMaxCommTimeout = 120;  // seconds
inline constexpr int kHeaterModes = 4;       // 3 is never offered and shows as no option selected

class Housekeeping : public QObject {
  Q_OBJECT
 public:
  // armed: whether click handlers that send at once may send (UiArmed).
  Housekeeping(LinkEngine& link, std::function<bool()> armed, QObject* parent = nullptr);

  // TOScroll and Label17, seconds, 0 = disabled.
  const ScrollSetting& commTimeout() const { return commTimeout_; }
  void setCommTimeout(int seconds);
  void getCommTimeout();   // GetTOBut
  void sendCommTimeout();  // SetTOBut

  // HeatOp(0-3): the selected option.
  int heaterMode() const { return heaterMode_; }
  void chooseHeater(int mode);  // HeatOp(mode) click: sends 97 mode at once when armed
  void getHeater();             // GetHeatBut

  QString revText() const { return revText_; }  // RevLabel
  void getRev();                                // RevBut

  // Label11, Label12: the centre readings in resolver units.
  int centre(int axis) const { return centre_[axis & 1]; }
  void getCentre();  // GetCenBut
  void setCentre();  // SetCenBut: the present position becomes the centre

 signals:
  void commTimeoutChanged();
  void heaterChanged();
  void revChanged();
  void centreChanged();

 private:
  void onCentreReply(const RxBuffer& rx);
  LinkEngine& link_;
  std::function<bool()> armed_;
  ScrollSetting commTimeout_ = ScrollSetting::make(0, kMaxCommTimeout, 1);
  int heaterMode_ = 0;
  QString revText_;
  int centre_[2] = {0, 0};
};

}  // namespace vt
