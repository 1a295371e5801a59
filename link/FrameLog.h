#pragma once
// The frame log: every frame sent and received, one line each, written and
// flushed as it happens so that a crash loses nothing. A line is
//
//   2026-12-21T13:50:01.123 TX 02 01 31 00 00 00 00 00 00 00 30 03
//   2026-12-21T13:50:01.151 RX 06 01 31 ... 03 LRC held
//   2026-12-21T13:50:01.180 -- remote 127.0.0.1: preset 3
//
// the local time with milliseconds, TX or RX, the bytes as they crossed the
// wire in hex, and for what was received whether its LRC held ("held",
// "failed", or "none" for noise or a frame cut short). The same lines read
// back (parseLogLine) let the simulated unit replay a log.
//
// The log is bounded. A file that reaches kMaxFrameLogBytes is kept as
// NAME.1 (replacing the one before) and a new NAME begins. A unit that floods
// the line with bad frames would cost more to log than to receive, so beyond
// kBadFramesPerSecond received frames whose LRC did not hold, the rest of each
// second is summed up in one line
//
//   2026-12-21T13:50:02.123 RX 112000 frames with a bad LRC, 336000 bytes
//
// which a replay reads as silence (isSummaryLine).

#include "Clock.h"
#include "LinkEngine.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace vt {

inline constexpr qint64 kMaxFrameLogBytes = 64 * 1024 * 1024;
inline constexpr int kBadFramesPerSecond = 1000;

struct LoggedFrame {
  bool tx = true;
  QByteArray bytes;
  LrcCheck check = LrcCheck::None;
  bool operator==(const LoggedFrame&) const = default;
};

QString formatLogLine(const QDateTime& when, const LoggedFrame& frame);
// A line FrameLog::note wrote: a time, then "--".
bool isNoteLine(QStringView line);
// One line of a log (a line break at its end is allowed); nullopt when it is not one.
std::optional<LoggedFrame> parseLogLine(QStringView line);
// The line that sums up bad frames not logged one by one, and how it is known again.
QString formatSummaryLine(const QDateTime& when, qint64 frames, qint64 bytes);
bool isSummaryLine(QStringView line);

class FrameLog : public QObject {
  Q_OBJECT
 public:
  // clock: the seconds over which bad frames are counted.
  explicit FrameLog(Clock& clock, QObject* parent = nullptr);
  ~FrameLog() override;

  // Logs the frames of this link from now on.
  void attach(LinkEngine& link);

  // Appends to the file, creating it when missing; only a regular file (or a
  // link to one) is written. False (with errorText()) when it cannot be opened.
  bool open(const QString& path);
  void close();
  bool isOpen() const { return file_.isOpen(); }
  QString path() const { return path_; }
  QString errorText() const { return error_; }

  void write(const LoggedFrame& frame);
  // A line that is no frame: the time, "--" and text (a remote command, say),
  // which a replay of the log passes over.
  void note(const QString& text);

  // The size at which a new file begins (kMaxFrameLogBytes; smaller in tests).
  void setMaxBytes(qint64 bytes) { maxBytes_ = bytes; }

 signals:
  // Logging stopped because the file could not be written; the reason is errorText().
  void failed();
  void openChanged();

 private:
  bool summed(const LoggedFrame& frame);
  void endSecond();
  QByteArray timeNow();
  void writeLine(const QByteArray& body);  // after the time
  bool startNewFile();
  void fail(const QString& why);

  Clock& clock_;
  std::unique_ptr<Timer> second_;  // runs while bad frames are summed up
  QFile file_;
  QString path_;
  QString error_;
  qint64 maxBytes_ = kMaxFrameLogBytes;
  qint64 size_ = 0;
  qint64 stampSecond_ = -1;
  QByteArray stampPrefix_;
  // Bad frames in the second that began at countFromUs_ (one by one), or in
  // the current second of summing up.
  qint64 countFromUs_ = 0;
  qint64 badFrames_ = 0;
  qint64 badBytes_ = 0;
  bool summing_ = false;
};

}  // namespace vt
