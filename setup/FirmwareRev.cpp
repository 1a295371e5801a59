#include "FirmwareRev.h"

namespace vt {

std::optional<QDate> firmwareDate(int day, int month, int year) {
  const bool monthInRange = month >= 1 && month <= 12;
  if (!monthInRange && month != 0 && month != 13) return std::nullopt;
  // The month rolled over into its neighbour, when it did.
  const QDate first = QDate(year, 1, 1).addMonths(month - 1);
  const int days = first.daysInMonth();
  const bool dayInRange = day >= 1 && day <= days;
  if (!dayInRange && (!monthInRange || (day != 0 && day != days + 1))) return std::nullopt;
  return first.addDays(day - 1);
}

QString firmwareRevText(const FirmwareRev& rev, const QLocale& locale) {
  const QString head = QStringLiteral("Rev %1.%2  ").arg(rev.major).arg(rev.minor);
  const int year = 2000 + rev.yearSince2000;
  if (const auto date = firmwareDate(rev.day, rev.month, year))
    return head + locale.toString(*date, QLocale::ShortFormat);
  return head + QStringLiteral("day %1 month %2 year %3").arg(rev.day).arg(rev.month).arg(year);
}

}  // namespace vt
