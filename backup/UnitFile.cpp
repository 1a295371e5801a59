/*
 * Converts between a Snapshot and the JSON text of a saved configuration. unitFileJson writes each
 * register and list that was read under its key and names the others as unread. readUnitFile
 * checks the document from the outside in: JSON, kind, format, known keys, then each value through
 * parseFields. The first problem refuses the whole file, so a caller gets either a complete
 * snapshot in table order or a reason in error.
 */
#include "UnitFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// The top-level keys, shared by writer and reader so that both use the same names. The reader does
// not look at "firmware" or "unread": an unread register is recognised by its absence from
// "registers".
const QString kKind = QStringLiteral("kind");
const QString kFormat = QStringLiteral("format");
const QString kSaved = QStringLiteral("saved");
const QString kFirmware = QStringLiteral("firmware");
const QString kRegisters = QStringLiteral("registers");
const QString kUnread = QStringLiteral("unread");

// Needs one value for each field, since values is indexed without a check.
QJsonObject fieldsObject(const std::vector<Field>& fields, const Values& values) {
  QJsonObject o;
  for (std::size_t i = 0; i < fields.size(); ++i) o.insert(fields[i].name, shown(fields[i], values[i]));
  return o;
}

// Limits are kept in unit steps and shown as the file writes them: -900 to 900 at scale 10 reads
// "-90 to 90".
QString rangeText(const Field& f) { return QStringLiteral("%1 to %2").arg(shown(f, f.min)).arg(shown(f, f.max)); }

// The fields of one register or list item; nullopt with the reason when a
// field is missing, unknown, not a number or out of its range.
std::optional<Values> parseFields(const std::vector<Field>& fields, const QJsonValue& value, const QString& where,
                                  QString& error) {
  if (!value.isObject()) {
    error = QStringLiteral("%1 is not a set of named values").arg(where);
    return std::nullopt;
  }
  const QJsonObject o = value.toObject();
  Values out;
  for (const Field& f : fields) {
    const QJsonValue v = o.value(f.name);
    if (!v.isDouble()) {
      error = v.isUndefined() ? QStringLiteral("%1 has no %2").arg(where, f.name)
                              : QStringLiteral("%1: %2 is not a number").arg(where, f.name);
      return std::nullopt;
    }
    // With scale 10, 12.3 becomes 123 and is accepted, the tolerance absorbing the binary rounding
    // of the product. 12.34 becomes 123.4, which is 0.4 from a whole step, and is refused rather
    // than rounded. The range is tested in unit steps before the conversion to int, so a huge
    // number never reaches that conversion.
    const double scaled = v.toDouble() * f.scale;
    const double rounded = std::round(scaled);
    if (!std::isfinite(scaled) || std::abs(scaled - rounded) > 1e-6 || rounded < f.min || rounded > f.max) {
      error = QStringLiteral("%1: %2 %3 is not a value from %4").arg(where, f.name).arg(v.toDouble()).arg(rangeText(f));
      return std::nullopt;
    }
    out.push_back(int(rounded));
  }
  // Every field was found above, so a differing size points to extra names in the object. With
  // several unknown names, the message keeps the last one met.
  if (o.size() != qsizetype(fields.size())) {
    for (auto it = o.begin(); it != o.end(); ++it) {
      const bool known = std::any_of(fields.begin(), fields.end(), [&](const Field& f) { return f.name == it.key(); });
      if (!known) error = QStringLiteral("%1 has an unknown value %2").arg(where, it.key());
    }
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<Values>> parseList(const ListRegister& list, const QJsonValue& value, QString& error) {
  if (!value.isArray()) {
    error = QStringLiteral("%1 is not a list of entries").arg(list.label);
    return std::nullopt;
  }
  const QJsonArray a = value.toArray();
  // Checked before any entry is parsed, so an oversized list costs no further work.
  if (a.size() > list.maxItems) {
    error = QStringLiteral("%1 has %2 entries; the unit holds %3 at most").arg(list.label).arg(a.size()).arg(list.maxItems);
    return std::nullopt;
  }
  std::vector<Values> items;
  for (qsizetype i = 0; i < a.size(); ++i) {
    // Entries are numbered from 0 in messages.
    const QString where = QStringLiteral("%1, entry %2").arg(list.label).arg(i);
    auto v = parseFields(list.fields, a[i], where, error);
    if (!v) return std::nullopt;
    items.push_back(std::move(*v));
  }
  // An empty array yields an empty list, a real value meaning no entries; a list that was not read
  // is nullopt in the snapshot instead.
  return items;
}

bool knownKey(const RegisterTable& table, const QString& key) {
  for (const Register& r : table.registers)
    if (r.key == key) return true;
  for (const ListRegister& l : table.lists)
    if (l.key == key) return true;
  return false;
}

}  // namespace

QString revisionText(const RegisterTable& table, const Snapshot& snapshot) {
  if (table.firmware >= snapshot.registers.size() || !snapshot.registers[table.firmware]) return {};
  const Values& v = *snapshot.registers[table.firmware];
  // Five values are needed, in the order the indexes below take them: 2, 15, 14, 3, 23 gives
  // "2.15, built 2023-03-14".
  if (v.size() < 5) return {};
  return QStringLiteral("%1.%2, built %3-%4-%5")
      .arg(v[0])
      .arg(v[1])
      .arg(2000 + v[4])
      .arg(v[3], 2, 10, QLatin1Char('0'))
      .arg(v[2], 2, 10, QLatin1Char('0'));
}

QByteArray unitFileJson(const RegisterTable& table, const Snapshot& snapshot, const QDateTime& saved) {
  QJsonObject registers;
  QJsonArray unread;
  for (std::size_t i = 0; i < table.registers.size(); ++i) {
    const Register& r = table.registers[i];
    // The snapshot must have as many entries as the table, as readSnapshot and readUnitFile leave
    // it, because it is indexed by table position.
    if (snapshot.registers[i])
      registers.insert(r.key, fieldsObject(r.fields, *snapshot.registers[i]));
    else
      unread.append(QJsonObject{{QStringLiteral("key"), r.key}, {QStringLiteral("label"), r.label}});
  }
  for (std::size_t i = 0; i < table.lists.size(); ++i) {
    const ListRegister& l = table.lists[i];
    if (!snapshot.lists[i]) {
      unread.append(QJsonObject{{QStringLiteral("key"), l.key}, {QStringLiteral("label"), l.label}});
      continue;
    }
    QJsonArray items;
    for (const Values& v : *snapshot.lists[i]) items.append(fieldsObject(l.fields, v));
    registers.insert(l.key, items);
  }
  QJsonObject root{{kKind, QLatin1String(kUnitFileKind)},
                   {kFormat, kUnitFileFormat},
                   {kSaved, saved.toUTC().toString(Qt::ISODate)},
                   {kFirmware, revisionText(table, snapshot)},
                   {kRegisters, registers},
                   {kUnread, unread}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<UnitFile> readUnitFile(const RegisterTable& table, const QByteArray& json, QString& error) {
  QJsonParseError parse{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
  if (doc.isNull()) {
    error = QStringLiteral("It is not a JSON file: %1 at byte %2.").arg(parse.errorString()).arg(parse.offset);
    return std::nullopt;
  }
  const QJsonObject root = doc.object();
  // object() gives an empty object when the document is an array, and isObject() rules that case
  // out explicitly.
  if (!doc.isObject() || root.value(kKind).toString() != QLatin1String(kUnitFileKind)) {
    error = QStringLiteral("It is not a saved unit configuration.");
    return std::nullopt;
  }
  // A missing or non-numeric format becomes -1, which matches no format and is refused.
  if (root.value(kFormat).toInt(-1) != kUnitFileFormat) {
    error = QStringLiteral("It is a unit configuration of another format (%1); this station reads format %2.")
                .arg(root.value(kFormat).toVariant().toString())
                .arg(kUnitFileFormat);
    return std::nullopt;
  }
  const QJsonObject registers = root.value(kRegisters).toObject();
  // Looks for strangers first, because the loops below walk the table and would pass over an
  // unknown key without a word.
  for (auto it = registers.begin(); it != registers.end(); ++it)
    if (!knownKey(table, it.key())) {
      error = QStringLiteral("It names a register this station does not know: %1.").arg(it.key());
      return std::nullopt;
    }
  UnitFile file;
  // An unreadable date leaves saved invalid but does not refuse the file.
  file.saved = QDateTime::fromString(root.value(kSaved).toString(), Qt::ISODate);
  for (const Register& r : table.registers) {
    std::optional<Values> v;
    if (registers.contains(r.key)) {
      v = parseFields(r.fields, registers.value(r.key), r.label, error);
      if (!v) return std::nullopt;
    }
    // Pushes an entry even when the key is absent, so that positions in the snapshot keep matching
    // positions in the table.
    file.snapshot.registers.push_back(std::move(v));
  }
  for (const ListRegister& l : table.lists) {
    std::optional<std::vector<Values>> v;
    if (registers.contains(l.key)) {
      v = parseList(l, registers.value(l.key), error);
      if (!v) return std::nullopt;
    }
    file.snapshot.lists.push_back(std::move(v));
  }
  return file;
}

}  // namespace vt
