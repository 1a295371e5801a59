#pragma once
// The camera side of the unit's configuration: the two camera ports' baud and
// line level (0x60), the video selection and camera power (0x63), the camera
// response timeouts (0x65) and the four auxiliary outputs (0x66).
//
// Label clicks and spins change only the station's copy; the Set buttons send
// it. The video, power and auxiliary controls send at once, but only while
// the controls are armed. Replies set the copy and the controls' state and
// never send anything: the page shows them without raising click handlers.
// The video/power and auxiliary gets are reads that are asked again when
// their answer does not come; one still missing is named in the status bar.

#include "LinkEngine.h"
#include "Task.h"
#include "UnitRead.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace vt {

inline constexpr int kVideoCam1 = 0, kVideoCam2 = 1, kVideoBlank = 2, kVideoNone = -1;

class CameraConfig : public QObject {
  Q_OBJECT
 public:
  // uiArmed: whether controls that send at once may send (UiArmed); tasks runs the reads.
  CameraConfig(LinkEngine& link, TaskScope& tasks, std::function<bool()> uiArmed, QObject* parent = nullptr);

  // --- the station's copy ---
  std::uint8_t CamPortCfg(int k) const { return portCfg_[idx(k)]; }
  std::uint8_t CamBaudIndex(int k) const { return baudIndex_[idx(k)]; }
  std::uint8_t CamTimeout(int k) const { return timeout_[idx(k)]; }
  std::uint8_t VideoPowerCfg() const { return videoPower_; }

  // --- what the page shows ---
  QString baudLabel(int k) const { return baudLabel_[idx(k)]; }        // BaudLabel1, BaudLabel2
  QString levelLabel(int k) const { return levelLabel_[idx(k)]; }      // LevelLabel1, LevelLabel2
  QString timeoutLabel(int k) const { return timeoutLabel_[idx(k)]; }  // CamTOLabel(k)
  int videoSelection() const { return video_; }                        // VidOption index, kVideoNone at first
  bool powerChecked(int k) const { return power_[idx(k)]; }            // CamPwrCheck(k)
  bool auxChecked(int i) const { return (aux_ >> (i & 3)) & 1; }       // AuxCheck(i), 0-3
  // Changed on the page but not yet what the unit reports: SetCamBut, SetCamTOBut are marked.
  bool portsUnsent() const { return portCfg_ != reportedPorts_; }
  bool timeoutsUnsent() const { return timeout_ != reportedTimeouts_; }

  // --- operations behind the controls ---
  void getCameraPorts();              // GetCamBut
  void setCameraPorts();              // SetCamBut
  void getCameraTimeouts();           // GetCamTOBut
  void setCameraTimeouts();           // SetCamTOBut
  void cycleBaud(int k);              // BaudLabel1 / BaudLabel2: the next rate, after 115.2 "Dis"
  void toggleLevel(int k);            // LevelLabel1 / LevelLabel2: 232 <-> 422
  void spinTimeout(int k, int step);  // CamTOSpin(k): -1 down, +1 up, within 1-100
  void selectVideo(int option);       // VidOption(option) clicked
  void setPower(int k, bool on);      // CamPwrCheck(k) clicked
  void setAux(int i, bool on);        // AuxCheck(i) clicked
  void storePowerUpState();           // StoreInitBut
  void getVideoPower();               // GetVidBut
  void getAuxOutputs();               // GetAuxBut
  // Both read again, as after a tour, which may have switched the video:
  // otherwise the next power click would send the old video bits back.
  void readVideoAndAux();

 signals:
  void changed();

 private:
  static std::size_t idx(int k) { return k ? 1 : 0; }
  std::uint8_t videoBits() const;
  bool armedForClick();
  void read(std::vector<Payload> gets);
  Task readSequence(std::vector<NamedRead> reads);
  void onPortsReply(const RxBuffer& rx, int length);
  void onVideoPowerReply(const RxBuffer& rx, int length);
  void onTimeoutsReply(const RxBuffer& rx, int length);
  void onAuxReply(const RxBuffer& rx, int length);
  void showBaudAndLevel(int k);
  void showTimeout(int k);

  LinkEngine& link_;
  TaskScope& tasks_;
  std::function<bool()> uiArmed_;
  std::array<std::uint8_t, 2> portCfg_{}, baudIndex_{}, timeout_{};
  std::array<std::uint8_t, 2> reportedPorts_{}, reportedTimeouts_{};  // the unit's last values
  std::uint8_t videoPower_ = 0;
  std::uint8_t aux_ = 0;
  int video_ = kVideoNone;
  std::array<bool, 2> power_{};
  std::array<QString, 2> baudLabel_{QStringLiteral("0"), QStringLiteral("0")};
  std::array<QString, 2> levelLabel_{QStringLiteral("0"), QStringLiteral("0")};
  std::array<QString, 2> timeoutLabel_{QStringLiteral("0"), QStringLiteral("0")};
};

}  // namespace vt
