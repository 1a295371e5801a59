#pragma once
// One scroll bar and the label beside it, as a model holds them: the bar's
// range and value, and the label's text, which shows "0" until the bar first
// changes. A value the operator or a rule puts on the bar shows as it is; a
// value the unit sends that the bar cannot hold moves the bar to its nearest
// end while the label shows what the unit said, so nothing it reported is hidden.

#include <QString>

#include <algorithm>

namespace vt {

struct ScrollSetting {
  int min = 0;
  int max = 0;
  int value = 0;
  QString label = QStringLiteral("0");

  static ScrollSetting make(int lo, int hi, int atLoad) { return ScrollSetting{lo, hi, atLoad}; }

  // The operator moved the bar, or a rule did: the label shows the bar.
  void set(int v) {
    value = std::clamp(v, min, max);
    label = QString::number(value);
  }
  // The unit reported v: the bar takes the nearest value it holds, the label shows v.
  void receive(int v) {
    value = std::clamp(v, min, max);
    label = QString::number(v);
  }
};

}  // namespace vt
