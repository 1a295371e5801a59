/*
 * Writes link frames to an append-only text log, one line each, and parses such lines back. Frames
 * from the link pass through write, where summed may hold back bad ones during a flood, and then
 * writeLine, which stamps them, starts a new file when the size bound is reached and writes to the
 * system. While summing_ is set, the one-second timer calls endSecond to write the totals. Any
 * failure ends in fail, which closes the file, so writeLine's callers must expect the log to be
 * closed afterwards.
 */
#include "FrameLog.h"

#include "FileAccess.h"

#include <QFileInfo>
#include <QLatin1StringView>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace vt {

namespace {

// Writer and parser share this format. timeNow builds the same layout by hand, so a change here
// has to be made there too, or isTime will refuse the lines written.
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

// Lower case is refused, because the log is written in upper case only.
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

bool allDigits(QStringView t) {
  // QChar::isDigit also accepts digits of other scripts; the bound of 128 leaves just 0 to 9.
  return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

bool isTime(QStringView t) { return QDateTime::fromString(t.toString(), kTimeFormat).isValid(); }

// Takes off a CR LF pair as well as a lone LF, but no spaces: a trailing space leaves an empty
// token, which the parsers refuse.
QStringView unended(QStringView line) {
  while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
  return line;
}

}  // namespace

QString formatSummaryLine(const QDateTime& when, qint64 frames, qint64 bytes) {
  return QStringLiteral("%1 RX %2 frames with a bad LRC, %3 bytes")
      .arg(when.toString(kTimeFormat))
      .arg(frames)
      .arg(bytes);
}

// The line splits into exactly ten tokens, with the comma still attached to "LRC,". The wording
// must stay the same as in formatSummaryLine and summaryBody.
bool isSummaryLine(QStringView line) {
  const QList<QStringView> t = unended(line).split(QLatin1Char(' '));
  return t.size() == 10 && isTime(t[0]) && t[1] == QLatin1StringView("RX") && allDigits(t[2]) &&
         t[3] == QLatin1StringView("frames") && t[4] == QLatin1StringView("with") && t[5] == QLatin1StringView("a") &&
         t[6] == QLatin1StringView("bad") && t[7] == QLatin1StringView("LRC,") && allDigits(t[8]) &&
         t[9] == QLatin1StringView("bytes");
}

// What follows the time: " TX 02 00 31 ... 03", with " LRC held" for a received frame.
QByteArray lineBody(const LoggedFrame& frame) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  QByteArray out;
  out.reserve(3 + 3 * frame.bytes.size() + 12);
  out += frame.tx ? " TX" : " RX";
  for (char b : frame.bytes) {
    const auto u = static_cast<unsigned char>(b);
    out += ' ';
    out += kHex[u >> 4];
    out += kHex[u & 0x0F];
  }
  if (!frame.tx) {
    out += " LRC ";
    out += checkWord(frame.check).latin1();
  }
  return out;
}

// Starts with a space because writeLine puts the time directly before it.
QByteArray summaryBody(qint64 frames, qint64 bytes) {
  return " RX " + QByteArray::number(frames) + " frames with a bad LRC, " + QByteArray::number(bytes) + " bytes";
}

QString formatLogLine(const QDateTime& when, const LoggedFrame& frame) {
  return when.toString(kTimeFormat) + QString::fromLatin1(lineBody(frame));
}

bool isNoteLine(QStringView line) {
  const QList<QStringView> tokens = line.trimmed().split(QLatin1Char(' '));
  return tokens.size() >= 2 && tokens[1] == QLatin1StringView("--") && isTime(tokens[0]);
}

std::optional<LoggedFrame> parseLogLine(QStringView line) {
  // Empty parts are kept, so a doubled space gives an empty token and the line is refused.
  const QList<QStringView> tokens = unended(line).split(QLatin1Char(' '));
  if (tokens.size() < 3) return std::nullopt;
  if (!isTime(tokens[0])) return std::nullopt;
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
    // This also turns away summary lines, whose last but one token is a number.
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
  // Reached by "RX LRC held" with no bytes between: end drops from 4 to 2 and the loop takes
  // nothing.
  if (f.bytes.isEmpty()) return std::nullopt;
  return f;
}

FrameLog::FrameLog(Clock& clock, QObject* parent) : QObject(parent), clock_(clock), second_(clock.createTimer()) {
  second_->setSingleShot(false);
  second_->setInterval(1000);
  second_->onTimeout = [this] { endSecond(); };
}

FrameLog::~FrameLog() { close(); }

void FrameLog::attach(LinkEngine& link) {
  connect(&link, &LinkEngine::frameEvent, this, [this](const FrameEvent& e) {
    if (isOpen()) write({e.tx, e.wire, lrcCheckOf(e.outcome)});
  });
}

bool FrameLog::open(const QString& path) {
  // Comes before path_ changes, so that a pending summary goes to the old file and an error in
  // writing it names the old path.
  close();
  path_ = path;
  if (const QString why = openForAppend(file_, path); !why.isEmpty()) {
    error_ = QStringLiteral("The frame log could not be opened: %1.").arg(why);
    emit openChanged();
    return false;
  }
  // The log is appended to, so what the file already holds counts towards the size bound.
  size_ = file_.size();
  countFromUs_ = clock_.nowUs();
  badFrames_ = 0;
  error_.clear();
  emit openChanged();
  return true;
}

void FrameLog::close() {
  if (!file_.isOpen()) return;
  // The running second has not reached endSecond yet, and its counts would be lost without this
  // line.
  if (summing_ && badFrames_ > 0) writeLine(summaryBody(badFrames_, badBytes_));
  if (!file_.isOpen()) return;  // that last line failed, and said so
  summing_ = false;
  second_->stop();
  file_.close();
  emit openChanged();
}

void FrameLog::write(const LoggedFrame& frame) {
  if (!file_.isOpen() || summed(frame)) return;
  writeLine(lineBody(frame));
}

void FrameLog::note(const QString& text) {
  if (!file_.isOpen()) return;
  QString oneLine = text;
  // A line break inside a note would start a line without a time, which isNoteLine could not
  // recognise.
  oneLine.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  writeLine(" -- " + oneLine.toLatin1());
}

// True when a bad frame goes into the second's summary instead of a line of its own.
bool FrameLog::summed(const LoggedFrame& frame) {
  // Received frames with no LRC to check, such as noise, count here as well as those that failed.
  if (frame.tx || frame.check == LrcCheck::Held) return false;
  if (!summing_) {
    const qint64 now = clock_.nowUs();
    // The count covers a window of one second, which begins anew with the first bad frame after it
    // has run out.
    if (now - countFromUs_ >= 1'000'000) {
      countFromUs_ = now;
      badFrames_ = 0;
    }
    // Up to the limit each bad frame gets its own line. The one that exceeds it starts the summing
    // and, with the counters cleared, is counted below as the first of the summary.
    if (++badFrames_ <= kBadFramesPerSecond) return false;
    summing_ = true;
    badFrames_ = 0;
    badBytes_ = 0;
    second_->start();
  }
  ++badFrames_;
  badBytes_ += frame.bytes.size();
  return true;
}

// A second of summing up is over: its line, and one by one again once the flood has eased.
void FrameLog::endSecond() {
  const qint64 frames = badFrames_;
  if (frames > 0) writeLine(summaryBody(frames, badBytes_));
  badFrames_ = 0;
  badBytes_ = 0;
  // A second still over the limit keeps the timer going. A quiet one writes no line and ends the
  // summing.
  if (frames > kBadFramesPerSecond) return;
  summing_ = false;
  second_->stop();
  countFromUs_ = clock_.nowUs();
}

// The local time with milliseconds; the date and time of day are made once a second.
QByteArray FrameLog::timeNow() {
  const qint64 ms = QDateTime::currentMSecsSinceEpoch();
  const qint64 second = ms / 1000;
  if (second != stampSecond_) {
    stampSecond_ = second;
    stampPrefix_ =
        QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.")).toLatin1();
  }
  const int milli = int(ms % 1000);
  // Pads to three digits by hand: 45 ms gives 0, 4 and 5.
  return stampPrefix_ + char('0' + milli / 100) + char('0' + milli / 10 % 10) + char('0' + milli % 10);
}

void FrameLog::writeLine(const QByteArray& body) {
  if (!file_.isOpen()) return;
  const QByteArray bytes = timeNow() + body + '\n';
  // An empty file takes even a line longer than maxBytes_, since a new file would give it no more
  // room.
  if (size_ > 0 && size_ + bytes.size() > maxBytes_ && !startNewFile()) return;
  // Straight to the system, each line as it is made, so that a crash loses nothing.
  qsizetype done = 0;
  while (done < bytes.size()) {
    // The system may take only part of the line, so the loop goes on from done until the rest is
    // written.
    const ssize_t n = ::write(file_.handle(), bytes.constData() + done, std::size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing sets no errno, so it is reported as a full disk instead of being
    // retried for ever.
    if (n <= 0) {
      fail(QStringLiteral("The frame log %1 could not be written: %2.")
               .arg(path_, QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC))));
      return;
    }
    done += n;
  }
  size_ += bytes.size();
}

// The full file is kept as NAME.1, where a link leads (the link stays), and NAME begins anew.
bool FrameLog::startNewFile() {
  const QString canonical = QFileInfo(path_).canonicalFilePath();
  // The canonical path is empty when the file no longer exists; the name as given then has to
  // serve.
  const QString real = canonical.isEmpty() ? path_ : canonical;
  const QString kept = real + QStringLiteral(".1");
  file_.close();
  const QFileInfo keptInfo(kept);
  // rename would replace a named pipe or a device of that name, so anything but a regular file
  // stops the log instead.
  if (keptInfo.exists() && !keptInfo.isFile()) {
    fail(QStringLiteral("The frame log %1 is full and %2 is in the way of keeping it: it is not a regular file.")
             .arg(path_, kept));
    return false;
  }
  // An earlier NAME.1 is replaced, so only one full file is kept at a time.
  if (std::rename(QFile::encodeName(real).constData(), QFile::encodeName(kept).constData()) != 0) {
    fail(QStringLiteral("The frame log %1 is full and could not be kept as %2: %3.")
             .arg(path_, kept, QString::fromLocal8Bit(std::strerror(errno))));
    return false;
  }
  if (const QString why = openForAppend(file_, real); !why.isEmpty()) {
    fail(QStringLiteral("The frame log could not begin a new file: %1.").arg(why));
    return false;
  }
  size_ = 0;
  return true;
}

// A full disk, a file gone: logging stops, once, with a reason.
void FrameLog::fail(const QString& why) {
  // The reason is stored and the file closed before the signals go out, so that a listener finds
  // the log already in its final state.
  error_ = why;
  summing_ = false;
  second_->stop();
  file_.close();
  emit openChanged();
  emit failed();
}

}  // namespace vt
