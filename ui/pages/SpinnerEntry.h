#pragma once
// An angle entry as the window shows it: a header label, a numeric LED
// display in degrees and its five digit spinners beneath, each under the digit
// it changes: index 4 under the hundreds, index 0 under the hundredths. It shows a value and
// forwards each spin; the rule that applies it belongs to the model.

#include <QWidget>

#include <array>

class QLabel;

namespace vt {

class LedDisplay;
class SpinButton;

struct SpinnerEntryNames {
  const char* header;    // e.g. "Label4(0)"
  const char* caption;   // e.g. "Pan"
  const char* display;   // e.g. "PanDesLED"
  const char* spinners;  // e.g. "PanDesBut": the spinners are PanDesBut(0) .. PanDesBut(4)
};

class SpinnerEntry : public QWidget {
  Q_OBJECT
 public:
  explicit SpinnerEntry(const SpinnerEntryNames& names, QWidget* parent = nullptr);

  void setValue(double value);
  LedDisplay* display() const { return display_; }

 signals:
  void spun(int digit, bool up);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeSpinners();

  LedDisplay* display_ = nullptr;
  QWidget* spinnerRow_ = nullptr;
  std::array<SpinButton*, 5> spinners_{};
};

}  // namespace vt
