/*
 * Ties a setting bar to the current unit address in both directions: a move goes to selectUnit,
 * and currentIdChanged leads to render.
 */
#include "UnitIdSelector.h"

#include "PageParts.h"
#include "SettingBar.h"
#include "UnitIdentity.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>

namespace vt {

UnitIdSelector::UnitIdSelector(UnitIdentity& identity, QWidget* parent)
    : QWidget(parent),
      identity_(identity),
      bar_(std::make_unique<SettingBar>(QStringLiteral("CurrIDScroll"), QStringLiteral("Label22"))) {
  setObjectName(QStringLiteral("UnitIdSelector"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(pages::caption(37, QStringLiteral("ID")));
  row->addWidget(bar_->bar(), 1);
  row->addWidget(bar_->label());
  bar_->onMoved([this](int v) { identity_.selectUnit(v); });
  connect(&identity_, &UnitIdentity::currentIdChanged, this, &UnitIdSelector::render);
  render();
}

// Defined here, where SettingBar is a complete type: unique_ptr needs that to delete it, and the
// header only declares the class.
UnitIdSelector::~UnitIdSelector() = default;

void UnitIdSelector::render() {
  const int id = identity_.currentId();
  bar_->render(0, kMaxUnitId, id, QString::number(id));
}

}  // namespace vt
