#pragma once
// The "Move Mon" tab: the list of moves with their deviations, the start and
// restart buttons, the count and the maximum and average deviations, and the
// list copied or saved as comma-separated values. It renders the movement
// monitor and forwards the buttons to it.

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace vt {

class MoveMonitor;

class MoveMonPage : public QWidget {
  Q_OBJECT
 public:
  explicit MoveMonPage(MoveMonitor& monitor, QWidget* parent = nullptr);

 private:
  QWidget* buildList();
  QWidget* buildControls();
  void addRow(const QString& row, bool droppedFirst);
  void renderLabels();
  void askCsvFile();  // MoveCsvBut
  void saveCsv(const QString& path);

  MoveMonitor& monitor_;
  QListWidget* moveList_ = nullptr;
  QPushButton* monBut_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* maxPan_ = nullptr;
  QLabel* maxTilt_ = nullptr;
  QLabel* avgPan_ = nullptr;
  QLabel* avgTilt_ = nullptr;
};

}  // namespace vt
