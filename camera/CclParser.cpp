#include "CclParser.h"

#include <QStringDecoder>

namespace vt {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isLineEnd(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// The lines of the text; CRLF, LF and a lone CR each end one.
QList<QStringView> splitLines(QStringView all) {
  QList<QStringView> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < all.size(); ++i) {
    if (!isLineEnd(all[i])) continue;
    lines << all.mid(start, i - start);
    if (all[i] == QLatin1Char('\r') && i + 1 < all.size() && all[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < all.size()) lines << all.mid(start);
  return lines;
}

// Where the fields of a line start when the line before ended inside a
// quoted field: a line whose first quote closes a field (blanks, then a
// comma or the line end follow it) holds the rest of that field, which is
// passed over up to and including the comma. Without such a quote the
// quote before was simply left open, and the line is read as it stands.
// Returns -1 when the rest of the field fills the whole line.
qsizetype afterContinuation(QStringView line) {
  const qsizetype quote = line.indexOf(QLatin1Char('"'));
  if (quote < 0) return 0;
  qsizetype i = quote + 1;
  while (i < line.size() && isBlank(line[i])) ++i;
  if (i == line.size()) return -1;
  return line[i] == QLatin1Char(',') ? i + 1 : 0;
}

// A quoted field from just after its opening quote: the value, and whether
// the line ended before the closing quote. i ends just past the closing quote.
CclField quotedField(QStringView line, qsizetype& i) {
  CclField f;
  const qsizetype n = line.size();
  while (i < n) {
    if (line[i] != QLatin1Char('"')) {
      f.value += line[i++];
      continue;
    }
    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
      f.value += QLatin1Char('"');
      i += 2;
      continue;
    }
    ++i;
    return f;
  }
  f.cut = true;
  return f;
}

// The fields of a line from position i on, appended to out.
void splitLine(QStringView line, qsizetype i, QList<CclField>& out) {
  const qsizetype n = line.size();
  while (true) {
    while (i < n && isBlank(line[i])) ++i;
    CclField f;
    if (i < n && line[i] == QLatin1Char('"')) {
      ++i;
      f = quotedField(line, i);
      // Whatever stands between the closing quote and the next comma is not part of the value.
      while (i < n && line[i] != QLatin1Char(',')) ++i;
    } else {
      const qsizetype start = i;
      while (i < n && line[i] != QLatin1Char(',')) ++i;
      f.value = line.mid(start, i - start).trimmed().toString();
    }
    out << f;
    if (i >= n) return;
    ++i;  // the comma: another field follows, an empty one at the end of the line
  }
}

}  // namespace

QList<CclField> splitCclFields(const QString& text) {
  QList<CclField> fields;
  bool continuing = false;  // the line before ended inside a quoted field
  for (QStringView line : splitLines(text)) {
    const bool follows = continuing;
    continuing = false;
    if (line.trimmed().isEmpty()) continue;  // a blank line adds nothing
    const qsizetype start = follows ? afterContinuation(line) : 0;
    if (start < 0) continue;
    const qsizetype before = fields.size();
    splitLine(line, start, fields);
    continuing = fields.size() > before && fields.back().cut;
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
  const QList<CclField> fields = splitCclFields(decodeCclText(bytes));
  CclList list;
  if (fields.isEmpty()) return list;
  list.empty = false;
  list.title = fields.front().value;
  const qsizetype records = (fields.size() - 1) / 3;
  list.recordsInFile = int(records);
  list.incomplete = (fields.size() - 1) % 3 != 0;
  for (qsizetype k = 0; k < records && k < kMaxCclCommands; ++k) {
    const CclField* f = &fields[1 + 3 * k];
    list.commands.push_back(CclCommand{f[0].value, f[1].value, f[2].value, f[0].cut || f[1].cut || f[2].cut});
  }
  return list;
}

}  // namespace vt
