#pragma once
// The live status of the unit from the poll and move replies (0x31-0x36):
// position, destination, the three status bytes, lens positions, the cameras'
// answers, and what the status panel shows of them (the gauge, the lamps).
// After every good reply of any opcode it refreshes the gauge and then the
// lamps from what it holds, so both always reflect the last 0x31-0x36 reply.
//
// Hooks for the other subsystems, connected by the station: every position
// and destination report (the movement monitor) and the stop condition, a
// limit or fault shown by the lamps (a running tour goes idle).

#include "GaugeModel.h"
#include "Lamps.h"
#include "LinkEngine.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace vt {

class StatusModel : public QObject {
  Q_OBJECT
 public:
  explicit StatusModel(LinkEngine& link, QObject* parent = nullptr);

  float PanPos() const { return panPos_; }
  float TiltPos() const { return tiltPos_; }
  float PanDes() const { return panDes_; }
  float TiltDes() const { return tiltDes_; }
  std::uint8_t PanStatus() const { return panStatus_; }
  std::uint8_t TiltStatus() const { return tiltStatus_; }
  std::uint8_t UnitStatus() const { return unitStatus_; }
  bool ContRotation() const { return contRotation_; }
  // The unit is executing a move or a tour (UnitStatus bit 6): the destination is a live target.
  bool executing() const { return (unitStatus_ & 0x40) != 0; }

  // Set: the next 0x31-0x36 reply copies the position into the destination.
  bool DesSyncPending() const { return desSyncPending_; }
  void setDesSyncPending(bool on) { desSyncPending_ = on; }

  // The angle offsets centre the gauge's scales from the next refresh on.
  float PanOffset() const { return panOffset_; }
  float TiltOffset() const { return tiltOffset_; }
  void setOffsets(float pan, float tilt);

  // Zoom1Label, Focus1Label, Zoom2Label, Focus2Label.
  QString lensText(int i) const { return lensText_[std::size_t(i)]; }
  LampColour lamp(Lamp l) const { return lamps_[std::size_t(l)]; }
  const LampColours& lamps() const { return lamps_; }
  GaugeModel& gauge() { return gauge_; }
  const GaugeModel& gauge() const { return gauge_; }

  // RXLabel(cam): the camera's last answer, shown in hexadecimal or as characters (HexOp1/AscOp1).
  QString cameraReplyText(int cam) const { return cameraText_[std::size_t(cam & 1)]; }
  bool cameraReplyHex(int cam) const { return cameraHex_[std::size_t(cam & 1)]; }
  void setCameraReplyHex(int cam, bool hex) { cameraHex_[std::size_t(cam & 1)] = hex; }
  void clearCameraReply(int cam);

  // The steps the dispatcher runs; reply is opcode first, without LRC and ETX.
  void decode(std::span<const std::uint8_t> reply);
  void refreshGauge();
  void refreshIndicators();

 signals:
  void positionChanged();     // PanPos, TiltPos: PanPosLED, TiltPosLED
  void destinationChanged();  // PanDes, TiltDes: PDesLed, TDesLed
  // The destination was set to the position (DesSyncPending): the move-to entry displays follow.
  void destinationSynced(float panDes, float tiltDes);
  void lensChanged(int i);
  void lampsChanged();
  void contRotationChanged(bool on);
  void cameraReplyChanged(int cam);
  // Every answer of a camera, also one that reads as the last did, in the reply line's text.
  void cameraAnswered(int cam, const QString& text);
  // Hooks: every report, changed or not, and every refresh that shows a limit or fault.
  void positionReported(float panPos, float tiltPos);
  void destinationReported(float panDes, float tiltDes);
  void stopCondition();

 private:
  void setPosition(float pan, float tilt);
  void setDestination(float pan, float tilt);
  void setCameraText(int cam, const QString& text);
  void refreshTravelBand(int band, float pos, float des);

  GaugeModel gauge_;
  float panPos_ = 0, tiltPos_ = 0, panDes_ = 0, tiltDes_ = 0;
  float panOffset_ = 0, tiltOffset_ = 0;
  std::uint8_t panStatus_ = 0, tiltStatus_ = 0, unitStatus_ = 0;
  bool contRotation_ = false;
  bool desSyncPending_ = true;
  std::array<QString, 4> lensText_;
  LampColours lamps_ = offLamps();
  std::array<QString, 2> cameraText_{QStringLiteral("Incoming"), QStringLiteral("Incoming")};
  std::array<bool, 2> cameraHex_{true, true};
};

}  // namespace vt
