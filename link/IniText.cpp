#include "IniText.h"

namespace vt {

namespace {

void splitKey(const QString& full, QString& section, QString& key) {
  const qsizetype slash = full.indexOf(QLatin1Char('/'));
  section = slash < 0 ? QStringLiteral("General") : full.left(slash);
  key = slash < 0 ? full : full.mid(slash + 1);
}

// The name of a "[Section]" line, or nothing.
std::optional<QString> sectionOf(const QString& line) {
  const QString t = line.trimmed();
  if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) return std::nullopt;
  return t.mid(1, t.size() - 2).trimmed();
}

bool isComment(const QString& trimmed) {
  return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The key of a "key=value" line, or nothing.
std::optional<QString> keyOf(const QString& line) {
  const QString t = line.trimmed();
  const qsizetype eq = t.indexOf(QLatin1Char('='));
  if (eq <= 0 || isComment(t)) return std::nullopt;
  return t.left(eq).trimmed();
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

std::optional<QString> decode(const QString& raw) {
  const QString v = raw.trimmed();
  if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
    QString out;
    for (qsizetype i = 1; i < v.size() - 1; ++i) {
      if (v[i] == QLatin1Char('\\') && i + 1 < v.size() - 1) ++i;
      out += v[i];
    }
    return out;
  }
  if (v.startsWith(QLatin1Char('@'))) return std::nullopt;
  return v;
}

QString encode(const QString& value) {
  const bool plain = !value.isEmpty() && value.trimmed() == value && !value.startsWith(QLatin1Char('"')) &&
                     !value.startsWith(QLatin1Char('@')) && !value.startsWith(QLatin1Char(';')) &&
                     !value.startsWith(QLatin1Char('#'));
  if (plain || value.isEmpty()) return value;
  QString out = QStringLiteral("\"");
  for (QChar c : value) {
    if (c == QLatin1Char('"') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
    out += c;
  }
  return out + QLatin1Char('"');
}

}  // namespace

IniText::IniText(const QString& text) {
  // Lines end at LF; a CR before it stays with its line (trimmed away when the
  // line is read), so a file with mixed or CR-only line ends keeps every byte
  // and a key added to it is found again. New lines take the first line's end.
  lines_ = text.split(QLatin1Char('\n'));
  crlf_ = lines_.size() > 1 && lines_.front().endsWith(QLatin1Char('\r'));
  // A final line ending leaves an empty last element, which text() puts back.
}

QString IniText::ended(const QString& line) const { return crlf_ ? line + QLatin1Char('\r') : line; }

IniText::Place IniText::find(const QString& section, const QString& key) const {
  Place p;
  bool inSection = same(section, QStringLiteral("General"));  // keys before any section header
  if (inSection) p.sectionEnd = 0;
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    if (const auto s = sectionOf(lines_[i])) {
      inSection = same(*s, section);
      if (inSection) p.sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    if (!lines_[i].trimmed().isEmpty()) p.sectionEnd = i + 1;
    const auto k = keyOf(lines_[i]);
    if (k && same(*k, key)) p.line = i;
  }
  return p;
}

std::optional<QString> IniText::value(const QString& full) const {
  QString section, key;
  splitKey(full, section, key);
  const Place p = find(section, key);
  if (p.line < 0) return std::nullopt;
  const QString& line = lines_[p.line];
  return decode(line.mid(line.indexOf(QLatin1Char('=')) + 1));
}

bool IniText::setValue(const QString& full, const QString& value) {
  QString section, key;
  splitKey(full, section, key);
  const Place p = find(section, key);
  if (p.line >= 0) {
    const QString& line = lines_[p.line];
    if (decode(line.mid(line.indexOf(QLatin1Char('=')) + 1)) == value) return false;
    // The key keeps its spelling, spacing and place; only its value changes.
    qsizetype start = line.indexOf(QLatin1Char('=')) + 1;
    while (start < line.size() && line[start].isSpace()) ++start;
    const bool cr = line.endsWith(QLatin1Char('\r'));
    lines_[p.line] = line.left(start) + encode(value) + (cr ? QStringLiteral("\r") : QString());
    return true;
  }
  const QString entry = ended(key + QLatin1Char('=') + encode(value));
  if (p.sectionEnd >= 0) {
    lines_.insert(p.sectionEnd, entry);
    return true;
  }
  // A new section at the end, after a blank line when the text has any.
  while (!lines_.isEmpty() && lines_.back().trimmed().isEmpty()) lines_.removeLast();
  if (!lines_.isEmpty()) {
    // The last line gets its end back, and an unended last line gets one.
    if (!lines_.back().endsWith(QLatin1Char('\r')) && crlf_) lines_.back() += QLatin1Char('\r');
    lines_ << ended(QString());
  }
  lines_ << ended(QStringLiteral("[%1]").arg(section)) << entry << QString();
  return true;
}

QString IniText::text() const { return lines_.join(QLatin1Char('\n')); }

}  // namespace vt
