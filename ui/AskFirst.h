#pragma once
// A question asked before an operation that loses something, such as
// clearing every preset: a window-modal message box that names what will be
// lost, opened without blocking (the poll and the displays go on meanwhile).
// The operation runs only if the operator presses the box's own button; Cancel,
// Escape or closing the box do nothing.

#include <QString>

#include <functional>

class QWidget;

namespace vt {

struct Question {
  QString title;    // the box's window title
  QString text;     // what will happen and what will be lost
  QString goAhead;  // the caption of the button that runs it ("Clear All")
};

// The box is named "AskFirst", its buttons "AskFirstYes" and "AskFirstNo".
void askFirst(QWidget* parent, const Question& question, std::function<void()> onYes);

}  // namespace vt
