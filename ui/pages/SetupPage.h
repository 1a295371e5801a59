#pragma once
// The Setup tab: the motion profile at the top; below it the centre and
// homing block, the communication timeout with the firmware revision, the
// unit ID and the heater mode. It renders the setup models and forwards the
// operator's input to them.

#include "SettingBar.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vt {

class Station;

class SetupPage : public QWidget {
  Q_OBJECT
 public:
  explicit SetupPage(Station& station, QWidget* parent = nullptr);
  ~SetupPage() override;

 private:
  QWidget* buildProfile();
  QWidget* buildCentre();
  QWidget* buildTimeout();
  QWidget* buildIdentity();
  QWidget* buildHeater();

  void renderProfile();
  void renderCentre();
  void renderReadings();
  void renderTimeout();
  void renderIdentity();
  void renderHeater();
  // After a Set ID took: offer to talk to the unit at its new address.
  void offerToFollow(int id);

  Station& station_;
  std::vector<std::unique_ptr<SettingBar>> profile_;
  std::unique_ptr<SettingBar> timeout_;
  std::unique_ptr<SettingBar> newId_;
  std::array<QLabel*, 2> centre_{};
  std::array<QLabel*, 2> index_{};
  QPushButton* homing_ = nullptr;
  QPushButton* setRate_ = nullptr;
  QLabel* rev_ = nullptr;
  QLabel* identity_ = nullptr;
  std::array<QRadioButton*, 4> heater_{};
};

}  // namespace vt
