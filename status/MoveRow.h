#pragma once
// Texts of the movement monitor: its list rows and its statistics labels.

#include <QString>

#include <deque>

namespace vt {

// One row of MoveList: destination, last position and difference for pan,
// two spaces, the same for tilt; every field "#0.0" right-aligned in 8.
QString MoveRow(float panDes, float panAng, float tiltDes, float tiltAng);

// The headings over the rows, each ending where its field ends.
QString MoveHeadings();

// The rows as comma-separated values under a line of the six headings, one
// line a row, the numbers as the rows show them.
QString MoveRowsCsv(const std::deque<QString>& rows);

// The rows as text under the headings line, as the list shows them.
QString MoveRowsText(const std::deque<QString>& rows);

// A maximum deviation as Label6/Label16 show it ("##0.00").
QString MaxDevText(float degrees);

// An average deviation as Label18/Label19 show it ("##0.000").
QString AvgDevText(float degrees);

}  // namespace vt
