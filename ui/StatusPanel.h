#pragma once
// The status panel above the tabs: the pan gauge, the position and
// destination displays, the direction, fault, destination, executing and
// override lamps with their legend, and the "SL Override" button. It renders
// the status model and the soft limits and forwards the operator's input;
// each display is touched only when what it shows changed.

#include <QFrame>

#include <array>
#include <functional>

class QBoxLayout;
class QLabel;
class QGridLayout;

namespace vt {

class AngularGauge;
class LedDisplay;
class ShapeLed;
class SoftLimits;
class StatusModel;

class StatusPanel : public QFrame {
  Q_OBJECT
 public:
  // `heading` gives the texts over the position displays (Label2(0), Label2(1)).
  StatusPanel(StatusModel& status, SoftLimits& limits, std::function<QString(int)> heading, QWidget* parent = nullptr);

  AngularGauge* gauge() const { return gauge_; }
  // The row at the panel's right where the unit address selector stands.
  QBoxLayout* identityRow() const { return identityRow_; }
  // Shows the headings again, where they changed.
  void renderHeadings();

 private:
  QWidget* buildGauge();
  QWidget* buildReadings();
  QWidget* buildRightColumn();
  QWidget* buildLegend();
  // A new lamp for one of the indicators, kept for rendering.
  ShapeLed* lamp(int which);

  void renderPosition();
  void renderDestination();
  void renderLamps();
  void renderScale(int scale);
  void renderNeedle(int needle);
  void renderBand(int band);

  StatusModel& status_;
  SoftLimits& limits_;
  std::function<QString(int)> heading_;
  AngularGauge* gauge_ = nullptr;
  std::array<QLabel*, 2> headings_{};
  LedDisplay* panPos_ = nullptr;
  LedDisplay* tiltPos_ = nullptr;
  LedDisplay* panDes_ = nullptr;
  LedDisplay* tiltDes_ = nullptr;
  std::array<ShapeLed*, 13> lamps_{};
  QBoxLayout* identityRow_ = nullptr;
};

}  // namespace vt
