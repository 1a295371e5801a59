/*
 * Pairs a scroll bar with a value label, passing the bar's value changes to a callback but staying
 * silent while rendering.
 */
#include "SettingBar.h"

#include "PageParts.h"
#include "ScrollSetting.h"

#include <QLabel>
#include <QObject>
#include <QScrollBar>
#include <QSignalBlocker>

namespace vt {

namespace {
constexpr int kBarWidth = 90;
}  // namespace

SettingBar::SettingBar(const QString& barName, const QString& labelName)
    : bar_(new QScrollBar(Qt::Horizontal)), label_(pages::valueLabel(labelName)) {
  bar_->setObjectName(barName);
  bar_->setSingleStep(1);
  bar_->setPageStep(10);
  bar_->setMinimumWidth(kBarWidth);
}

void SettingBar::onMoved(std::function<void(int)> f) { QObject::connect(bar_, &QScrollBar::valueChanged, bar_, f); }

void SettingBar::render(const ScrollSetting& s) {
  render(s.min, s.max, s.value, s.label);
  label_->setToolTip(s.note());
}

void SettingBar::render(int min, int max, int value, const QString& label) {
  {
    // Both calls below can change the bar's value; unblocked, valueChanged would send a rendered
    // value back through the onMoved() callback as a move.
    const QSignalBlocker quiet(bar_);
    bar_->setRange(min, max);
    bar_->setValue(value);
  }
  label_->setText(label);
}

}  // namespace vt
