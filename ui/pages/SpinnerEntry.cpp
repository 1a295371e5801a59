#include "SpinnerEntry.h"

#include "LedDisplay.h"
#include "SpinButton.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace vt {

namespace {
constexpr int kDigits = 5;
}  // namespace

SpinnerEntry::SpinnerEntry(const SpinnerEntryNames& names, QWidget* parent) : QWidget(parent) {
  auto* header = new QLabel(QLatin1String(names.caption));
  header->setObjectName(QLatin1String(names.header));
  header->setAlignment(Qt::AlignCenter);
  display_ = new LedDisplay;
  display_->setObjectName(QLatin1String(names.display));
  display_->setUnit(QStringLiteral("\u00B0"));

  // The spinners stand in a row of their own, each under the digit it changes
  // (placed by placeSpinners() whenever the display moves or changes width).
  auto* row = new QWidget;
  row->setFixedHeight(SpinButton().sizeHint().height());
  row->setMinimumWidth(kDigits * (SpinButton().sizeHint().width() + 2) + 8);
  for (int k = kDigits - 1; k >= 0; --k) {
    auto* b = new SpinButton(row);
    b->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(names.spinners)).arg(k));
    connect(b, &SpinButton::spinUp, this, [this, k] { emit spun(k, true); });
    connect(b, &SpinButton::spinDown, this, [this, k] { emit spun(k, false); });
    spinners_[std::size_t(k)] = b;
  }
  spinnerRow_ = row;
  display_->installEventFilter(this);
  row->installEventFilter(this);
  connect(display_, &LedDisplay::ValueChanged, this, &SpinnerEntry::placeSpinners);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  layout->addWidget(header);
  layout->addWidget(display_);
  layout->addWidget(row);
}

void SpinnerEntry::setValue(double value) { display_->setValue(value); }

bool SpinnerEntry::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == display_ || watched == spinnerRow_) && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) placeSpinners();
  return QWidget::eventFilter(watched, event);
}

void SpinnerEntry::placeSpinners() {
  // The row and the display share their left edge and width in the column.
  const int offset = display_->x() - spinnerRow_->x();
  // No wider than a digit, so that neighbours keep a gap between them.
  const int pitch = int(display_->digitCentre(0) - display_->digitCentre(1));
  for (int k = 0; k < kDigits; ++k) {
    SpinButton* b = spinners_[std::size_t(k)];
    const QSize size(qMax(b->minimumSizeHint().width(), qMin(b->sizeHint().width(), pitch - 3)), b->sizeHint().height());
    const int x = int(std::lround(display_->digitCentre(k))) + offset - size.width() / 2;
    b->setGeometry(qBound(0, x, qMax(0, spinnerRow_->width() - size.width())), 0, size.width(), size.height());
  }
}

}  // namespace vt
