#include "FileAccess.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {

namespace {

// Where a chain of links ends. Links are followed one hop at a time so that a
// link to nothing still names what it points at.
struct LinkEnd {
  QString path;
  bool viaLink = false;
  bool loop = false;
};

LinkEnd linkEnd(const QString& path) {
  constexpr int kMaxHops = 40;  // as the system's own limit
  LinkEnd end{path};
  QFileInfo info(path);
  for (int hops = 0; info.isSymLink(); ++hops) {
    if (hops == kMaxHops) {
      end.loop = true;
      break;
    }
    end.path = info.symLinkTarget();
    end.viaLink = true;
    info = QFileInfo(end.path);
  }
  return end;
}

// "a named pipe": what a file of this mode is, for one that is not regular.
QString kindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
  if (S_ISCHR(mode)) return QStringLiteral("a character device");
  if (S_ISBLK(mode)) return QStringLiteral("a block device");
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  return QStringLiteral("not a regular file");
}

// "/x/VANTELOR.INI is a named pipe", or through a link
// "/x/VANTELOR.INI is a link to /dev/zero, which is a character device".
QString notAFile(const QString& path, const QString& kind) {
  const LinkEnd end = linkEnd(path);
  if (end.loop) return QStringLiteral("%1 is a link in a loop of links").arg(path);
  if (!end.viaLink) return QStringLiteral("%1 is %2").arg(path, kind);
  return QStringLiteral("%1 is a link to %2, which is %3").arg(path, end.path, kind);
}

QString systemError(int err) {
  QString text = QString::fromLocal8Bit(std::strerror(err));
  if (!text.isEmpty()) text[0] = text[0].toLower();
  return text;
}

QString cannot(const QString& path, const char* what, const QString& why) {
  return QStringLiteral("%1 cannot be %2: %3").arg(path, QLatin1String(what), why);
}

QString tooLarge(const QString& path, qint64 maxBytes) {
  return QStringLiteral("%1 is larger than %2").arg(path, sizeText(maxBytes));
}

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// Why nothing can be read or written at path, when stat found nothing there.
// Empty when the name is simply free (the file does not exist yet).
QString whyAbsent(const QString& path, int err, const char* what) {
  if (err == ENOENT || err == ENOTDIR) {
    const LinkEnd end = linkEnd(path);
    if (end.loop) return QStringLiteral("%1 is a link in a loop of links").arg(path);
    if (end.viaLink) return QStringLiteral("%1 is a link to %2, which does not exist").arg(path, end.path);
    return {};
  }
  if (err == ELOOP) return QStringLiteral("%1 is a link in a loop of links").arg(path);
  return cannot(path, what, systemError(err));
}

FileRead refused(QString error) {
  FileRead r;
  r.outcome = FileRead::Outcome::Refused;
  r.error = std::move(error);
  return r;
}

// Reads up to limit bytes of an open regular file.
bool readUpTo(int fd, qint64 limit, QByteArray& out, int& err) {
  out.clear();
  char chunk[65536];
  while (out.size() < limit) {
    const auto want = std::size_t(std::min<qint64>(qint64(sizeof chunk), limit - out.size()));
    const ssize_t got = ::read(fd, chunk, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      err = errno;
      return false;
    }
    if (got == 0) break;
    out.append(chunk, qsizetype(got));
  }
  return true;
}

// Opens path with flags and checks that what was opened is a regular file;
// -1 with error set otherwise. O_NONBLOCK: a pipe put in place after the
// check still cannot make open wait.
int openRegular(const QString& path, int flags, const char* what, QString& error) {
  const int fd = ::open(encoded(path).constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int err = errno;
    error = err == ENXIO ? notAFile(path, QStringLiteral("a named pipe")) : cannot(path, what, systemError(err));
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = notAFile(path, kindOf(st.st_mode));
    ::close(fd);
    return -1;
  }
  return fd;
}

// Empty when path may be written: a regular file, through links, or a name
// still free. Else why not.
QString checkWritable(const QString& path) {
  struct stat st {};
  if (::stat(encoded(path).constData(), &st) != 0) return whyAbsent(path, errno, "written");
  if (!S_ISREG(st.st_mode)) return notAFile(path, kindOf(st.st_mode));
  if (::access(encoded(path).constData(), W_OK) != 0) return cannot(path, "written", systemError(errno));
  return {};
}

}  // namespace

QString sizeText(qint64 bytes) {
  constexpr qint64 kKiB = 1024, kMiB = 1024 * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0) return QStringLiteral("%1 MiB").arg(bytes / kMiB);
  if (bytes >= kKiB && bytes % kKiB == 0) return QStringLiteral("%1 KiB").arg(bytes / kKiB);
  return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
}

FileRead readFileBounded(const QString& path, qint64 maxBytes) {
  // The type is checked before anything is opened: opening a device can
  // already do something (a tape rewinds, a modem line rises).
  struct stat st {};
  if (::stat(encoded(path).constData(), &st) != 0) {
    QString why = whyAbsent(path, errno, "read");
    return why.isEmpty() ? FileRead{} : refused(std::move(why));
  }
  if (!S_ISREG(st.st_mode)) return refused(notAFile(path, kindOf(st.st_mode)));
  if (st.st_size > maxBytes) return refused(tooLarge(path, maxBytes));
  QString error;
  const int fd = openRegular(path, O_RDONLY, "read", error);
  if (fd < 0) return refused(std::move(error));
  FileRead r;
  int err = 0;
  // One byte more than allowed: a file that grew since stat is caught too.
  const bool read = readUpTo(fd, maxBytes + 1, r.bytes, err);
  ::close(fd);
  if (!read) return refused(cannot(path, "read", systemError(err)));
  if (r.bytes.size() > maxBytes) return refused(tooLarge(path, maxBytes));
  r.outcome = FileRead::Outcome::Read;
  return r;
}

QString writeFileWhole(const QString& path, const QByteArray& bytes) {
  if (QString why = checkWritable(path); !why.isEmpty()) return why;
  // QSaveFile writes beside the file the link ends at and renames over it, so the link stays a link.
  QSaveFile f(linkEnd(path).path);
  if (!f.open(QIODevice::WriteOnly)) return cannot(path, "written", f.errorString());
  if (f.write(bytes) != bytes.size()) {
    const QString why = f.errorString();
    f.cancelWriting();
    return cannot(path, "written", why);
  }
  if (!f.commit()) return cannot(path, "written", f.errorString());
  return {};
}

QString openForAppend(QFile& file, const QString& path) {
  file.close();
  if (QString why = checkWritable(path); !why.isEmpty()) return why;
  QString error;
  const int fd = openRegular(path, O_WRONLY | O_APPEND | O_CREAT, "written", error);
  if (fd < 0) return error;
  if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return cannot(path, "written", file.errorString());
  }
  return {};
}

}  // namespace vt
