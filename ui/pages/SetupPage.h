#pragma once
// The Setup tab: the motion profile at the top; below it the centre and
// homing block, the communication timeout with the firmware revision, the
// unit ID and the heater mode. It renders the setup models and forwards the
// operator's input to them.

#include "SettingBar.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vt {

class Housekeeping;
class IndexReadings;
class LinkEngine;
class MotionProfile;
class UnitIdentity;

// What the Setup tab shows and operates.
struct SetupModels {
  MotionProfile& profile;
  Housekeeping& housekeeping;
  IndexReadings& readings;
  UnitIdentity& identity;
  LinkEngine& link;              // the address of the last reply heard (Label25)
  std::function<void()> homing;  // runs the homing cycle (the readings show it)
};

class SetupPage : public QWidget {
  Q_OBJECT
 public:
  explicit SetupPage(SetupModels models, QWidget* parent = nullptr);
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

  SetupModels models_;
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
