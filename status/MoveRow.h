#pragma once
// Texts of the movement monitor: its list rows and its statistics labels.

#include <QString>

namespace vt {

// One row of MoveList: destination, last position and difference for pan,
// two spaces, the same for tilt; every field "#0.0" right-aligned in 8.
QString MoveRow(float panDes, float panAng, float tiltDes, float tiltAng);

// A maximum deviation as Label6/Label16 show it ("##0.00").
QString MaxDevText(float degrees);

// An average deviation as Label18/Label19 show it ("##0.000").
QString AvgDevText(float degrees);

}  // namespace vt
