#pragma once
// The decoded columns of one frame, as the analyzer's table and the log
// decoder show them: time (ms), TX/RX, address, opcode (hex), name, fields,
// outcome and, for a reply, the time since its command (ms).

#include "FrameEvent.h"

#include <QString>
#include <QStringList>

namespace vt {

enum FrameColumn { ColTime, ColDirection, ColAddress, ColOpcode, ColName, ColFields, ColOutcome, ColLatency, ColCount };

QString columnTitle(int column);
// How many characters a column's text takes at most; 0 for the fields, which take the rest.
int columnChars(int column);
QString columnText(const FrameEvent& e, int column);
// The numbers (time, latency) are right-aligned; the rest left.
bool columnRightAligned(int column);
// Every column, for one line of text.
QStringList frameRow(const FrameEvent& e);
// Columns padded to their widths, two spaces apart, the fields last, as one line.
QString rowLine(const QStringList& columns);

}  // namespace vt
