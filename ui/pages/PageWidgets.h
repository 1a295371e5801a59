#pragma once
// Small builders the tab pages share: a named push button with its tool tip,
// a group heading.

#include <QLabel>
#include <QPushButton>

namespace vt::page {

inline QPushButton* button(const char* name, const QString& caption, const QString& tip) {
  auto* b = new QPushButton(caption);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(tip);
  b->setMinimumHeight(28);
  return b;
}

inline QLabel* heading(const char* name, const QString& caption) {
  auto* l = new QLabel(caption);
  l->setObjectName(QLatin1String(name));
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace vt::page
