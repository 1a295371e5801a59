#pragma once
// The firmware revision text: "Rev major.minor", two blanks, and the build
// date in the system's short date format.

#include <QDate>
#include <QLocale>
#include <QString>

#include <cstdint>

namespace vt {

struct FirmwareRev {
  std::uint8_t major = 0, minor = 0, day = 0, month = 0, yearSince2000 = 0;
};

// The date of the fields, rolled over as a calendar does: month 13 is
// January of the next year, month 0 December of the year before, day 0 the
// last day of the month before, and day 31 of February 2024 is 2 March.
// Every pair of byte values forms a date.
QDate firmwareDate(int day, int month, int year);

// "Rev 2.15  3/14/23" in the given locale's short format.
QString firmwareRevText(const FirmwareRev& rev, const QLocale& locale = QLocale::system());

}  // namespace vt
