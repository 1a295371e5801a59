#pragma once
// One scroll bar and the label beside it, as a model holds them: the bar's
// range and value, and the label's text, which shows "0" until the bar first
// changes. A value the operator or a rule puts on the bar shows as it is. A
// value the unit sends that the bar cannot take moves the bar to its nearest
// end while the label shows what the unit said, marked, and the setting is
// held: its Set sends nothing until the operator moves the bar, so the
// station never sends a value that neither the unit nor the operator gave.
// It also keeps what the unit last reported, so that a value moved on the bar
// but not yet sent shows as unsent until a reply matches it.

#include <QString>

#include <algorithm>

namespace vt {

struct ScrollSetting {
  enum class Hold {
    None,
    OutOfRange,  // the unit's value lies beyond the bar's range
    OutOfOrder,  // a minimum the unit reported is not below its maximum
  };

  int min = 0;
  int max = 0;
  int value = 0;
  QString label = QStringLiteral("0");
  Hold hold = Hold::None;
  int reported = 0;  // the unit's last value (the load value until it reports one)

  static ScrollSetting make(int lo, int hi, int atLoad) {
    ScrollSetting s{lo, hi, atLoad};
    s.reported = atLoad;
    return s;
  }

  bool held() const { return hold != Hold::None; }
  // The bar holds a value the unit has not got (and that Set would send).
  bool unsent() const { return !held() && value != reported; }
  // The value on the bar is what the unit holds (a reply shown through set()).
  void settle() { reported = value; }
  // Why the label is marked, for its tool tip; empty when it is not.
  QString note() const {
    switch (hold) {
      case Hold::OutOfRange:
        return QStringLiteral("Out Of Range: Set Sends Nothing Until The Bar Is Moved");
      case Hold::OutOfOrder:
        return QStringLiteral("Not Below The Maximum: Set Sends Nothing Until A Bar Is Moved");
      case Hold::None:
        break;
    }
    return {};
  }

  // The operator moved the bar, or a rule did: the label shows the bar.
  void set(int v) {
    value = std::clamp(v, min, max);
    show(value, Hold::None);
  }
  // The unit reported v: the bar takes the nearest value it holds, the label shows v.
  void receive(int v) {
    reported = v;
    value = std::clamp(v, min, max);
    show(v, v == value ? Hold::None : Hold::OutOfRange);
  }
  // The unit's value stands on the bar but may not be sent back as it is.
  void holdOutOfOrder() {
    if (hold == Hold::None) show(value, Hold::OutOfOrder);
  }
  void releaseOrder() {
    if (hold == Hold::OutOfOrder) show(value, Hold::None);
  }

 private:
  void show(int v, Hold h) {
    hold = h;
    label = h == Hold::None ? QString::number(v) : QStringLiteral("%1 !").arg(v);
  }
};

}  // namespace vt
