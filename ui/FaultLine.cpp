/*
 * Shows the status model's lit fault lamps as one line of text, read once at construction and
 * again on each lampsChanged, so the model must outlive the label.
 */
#include "FaultLine.h"

#include "StatusModel.h"

namespace vt {

FaultLine::FaultLine(const StatusModel& status, QWidget* parent) : QLabel(parent), status_(status) {
  setObjectName(QStringLiteral("FaultLine"));
  setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
  setContentsMargins(10, 0, 10, 0);
  connect(&status_, &StatusModel::lampsChanged, this, &FaultLine::render);
  render();
}

void FaultLine::render() {
  const QString t = litFaultText(status_.lamps());
  if (t != text()) setText(t);
}

}  // namespace vt
