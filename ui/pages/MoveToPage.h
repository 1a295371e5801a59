#pragma once
// The "Move To" tab: the move-to entry with its spinners, the hold options
// and the four moves; and the "Angle Offsets Adjustment" group with the
// offset entry and the five offset commands. It renders the two models and
// forwards the operator's input to them.

#include <QWidget>

class QCheckBox;
class QLabel;

namespace vt {

class AngleOffsets;
class MoveTo;
class SpinnerEntry;

class MoveToPage : public QWidget {
  Q_OBJECT
 public:
  MoveToPage(MoveTo& moveTo, AngleOffsets& offsets, QWidget* parent = nullptr);

 private:
  QWidget* buildMoveGroup();
  QWidget* buildOffsetsGroup();
  void renderEntry();
  void renderHold();
  void renderOffsets();
  void renderCaption();

  MoveTo& moveTo_;
  AngleOffsets& offsets_;
  SpinnerEntry* panDes_ = nullptr;
  SpinnerEntry* tiltDes_ = nullptr;
  QCheckBox* holdPan_ = nullptr;
  QCheckBox* holdTilt_ = nullptr;
  SpinnerEntry* panCor_ = nullptr;
  SpinnerEntry* tiltCor_ = nullptr;
  QLabel* offsetsHeading_ = nullptr;
};

}  // namespace vt
