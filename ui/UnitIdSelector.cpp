#include "UnitIdSelector.h"

#include "PageParts.h"
#include "SettingBar.h"
#include "UnitIdentity.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace vt {

UnitIdSelector::UnitIdSelector(UnitIdentity& identity, std::function<bool()> online, QWidget* parent)
    : QWidget(parent),
      identity_(identity),
      online_(std::move(online)),
      bar_(std::make_unique<SettingBar>(QStringLiteral("CurrIDScroll"), QStringLiteral("Label22"))) {
  setObjectName(QStringLiteral("UnitIdSelector"));
  // The Use button stands under the address it takes into use, so that the
  // row keeps the width of the panel's column.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(2);
  grid->addWidget(pages::caption(37, QStringLiteral("ID")), 0, 0);
  grid->addWidget(bar_->bar(), 0, 1);
  grid->addWidget(bar_->label(), 0, 2);
  grid->setColumnStretch(1, 1);
  use_ = new QPushButton(QStringLiteral("Use"));
  use_->setObjectName(QStringLiteral("CurrIDUseBut"));
  use_->setToolTip(QStringLiteral("Talk To The Unit At The Address Chosen"));
  use_->setEnabled(false);
  grid->addWidget(use_, 1, 2);
  bar_->onMoved([this](int v) { moved(v); });
  connect(use_, &QPushButton::clicked, this, &UnitIdSelector::use);
  // An address set elsewhere (a scan, a Set ID followed) replaces a choice not yet used.
  connect(&identity_, &UnitIdentity::currentIdChanged, this, [this] {
    chosen_ = -1;
    render();
  });
  render();
}

// Defined here, where SettingBar is a complete type: unique_ptr needs that to delete it, and the
// header only declares the class.
UnitIdSelector::~UnitIdSelector() = default;

void UnitIdSelector::moved(int id) {
  if (online_ && online_()) {
    chosen_ = id == identity_.currentId() ? -1 : id;
    render();
    return;
  }
  chosen_ = -1;
  identity_.selectUnit(id);
}

void UnitIdSelector::use() {
  if (chosen_ < 0) return;
  const int id = std::exchange(chosen_, -1);
  identity_.selectUnit(id);
  render();
}

void UnitIdSelector::render() {
  const int id = chosen_ >= 0 ? chosen_ : identity_.currentId();
  // A choice not yet in use is marked, and the bar stays where it was moved.
  bar_->render(0, kMaxUnitId, id, chosen_ >= 0 ? QStringLiteral("%1 ?").arg(id) : QString::number(id));
  bar_->label()->setToolTip(chosen_ >= 0 ? QStringLiteral("The station talks to unit %1 until Use is clicked")
                                                .arg(identity_.currentId())
                                          : QString());
  use_->setEnabled(chosen_ >= 0);
}

}  // namespace vt
