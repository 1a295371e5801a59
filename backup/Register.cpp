/*
 * Turns reply bytes into field values, and values into the text an operator reads. decodeFields
 * picks each value out of the reply through fieldValue, while valuesText and listText print values
 * through shown, so scaling touches only the display and the stored integers stay in the unit's
 * own steps.
 */
#include "Register.h"

#include <QStringList>

namespace vt {

namespace {

int fieldValue(const Field& f, std::span<const std::uint8_t> reply, std::size_t at) {
  int v = reply[at];
  if (f.width == 2) v |= reply[at + 1] << 8;
  // The low byte comes first, so bytes 0x85 0xFF make 0xFF85 (65413), which becomes -123 here and
  // shows as -12.3 at scale 10.
  if (f.isSigned && f.width == 2 && v >= 0x8000) v -= 0x10000;
  if (f.isSigned && f.width == 1 && v >= 0x80) v -= 0x100;
  if (f.bits > 0) v = (v >> f.shift) & ((1 << f.bits) - 1);
  return v;
}

}  // namespace

Values decodeFields(const std::vector<Field>& fields, std::span<const std::uint8_t> reply, std::size_t skip,
                    const std::function<int(std::size_t, int)>& decode) {
  Values out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    const std::size_t at = skip + std::size_t(f.offset);
    // One field past the end of the reply drops the values already decoded too, so callers test
    // for an empty result and never see a partial set.
    if (at + std::size_t(f.width) > reply.size()) return {};
    const int v = fieldValue(f, reply, at);
    out.push_back(decode ? decode(i, v) : v);
  }
  return out;
}

double shown(const Field& f, int value) { return f.scale == 1 ? value : double(value) / f.scale; }

QString valuesText(const std::vector<Field>& fields, const Values& values) {
  QStringList parts;
  for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i)
    parts << QStringLiteral("%1 %2").arg(fields[i].name).arg(shown(fields[i], values[i]));
  return parts.join(QStringLiteral(", "));
}

QString listText(const std::vector<Field>& fields, const std::vector<Values>& items) {
  if (items.empty()) return QStringLiteral("empty");
  QStringList parts;
  for (const Values& v : items) parts << QStringLiteral("(%1)").arg(valuesText(fields, v));
  const QString count = items.size() == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(items.size());
  return QStringLiteral("%1: %2").arg(count, parts.join(QLatin1Char(' ')));
}

std::vector<QString> missingLabels(const RegisterTable& table, const Snapshot& s) {
  std::vector<QString> out;
  // A snapshot shorter than the table counts its absent tail as unread.
  for (std::size_t i = 0; i < table.registers.size(); ++i)
    if (i >= s.registers.size() || !s.registers[i]) out.push_back(table.registers[i].label);
  for (std::size_t i = 0; i < table.lists.size(); ++i)
    if (i >= s.lists.size() || !s.lists[i]) out.push_back(table.lists[i].label);
  return out;
}

}  // namespace vt
