#pragma once
// The result of "Scan For Units": a window of its own, shown without
// blocking the main window, that follows the scan as it runs (ScanStatus),
// lists the units that answered (ScanList) and sets CurrIDScroll to the one
// chosen (ScanUseBut).

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace vt {

class BusScan;

class ScanDialog : public QWidget {
  Q_OBJECT
 public:
  // `statusText` says what the scan is doing or found; `useUnit` takes the
  // address of a listed unit, by its row.
  ScanDialog(BusScan& scan, std::function<QString()> statusText, std::function<void(int row)> useUnit,
             QWidget* parent = nullptr);

 private:
  void render();

  BusScan& scan_;
  std::function<QString()> statusText_;
  std::function<void(int)> useUnit_;
  QLabel* status_;
  QListWidget* list_;
  QPushButton* use_;
};

}  // namespace vt
