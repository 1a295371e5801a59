#pragma once
// Small builders shared by the tab pages: named buttons, the Label2(i)
// captions and plain value labels.

#include <QString>

class QLabel;
class QPushButton;

namespace vt::pages {

QPushButton* button(const QString& name, const QString& caption, const QString& tip = QString());
// Label2(i), the caption labels of the tabs.
QLabel* caption(int index, const QString& text);
// A bold heading over a group of controls.
QLabel* heading(const QString& name, const QString& text);
// A framed label that shows a value, "0" until its first value.
QLabel* valueLabel(const QString& name, const QString& text = QStringLiteral("0"));
// Marks a Set button whose values were changed on the page but not yet sent
// (bold, in amber; its property "Unsent" true). Caption and tool tip stay.
void showUnsent(QPushButton* set, bool unsent);

}  // namespace vt::pages
