#pragma once
// The status bar's line that names every lit fault lamp ("Fault: Pan
// Timeout"), so that a fault is read without searching the panel for a red
// lamp. Empty while no fault lamp is lit.

#include <QLabel>

namespace vt {

class StatusModel;

class FaultLine : public QLabel {
  Q_OBJECT
 public:
  explicit FaultLine(const StatusModel& status, QWidget* parent = nullptr);

 private:
  void render();

  const StatusModel& status_;
};

}  // namespace vt
