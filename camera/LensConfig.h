#pragma once
// The lens configuration of the two cameras (0x61): per camera the enable,
// reverse and invert bits of the zoom and focus drives and the two minimum
// speeds. Check boxes and spins change only the station's copy; "Set Lens
// Config" sends all of it. A reply sets the copy and never sends anything.

#include "CameraReads.h"
#include "LinkEngine.h"

#include <QObject>

#include <functional>

namespace vt {

class LensConfig : public QObject {
  Q_OBJECT
 public:
  // uiArmed: whether check box clicks may change the copy (UiArmed).
  LensConfig(LinkEngine& link, std::function<bool()> uiArmed, QObject* parent = nullptr);

  const LensSettings& settings() const { return s_; }
  std::uint8_t LensCfg(int cam) const { return cam ? s_.Lens2Cfg : s_.Lens1Cfg; }
  bool checked(int cam, int bit) const { return (LensCfg(cam) >> bit) & 1; }  // Lens1Check(bit), Lens2Check(bit)
  int zoomMin(int cam) const { return s_.ZoomMinSpeed[cam ? 1 : 0]; }         // ZoomMinLabel(cam)
  int focusMin(int cam) const { return s_.FocusMinSpeed[cam ? 1 : 0]; }       // FocusMinLabel(cam)
  // Changed on the page but not yet what the unit reports: SetLensBut is marked.
  bool unsent() const { return !(s_ == reported_); }

  void getLensConfig();                        // GetLensBut
  void setLensConfig();                        // SetLensBut
  void setChecked(int cam, int bit, bool on);  // Lens1Check(bit) / Lens2Check(bit) clicked, bit 1-6
  void spinZoomMin(int cam, int step);         // ZoomMinSpin(cam): -1 down, +1 up, within 0-255
  void spinFocusMin(int cam, int step);        // FocusMinSpin(cam)

 signals:
  void changed();

 private:
  void onReply(const RxBuffer& rx, int length);
  void spin(std::uint8_t& value, int step);

  LinkEngine& link_;
  std::function<bool()> uiArmed_;
  LensSettings s_;
  LensSettings reported_;  // the unit's last values
};

// The set command: every value of the station's copy.
Payload SetLensConfigCommand(const LensSettings& s);

}  // namespace vt
