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

#include "LinkEngine.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>

namespace vt {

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

class FrameLog : public QObject {
  Q_OBJECT
 public:
  explicit FrameLog(QObject* parent = nullptr);
  ~FrameLog() override;

  // Logs the frames of this link from now on.
  void attach(LinkEngine& link);

  // Appends to the file, creating it when missing. False (with errorText()) when it cannot be opened.
  bool open(const QString& path);
  void close();
  bool isOpen() const { return file_.isOpen(); }
  QString path() const { return file_.fileName(); }
  QString errorText() const { return error_; }

  void write(const LoggedFrame& frame);
  // A line that is no frame: the time, "--" and text (a remote command, say),
  // which a replay of the log passes over.
  void note(const QString& text);

 signals:
  // Logging stopped because the file could not be written; the reason is errorText().
  void failed();
  void openChanged();

 private:
  void writeLine(const QString& text);
  QFile file_;
  QString error_;
};

}  // namespace vt
