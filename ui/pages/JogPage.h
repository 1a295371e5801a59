#pragma once
// The Jog tab: the jog pad with its axis caption (Label3), the four lens
// strips with the lens positions under them, "Low Speed Jog" (SloCheck), and
// the four "Set ... Soft Limit" buttons with the limits beside them (Label13),
// and the speed of the jog keys ("Key Jog Speed", KeyJogSpeed).

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vt {

class JogModel;
class JogSurface;
class SoftLimits;
class StatusModel;

class JogPage : public QWidget {
  Q_OBJECT
 public:
  JogPage(JogModel& jog, StatusModel& status, SoftLimits& limits, QWidget* parent = nullptr);

 private:
  QWidget* buildJog();
  QWidget* buildSoftLimits();
  QWidget* buildKeySpeed();
  void renderJog();
  void renderLens(int i);
  void renderLimits();

  JogModel& jog_;
  StatusModel& status_;
  SoftLimits& limits_;
  QLabel* label3_ = nullptr;
  QCheckBox* sloCheck_ = nullptr;
  QSpinBox* keySpeed_ = nullptr;
  std::array<QLabel*, 4> lensLabels_{};
  std::array<QPushButton*, 4> setButtons_{};
  std::array<QLabel*, 4> limitLabels_{};
};

}  // namespace vt
