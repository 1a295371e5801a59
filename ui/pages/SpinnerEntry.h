#pragma once
// An angle entry as the window shows it: a header label, a numeric LED
// display and its five digit spinners beneath, the leftmost (index 4) for the
// hundreds, the rightmost (index 0) for the hundredths. It shows a value and
// forwards each spin; the rule that applies it belongs to the model.

#include <QWidget>

class QLabel;

namespace vt {

class LedDisplay;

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

 private:
  LedDisplay* display_ = nullptr;
};

}  // namespace vt
