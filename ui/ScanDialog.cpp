/*
 * Shows a running bus scan and hands the chosen row to a callback. The scan's asked and finished
 * signals, and a change of the current row, all lead to render(), which pulls the status text and
 * the hits afresh. The dialog keeps no copy of the results beyond the list's rows, and row i
 * stands for hits[i].
 */
#include "ScanDialog.h"

#include "BusScan.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

ScanDialog::ScanDialog(BusScan& scan, std::function<QString()> statusText, std::function<void(int)> useUnit,
                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      scan_(scan),
      statusText_(std::move(statusText)),
      useUnit_(std::move(useUnit)),
      status_(new QLabel),
      list_(new QListWidget),
      use_(new QPushButton) {
  setObjectName(QStringLiteral("ScanDialog"));
  setWindowTitle(QStringLiteral("Scan For Units"));
  status_->setObjectName(QStringLiteral("ScanStatus"));
  list_->setObjectName(QStringLiteral("ScanList"));
  use_->setObjectName(QStringLiteral("ScanUseBut"));
  use_->setText(QStringLiteral("Use This Address"));
  use_->setToolTip(QStringLiteral("Talk to the chosen unit from now on"));
  auto* close = new QPushButton(QStringLiteral("Close"));
  close->setObjectName(QStringLiteral("ScanCloseBut"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status_);
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(use_);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  setFixedSize(380, 260);

  // Passes the row, not an address. With no row current it would be -1, which render() prevents by
  // disabling the button.
  connect(use_, &QPushButton::clicked, this, [this] { useUnit_(list_->currentRow()); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { render(); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  connect(&scan_, &BusScan::asked, this, &ScanDialog::render);
  connect(&scan_, &BusScan::finished, this, &ScanDialog::render);
  render();
}

void ScanDialog::render() {
  status_->setText(statusText_());
  const auto& hits = scan_.hits();
  if (list_->count() != int(hits.size())) {
    // Adding, removing or selecting rows can emit currentRowChanged, which would re-enter render()
    // halfway through the update. The earlier blocking state is put back afterwards.
    const bool blocked = list_->blockSignals(true);
    while (list_->count() > int(hits.size())) delete list_->takeItem(list_->count() - 1);
    // Appends just the missing rows: with 2 listed and 5 hits, it adds hits 2, 3 and 4, so the
    // selection survives.
    for (std::size_t i = std::size_t(list_->count()); i < hits.size(); ++i) list_->addItem(describe(hits[i]));
    if (list_->currentRow() < 0 && list_->count() > 0) list_->setCurrentRow(0);
    list_->blockSignals(blocked);
  }
  use_->setEnabled(list_->currentRow() >= 0);
}

}  // namespace vt
