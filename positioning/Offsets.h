#pragma once
// The unit's pan and tilt angle offsets (commands 80 and 82-85): the offset
// entry, the offsets last reported, and the change sequence that follows
// every offset or alignment command by reading the offsets back and
// re-reading the soft limits and the presets while the tabs are locked.

#include "DigitSpinner.h"
#include "LinkEngine.h"
#include "Task.h"

#include <QObject>
#include <QString>

#include <functional>

namespace vt {

// GetOffsets: 85, no argument.
inline Payload GetOffsetsCommand() { return {0x85}; }
inline Payload ZeroOffsetsCommand() { return {0x84}; }
inline Payload AlignToCenterCommand() { return {0x82}; }
Payload SetAngleOffsetsCommand(double pan, double tilt);     // 80 pan tilt
Payload AlignToCoordinatesCommand(double pan, double tilt);  // 83 pan tilt

// What an offset change reads again once the unit has answered, handed in by
// the station: the four soft limits, the presets, and the destination sync
// that re-loads the move-to entry from the next position report.
struct OffsetReloads {
  std::function<Task(SlotLease&)> softLimits;
  std::function<Task(SlotLease&)> presets;
  std::function<void()> resync;
};

class AngleOffsets : public QObject {
  Q_OBJECT
 public:
  AngleOffsets(LinkEngine& link, TaskScope& tasks, QObject* parent = nullptr);
  void setReloads(OffsetReloads reloads) { reloads_ = std::move(reloads); }

  // The entry (PanCorLED, TiltCorLED), spun within -180..180 and -90..90.
  double panOffsetEntry() const { return entry_.value(0); }
  double tiltOffsetEntry() const { return entry_.value(1); }
  void spin(int axis, int digit, bool up);

  float PanOffset() const { return panOffset_; }
  float TiltOffset() const { return tiltOffset_; }

  // Label2(6): the group's heading, "Reloading Tables" while a change runs.
  QString caption() const;
  // A change is running: the station locks the tabs and shows "Reinitializing".
  bool changing() const { return changing_; }

  void GetOffsets();  // GetAlignBut; locks nothing and reads nothing else
  // Reads the offsets within a sequence that owns the slot, asked again as
  // every read is; offsets still not read are named in the link's gaps.
  Task readOffsets(SlotLease& lease);
  void zeroOffsets();
  void setAngleOffsets();
  void alignToCenter();
  void alignToCoordinates();

 signals:
  void entryChanged();
  void offsetsChanged();
  void changingChanged();

 private:
  void onOffsetsReply(const RxBuffer& rx, int length);
  void change(Payload command);
  Task changeSequence(Payload command);
  void setChanging(bool on);

  LinkEngine& link_;
  TaskScope& tasks_;
  OffsetReloads reloads_;
  AngleEntry entry_{SpinDisplay::PanCor, SpinDisplay::TiltCor};
  float panOffset_ = 0;
  float tiltOffset_ = 0;
  bool changing_ = false;
};

}  // namespace vt
