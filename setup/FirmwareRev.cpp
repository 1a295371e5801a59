#include "FirmwareRev.h"

namespace vt {

QDate firmwareDate(int day, int month, int year) {
  // From the first of the year: the months first, then the days, so that a
  // month beyond 12 runs into the next years and a day beyond the month's
  // end into the next months, whatever the month's length.
  return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

QString firmwareRevText(const FirmwareRev& rev, const QLocale& locale) {
  const QString head = QStringLiteral("Rev %1.%2  ").arg(rev.major).arg(rev.minor);
  const QDate date = firmwareDate(rev.day, rev.month, 2000 + rev.yearSince2000);
  return head + locale.toString(date, QLocale::ShortFormat);
}

}  // namespace vt
