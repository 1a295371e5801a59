#pragma once
// A horizontal scroll bar with the label that shows its value, as the Setup
// and Factory tabs and the status panel use them: arrow step 1, page step
// 10. It renders a model's bar and label and forwards the operator's moves;
// rendering never counts as a move.

#include <QString>

#include <functional>

class QLabel;
class QScrollBar;

namespace vt {

struct ScrollSetting;

class SettingBar {
 public:
  // The scroll bar and label get the object names given.
  SettingBar(const QString& barName, const QString& labelName);

  QScrollBar* bar() const { return bar_; }
  QLabel* label() const { return label_; }

  void onMoved(std::function<void(int)> f);  // called with the bar's new value
  void render(const ScrollSetting& s);
  void render(int min, int max, int value, const QString& label);

 private:
  QScrollBar* bar_;
  QLabel* label_;
};

}  // namespace vt
