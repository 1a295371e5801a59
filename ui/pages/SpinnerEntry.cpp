#include "SpinnerEntry.h"

#include "LedDisplay.h"
#include "SpinButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vt {

namespace {
constexpr int kDigits = 5;
constexpr int kPointGap = 8;  // between the units' and the tenths' spinners, where the decimal point is
}  // namespace

SpinnerEntry::SpinnerEntry(const SpinnerEntryNames& names, QWidget* parent) : QWidget(parent) {
  auto* header = new QLabel(QLatin1String(names.caption));
  header->setObjectName(QLatin1String(names.header));
  header->setAlignment(Qt::AlignCenter);
  display_ = new LedDisplay;
  display_->setObjectName(QLatin1String(names.display));

  auto* spinners = new QHBoxLayout;
  spinners->setSpacing(2);
  spinners->addStretch();
  for (int k = kDigits - 1; k >= 0; --k) {
    auto* b = new SpinButton;
    b->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(names.spinners)).arg(k));
    connect(b, &SpinButton::spinUp, this, [this, k] { emit spun(k, true); });
    connect(b, &SpinButton::spinDown, this, [this, k] { emit spun(k, false); });
    spinners->addWidget(b);
    if (k == 2) spinners->addSpacing(kPointGap);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  layout->addWidget(header);
  layout->addWidget(display_);
  layout->addLayout(spinners);
}

void SpinnerEntry::setValue(double value) { display_->setValue(value); }

}  // namespace vt
