#pragma once
// The move-to entry and its four moves: absolute (with the hold options),
// delta, physical centre and home. The moves are one-shot commands; the unit's
// answer goes to the position/status decoder like a poll reply.

#include "DigitSpinner.h"
#include "LinkEngine.h"

#include <QObject>

#include <optional>
#include <utility>

namespace vt {

class MoveTo : public QObject {
  Q_OBJECT
 public:
  explicit MoveTo(LinkEngine& link, QObject* parent = nullptr);

  double panEntry() const { return entry_.value(0); }
  double tiltEntry() const { return entry_.value(1); }
  bool holdPan() const { return holdPan_; }
  bool holdTilt() const { return holdTilt_; }

  // The entry re-loaded from the platform's position (the destination sync).
  void setEntry(double pan, double tilt);
  void spin(int axis, int digit, bool up);
  void setLimits(const LimitValues& limits) { limits_ = limits; }
  void setHoldPan(bool on);
  void setHoldTilt(bool on);

  // Each returns whether the command was queued.
  bool moveAbsolute();
  bool moveDelta();
  bool moveToCenter();
  bool moveHome();
  // A move asked from outside the window (the remote control): pan and tilt
  // bounded as the entry's spinners bound them, in hundredths, then sent as
  // an absolute or a delta move; the entry is left as it is. Returns the
  // values sent, or nullopt when the command was not queued.
  std::optional<std::pair<double, double>> moveBounded(double pan, double tilt, bool delta);

 signals:
  void entryChanged();
  void holdChanged();

 private:
  LinkEngine& link_;
  AngleEntry entry_{SpinDisplay::PanDes, SpinDisplay::TiltDes};
  LimitValues limits_;
  bool holdPan_ = false;
  bool holdTilt_ = false;
};

}  // namespace vt
