#pragma once
// The firmware revision text: "Rev major.minor", two blanks, and the build
// date in the system's short date format.

#include <QDate>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace vt {

struct FirmwareRev {
  std::uint8_t major = 0, minor = 0, day = 0, month = 0, yearSince2000 = 0;
};

// The date of the fields. A month or a day one step outside its range rolls
// over into the neighbouring month (month 13 is January of the next year,
// month 0 December of the year before, day 0 the last day of the month
// before, the day after the last the first of the next month). Anything
// further out, or both fields out at once, forms no date: which neighbour
// was meant cannot be told.
std::optional<QDate> firmwareDate(int day, int month, int year);

// "Rev 2.15  3/14/23" in the given locale's short format; when the fields
// form no date, their raw numbers: "Rev 2.15  day 0 month 0 year 2006".
QString firmwareRevText(const FirmwareRev& rev, const QLocale& locale = QLocale::system());

}  // namespace vt
