#pragma once
// The result of "Scan For Units": a window of its own, shown without
// blocking the main window, that follows the scan as it runs (ScanStatus),
// lists the units that answered (ScanList) and sets CurrIDScroll to the one
// chosen (ScanUseBut).

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace vt {

class Station;

class ScanDialog : public QWidget {
  Q_OBJECT
 public:
  explicit ScanDialog(Station& station, QWidget* parent = nullptr);

 private:
  void render();

  Station& station_;
  QLabel* status_;
  QListWidget* list_;
  QPushButton* use_;
};

}  // namespace vt
