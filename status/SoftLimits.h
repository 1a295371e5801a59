#pragma once
// The four soft limits of the unit (0 CW, 1 CCW, 2 up, 3 down), command and
// reply 0x81: read, set at the present position, shown beside the set buttons
// (Label13) and on the gauge (limit needles and the six range bands), and the
// operator's override request, which every poll carries in CtrlFlags bit 2.
// Under continuous rotation pan has no limits: the pan limits become the pan
// scale's ends and their displays and needles are out of sight; when it ends,
// the unit's pan limits are shown again and the station reads them again.
// A limit the unit did not report when read shows "--", has no needle and
// bounds nothing, until a reply fills it.

#include "LinkEngine.h"
#include "StatusModel.h"
#include "Task.h"

#include <QObject>
#include <QString>

#include <array>
#include <vector>

namespace vt {

enum SoftLimitIndex { LimitCw = 0, LimitCcw = 1, LimitUp = 2, LimitDown = 3 };

// Reads one soft limit: 81, index with bit 7 set.
inline Payload GetSoftLimitCommand(int index) { return {0x81, static_cast<std::uint8_t>((index & 3) | 0x80)}; }
// Sets one soft limit where the platform stands: 81, index.
inline Payload SetSoftLimitCommand(int index) { return {0x81, static_cast<std::uint8_t>(index & 3)}; }

class SoftLimits : public QObject {
  Q_OBJECT
 public:
  SoftLimits(LinkEngine& link, StatusModel& status, QObject* parent = nullptr);

  float PanMaxLimit() const { return limits_[LimitCw]; }
  float PanMinLimit() const { return limits_[LimitCcw]; }
  float TiltMaxLimit() const { return limits_[LimitUp]; }
  float TiltMinLimit() const { return limits_[LimitDown]; }
  float limit(int index) const { return limits_[std::size_t(index & 3)]; }
  bool ContRotation() const { return status_.ContRotation(); }
  // The limit was asked for and the unit's answer never came: it bounds nothing.
  bool unread(int index) const;
  // Whether limit(index) bounds the entries: read, or a pan scale end under continuous rotation.
  bool bounds(int index) const { return ((index & 3) <= LimitCcw && panHidden_) || !unread(index); }

  // Label13(i): the limit as "#0.00" ("--" when not read), out of sight for the pan limits under continuous rotation.
  QString labelText(int index) const;
  bool labelVisible(int index) const { return (index & 3) >= LimitUp || !panHidden_; }
  // SetSLBut(i): the pan buttons are disabled under continuous rotation.
  bool setButtonEnabled(int index) const { return (index & 3) >= LimitUp || !status_.ContRotation(); }

  // The operator's override request, CtrlFlags bit 2; the unit's answer is SLOverLed.
  bool SLOverride() const;
  void toggleOverride();  // "SL Override"

  // Set button i: the unit takes its present position as that limit.
  void setLimitHere(int index);
  // Reads the limits named (indices 0-3) in order, within a sequence that
  // owns the slot; each read takes only the reply for its index and is asked
  // again as every read is.
  Task readLimits(SlotLease& lease, std::vector<int> indices = {LimitCw, LimitCcw, LimitUp, LimitDown});

  // Reply 0x81; reply is opcode first, without LRC and ETX.
  void takeReply(std::span<const std::uint8_t> reply);

 signals:
  void changed();

 private:
  void showOnGauge();
  void update();  // the limits in force and their displays, from what the unit reported
  void contRotationChanged(bool on);

  LinkEngine& link_;
  StatusModel& status_;
  std::array<float, 4> limits_{};    // in force: as reported, or the pan scale's ends
  std::array<float, 4> reported_{};  // as the unit last reported them
  std::array<QString, 4> labels_;
  bool panHidden_ = false;
};

}  // namespace vt
