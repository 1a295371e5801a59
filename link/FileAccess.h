#pragma once
// The one way the station opens the files it reads and writes: its settings,
// the camera control lists, the help texts, the simulated unit's state file,
// a replay log and the frame log. A disk can hold more than regular files: a
// name may stand for a named pipe (open waits for a writer for ever), a device
// (/dev/zero never ends), a folder, a link to nothing, a file too large to be
// what it claims, or one the operator may write but not read. Each of these is
// refused before it can block or fill memory, with a text that names the file
// and says why ("/home/op/VANTELOR.INI is a named pipe").

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vt {

struct FileRead {
  enum class Outcome {
    Read,     // bytes holds the whole file
    Missing,  // nothing of that name (a folder on the way missing too)
    Refused,  // something is there but cannot be read as a file; error says why
  };
  Outcome outcome = Outcome::Missing;
  QByteArray bytes;
  QString error;
  bool ok() const { return outcome == Outcome::Read; }
};

// Reads the regular file at path (links followed) when it holds at most
// maxBytes. Never waits: a pipe or device is refused without being opened.
FileRead readFileBounded(const QString& path, qint64 maxBytes);

// Replaces the whole content of the regular file at path (through a link, the
// file it points at), or creates it, by way of a temporary file renamed over
// it so that a failed write leaves the old content. Anything else of that name
// is left alone. Returns the error naming the file, empty on success.
QString writeFileWhole(const QString& path, const QByteArray& bytes);

// Opens the regular file at path for appending, creating it when missing; the
// same refusals as a write. Returns the error naming the file, empty when open.
QString openForAppend(QFile& file, const QString& path);

// "1 MiB", "4 KiB", "6 bytes": a size bound as the messages name it.
QString sizeText(qint64 bytes);

}  // namespace vt
