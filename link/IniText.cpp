/*
 * Holds a text as a list of lines, each with its own ending, and looks keys up by scanning that
 * list anew each time. value() and setValue() both split the full key, locate it with find() and
 * read what follows the first '='. setValue() then rewrites that line or adds one through
 * insert(). decode() must undo what encode() writes, or a stored value would not read back the
 * same.
 */
#include "IniText.h"

namespace vt {

namespace {

void splitKey(const QString& full, QString& section, QString& key) {
  // Only the first slash divides: "A/B/C" is key "B/C" in section "A".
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
  // A line without '=' or with nothing before it has no key, and neither does a comment that
  // happens to hold '='.
  if (eq <= 0 || isComment(t)) return std::nullopt;
  return t.left(eq).trimmed();
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

std::optional<QString> decode(const QString& raw) {
  const QString v = raw.trimmed();
  // The size check keeps a lone quote from serving as both the opening and the closing one.
  if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
    QString out;
    for (qsizetype i = 1; i < v.size() - 1; ++i) {
      // A backslash gives way to the character after it, whichever that is. One right before the
      // closing quote has nothing to escape and stays.
      if (v[i] == QLatin1Char('\\') && i + 1 < v.size() - 1) ++i;
      out += v[i];
    }
    return out;
  }
  if (v.startsWith(QLatin1Char('@'))) return std::nullopt;
  return v;
}

// Quotes are added where decode() would otherwise trim the value, strip its quotes or refuse it:
// @x is written "@x" and reads back as @x. An empty value needs none.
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
  qsizetype from = 0;
  while (from < text.size()) {
    qsizetype at = from;
    while (at < text.size() && text[at] != QLatin1Char('\n') && text[at] != QLatin1Char('\r')) ++at;
    qsizetype endSize = 0;
    if (at < text.size()) {
      // CR and LF together are one ending; taken apart they would add an empty line. "a\r\nb"
      // gives "a" with CRLF and "b" with no ending.
      const bool crlf = text[at] == QLatin1Char('\r') && at + 1 < text.size() && text[at + 1] == QLatin1Char('\n');
      endSize = crlf ? 2 : 1;
    }
    lines_.push_back({text.mid(from, at - from), text.mid(at, endSize)});
    from = at + endSize;
  }
  if (!lines_.isEmpty() && !lines_.front().end.isEmpty()) newLine_ = lines_.front().end;
}

void IniText::endLastLine() {
  // Without this, a line added after an unended last line would run on from it.
  if (!lines_.isEmpty() && lines_.back().end.isEmpty()) lines_.back().end = newLine_;
}

void IniText::insert(qsizetype at, const QString& body) {
  if (at == lines_.size()) endLastLine();
  lines_.insert(at, {body, newLine_});
}

IniText::Place IniText::find(const QString& section, const QString& key) const {
  Place p;
  bool inSection = same(section, QStringLiteral("General"));  // keys before any section header
  // General exists even without a header, so its first key can go to the very top, before any
  // other section.
  if (inSection) p.sectionEnd = 0;
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    const QString& body = lines_[i].body;
    if (const auto s = sectionOf(body)) {
      inSection = same(*s, section);
      if (inSection) p.sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    // Blank lines do not move the end, so a new key goes above the gap before the next section. In
    // "[A]", "x=1", "", "[B]" the end of A is 2.
    if (!body.trimmed().isEmpty()) p.sectionEnd = i + 1;
    const auto k = keyOf(body);
    // The search goes on after a match, so the last of several equal keys counts, also across
    // repeated sections.
    if (k && same(*k, key)) p.line = i;
  }
  return p;
}

std::optional<QString> IniText::value(const QString& full) const {
  QString section, key;
  splitKey(full, section, key);
  const Place p = find(section, key);
  if (p.line < 0) return std::nullopt;
  const QString& body = lines_[p.line].body;
  return decode(body.mid(body.indexOf(QLatin1Char('=')) + 1));
}

bool IniText::setValue(const QString& full, const QString& value) {
  QString section, key;
  splitKey(full, section, key);
  const Place p = find(section, key);
  if (p.line >= 0) {
    QString& body = lines_[p.line].body;
    // Decoded values are compared, so a difference in quoting alone changes nothing. A serialised
    // value decodes to nothing and is therefore always replaced.
    if (decode(body.mid(body.indexOf(QLatin1Char('=')) + 1)) == value) return false;
    // The key keeps its spelling, spacing, place and line end; only its value changes.
    qsizetype start = body.indexOf(QLatin1Char('=')) + 1;
    while (start < body.size() && body[start].isSpace()) ++start;
    // "Key = old" keeps everything up to the value and becomes "Key = new".
    body = body.left(start) + encode(value);
    return true;
  }
  const QString entry = key + QLatin1Char('=') + encode(value);
  if (p.sectionEnd >= 0) {
    insert(p.sectionEnd, entry);
    return true;
  }
  // A new section at the very end, after everything the text holds (lines of
  // white space included), set off by a blank line unless one is there.
  if (!lines_.isEmpty() && !lines_.back().body.trimmed().isEmpty()) insert(lines_.size(), QString());
  insert(lines_.size(), QStringLiteral("[%1]").arg(section));
  insert(lines_.size(), entry);
  return true;
}

QString IniText::text() const {
  QString out;
  for (const Line& l : lines_) out += l.body + l.end;
  return out;
}

}  // namespace vt
