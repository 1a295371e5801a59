#include "FrameLog.h"

#include <QLatin1StringView>

namespace vt {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

QLatin1StringView checkWord(LrcCheck c) {
  switch (c) {
    case LrcCheck::Held:
      return QLatin1StringView("held");
    case LrcCheck::Failed:
      return QLatin1StringView("failed");
    case LrcCheck::None:
      break;
  }
  return QLatin1StringView("none");
}

std::optional<LrcCheck> checkFrom(QStringView w) {
  if (w == QLatin1StringView("held")) return LrcCheck::Held;
  if (w == QLatin1StringView("failed")) return LrcCheck::Failed;
  if (w == QLatin1StringView("none")) return LrcCheck::None;
  return std::nullopt;
}

int hexDigit(QChar c) {
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
  if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
  return -1;
}

// Two upper-case hex digits, as the log writes them.
std::optional<char> byteFrom(QStringView t) {
  if (t.size() != 2) return std::nullopt;
  const int hi = hexDigit(t[0]), lo = hexDigit(t[1]);
  if (hi < 0 || lo < 0) return std::nullopt;
  return char(hi * 16 + lo);
}

}  // namespace

QString formatLogLine(const QDateTime& when, const LoggedFrame& frame) {
  QString line = when.toString(kTimeFormat);
  line += frame.tx ? QStringLiteral(" TX") : QStringLiteral(" RX");
  for (char b : frame.bytes) {
    line += QLatin1Char(' ');
    line += QString::fromLatin1(QByteArray(1, b).toHex().toUpper());
  }
  if (!frame.tx) {
    line += QStringLiteral(" LRC ");
    line += checkWord(frame.check);
  }
  return line;
}

bool isNoteLine(QStringView line) {
  const QList<QStringView> tokens = line.trimmed().split(QLatin1Char(' '));
  return tokens.size() >= 2 && tokens[1] == QLatin1StringView("--") &&
         QDateTime::fromString(tokens[0].toString(), kTimeFormat).isValid();
}

std::optional<LoggedFrame> parseLogLine(QStringView line) {
  while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
  const QList<QStringView> tokens = line.split(QLatin1Char(' '));
  if (tokens.size() < 3) return std::nullopt;
  if (!QDateTime::fromString(tokens[0].toString(), kTimeFormat).isValid()) return std::nullopt;
  LoggedFrame f;
  if (tokens[1] == QLatin1StringView("TX"))
    f.tx = true;
  else if (tokens[1] == QLatin1StringView("RX"))
    f.tx = false;
  else
    return std::nullopt;
  // A received frame ends with "LRC" and its check; a sent one with its last byte.
  qsizetype end = tokens.size();
  if (!f.tx) {
    if (end < 4 || tokens[end - 2] != QLatin1StringView("LRC")) return std::nullopt;
    const auto check = checkFrom(tokens[end - 1]);
    if (!check) return std::nullopt;
    f.check = *check;
    end -= 2;
  }
  for (qsizetype i = 2; i < end; ++i) {
    const auto b = byteFrom(tokens[i]);
    if (!b) return std::nullopt;
    f.bytes.append(*b);
  }
  if (f.bytes.isEmpty()) return std::nullopt;
  return f;
}

FrameLog::FrameLog(QObject* parent) : QObject(parent) {}

FrameLog::~FrameLog() { close(); }

void FrameLog::attach(LinkEngine& link) {
  connect(&link, &LinkEngine::wireFrame, this, [this](bool tx, const QByteArray& bytes, LrcCheck check) {
    if (isOpen()) write({tx, bytes, check});
  });
}

bool FrameLog::open(const QString& path) {
  close();
  file_.setFileName(path);
  // Unbuffered: each line reaches the system as it is written.
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered)) {
    error_ = QStringLiteral("The frame log %1 could not be opened: %2").arg(path, file_.errorString());
    emit openChanged();
    return false;
  }
  error_.clear();
  emit openChanged();
  return true;
}

void FrameLog::close() {
  if (!file_.isOpen()) return;
  file_.close();
  emit openChanged();
}

void FrameLog::write(const LoggedFrame& frame) {
  if (file_.isOpen()) writeLine(formatLogLine(QDateTime::currentDateTime(), frame));
}

void FrameLog::note(const QString& text) {
  if (!file_.isOpen()) return;
  QString oneLine = text;
  oneLine.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  writeLine(QDateTime::currentDateTime().toString(kTimeFormat) + QStringLiteral(" -- ") + oneLine);
}

void FrameLog::writeLine(const QString& text) {
  const QByteArray line = (text + QLatin1Char('\n')).toUtf8();
  if (file_.write(line) == line.size() && file_.flush()) return;
  // A full disk or a file gone: logging stops, once, with a reason.
  error_ = QStringLiteral("The frame log %1 could not be written: %2").arg(file_.fileName(), file_.errorString());
  file_.close();
  emit openChanged();
  emit failed();
}

}  // namespace vt
