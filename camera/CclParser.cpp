#include "CclParser.h"

#include <QStringDecoder>

namespace vt {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// One line into its fields, appended to out. A blank line adds nothing.
void splitLine(QStringView line, QStringList& out) {
  if (line.trimmed().isEmpty()) return;
  qsizetype i = 0;
  const qsizetype n = line.size();
  while (true) {
    while (i < n && isBlank(line[i])) ++i;
    QString value;
    if (i < n && line[i] == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        if (line[i] == QLatin1Char('"')) {
          if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
            value += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += line[i++];
      }
      // Whatever stands between the closing quote and the next comma is not part of the value.
      while (i < n && line[i] != QLatin1Char(',')) ++i;
    } else {
      const qsizetype start = i;
      while (i < n && line[i] != QLatin1Char(',')) ++i;
      value = line.mid(start, i - start).trimmed().toString();
    }
    out << value;
    if (i >= n) return;
    ++i;  // the comma: another field follows, an empty one at the end of the line
  }
}

}  // namespace

QStringList splitCclFields(const QString& text) {
  QStringList fields;
  qsizetype start = 0;
  const QStringView all(text);
  while (start <= all.size()) {
    qsizetype end = all.indexOf(QLatin1Char('\n'), start);
    if (end < 0) end = all.size();
    QStringView line = all.mid(start, end - start);
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    splitLine(line, fields);
    start = end + 1;
  }
  return fields;
}

QString decodeCclText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

CclList parseCcl(const QByteArray& bytes) {
  const QStringList fields = splitCclFields(decodeCclText(bytes));
  CclList list;
  if (fields.isEmpty()) return list;
  list.empty = false;
  list.title = fields.front();
  const qsizetype records = (fields.size() - 1) / 3;
  list.recordsInFile = int(records);
  list.incomplete = (fields.size() - 1) % 3 != 0;
  for (qsizetype k = 0; k < records && k < kMaxCclCommands; ++k) {
    const qsizetype at = 1 + 3 * k;
    list.commands.push_back(CclCommand{fields[at], fields[at + 1], fields[at + 2]});
  }
  return list;
}

}  // namespace vt
