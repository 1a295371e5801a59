#pragma once
// The Factory tab: step rates, encoder setup, motor and resolver directions
// and the initial encoder alignment, behind the password cover PassFrame
// until the factory password is entered; once open, the password can be
// changed here. It renders the factory models and forwards input to them.

#include "SettingBar.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vt {

class FactoryPassword;
class FactorySettings;
class IndexReadings;

class FactoryPage : public QWidget {
  Q_OBJECT
 public:
  // `encoderAlign` runs the initial encoder alignment (the readings show it).
  FactoryPage(FactorySettings& factory, IndexReadings& readings, FactoryPassword& password,
              std::function<void()> encoderAlign, QWidget* parent = nullptr);
  ~FactoryPage() override;

 private:
  QWidget* buildCover();
  QWidget* buildMotor();
  QWidget* buildEncoder();
  QWidget* buildDirections();
  QWidget* buildAlignment();
  QWidget* buildPasswordChange();

  void enterPassword();
  void changePassword();
  void renderLock();
  void renderBars();
  void renderFlags();
  void renderDirections();
  void renderReadings();

  FactorySettings& factory_;
  IndexReadings& readings_;
  FactoryPassword& password_;
  std::function<void()> encoderAlign_;
  QGroupBox* cover_ = nullptr;
  QLineEdit* passText_ = nullptr;
  QWidget* contents_ = nullptr;
  std::vector<std::unique_ptr<SettingBar>> bars_;
  std::array<QCheckBox*, 3> flags_{};
  std::array<QCheckBox*, 4> directions_{};
  std::array<QLabel*, 2> index_{};
  std::array<QLineEdit*, 2> newPass_{};
  QPushButton* align_ = nullptr;
  std::array<QPushButton*, 2> setStep_{};  // SetPStepBut, SetTStepBut
};

}  // namespace vt
