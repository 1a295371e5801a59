/*
 * Builds a warning box on the heap, opens it without blocking and runs the given operation from
 * its finished signal.
 */
#include "AskFirst.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace vt {

void askFirst(QWidget* parent, const Question& question, std::function<void()> onYes) {
  auto* box = new QMessageBox(QMessageBox::Warning, question.title, question.text, QMessageBox::NoButton, parent);
  box->setObjectName(QStringLiteral("AskFirst"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* yes = box->addButton(question.goAhead, QMessageBox::AcceptRole);
  yes->setObjectName(QStringLiteral("AskFirstYes"));
  QPushButton* no = box->addButton(QMessageBox::Cancel);
  no->setObjectName(QStringLiteral("AskFirstNo"));
  box->setDefaultButton(no);  // Enter alone does not run it
  box->setEscapeButton(no);
  // finished comes however the box is closed, so the clicked button decides. An empty onYes is
  // skipped.
  QObject::connect(box, &QMessageBox::finished, box, [box, yes, run = std::move(onYes)] {
    if (box->clickedButton() == yes && run) run();
  });
  box->open();
}

}  // namespace vt
