/*
 * Makes widgets with no parent, which belong to the caller until a layout or parent takes them,
 * and restyles a Set button on request.
 */
#include "PageParts.h"

#include <QLabel>
#include <QPushButton>

namespace vt::pages {

QPushButton* button(const QString& name, const QString& caption, const QString& tip) {
  auto* b = new QPushButton(caption);
  b->setObjectName(name);
  b->setToolTip(tip);
  return b;
}

void showUnsent(QPushButton* set, bool unsent) {
  // A property that was never set reads as false, so clearing a new button does nothing. Repeated
  // calls with the same state also stop here and leave the style sheet alone.
  if (set->property("Unsent").toBool() == unsent) return;
  set->setProperty("Unsent", unsent);
  set->setStyleSheet(unsent ? QStringLiteral("QPushButton { font-weight: bold; color: #b35c00; }") : QString());
}

QLabel* caption(int index, const QString& text) {
  auto* l = new QLabel(text);
  l->setObjectName(QStringLiteral("Label2(%1)").arg(index));
  return l;
}

QLabel* heading(const QString& name, const QString& text) {
  auto* l = new QLabel(text);
  l->setObjectName(name);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

QLabel* valueLabel(const QString& name, const QString& text) {
  auto* l = new QLabel(text);
  l->setObjectName(name);
  l->setMinimumWidth(56);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace vt::pages
