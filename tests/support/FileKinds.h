#pragma once
// What a disk can hold under the name of a file the station reads or writes:
// a regular file, a link to a device, a named pipe, a folder, a link to
// nothing, a file over the reader's bound, and regular files the operator may
// not read, may only write, or may only read. The permission kinds need an
// ordinary user: a test run as root checks them as 'nobody' (AsOrdinaryUser).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace vt::test {

enum class FileKind { Regular, Device, Pipe, Folder, DanglingLink, Oversized, Unreadable, WriteOnly, ReadOnly };

struct FileKindRow {
  const char* name;
  FileKind kind;
  const char* why;  // what the refusal says of it; empty when it is read
};

// Every kind, with the words that say why it is not read.
inline const std::vector<FileKindRow>& fileKindRows() {
  static const std::vector<FileKindRow> rows{
      {"regular", FileKind::Regular, ""},
      {"device", FileKind::Device, "is a link to /dev/zero, which is a character device"},
      {"pipe", FileKind::Pipe, "is a named pipe"},
      {"folder", FileKind::Folder, "is a folder"},
      {"dangling link", FileKind::DanglingLink, ".gone, which does not exist"},
      {"oversized", FileKind::Oversized, "is larger than"},
      {"unreadable", FileKind::Unreadable, "cannot be read: permission denied"},
      {"write-only", FileKind::WriteOnly, "cannot be read: permission denied"},
      {"read-only", FileKind::ReadOnly, ""},
  };
  return rows;
}

inline bool needsOrdinaryUser(FileKind k) {
  return k == FileKind::Unreadable || k == FileKind::WriteOnly || k == FileKind::ReadOnly;
}

// The user that file access is checked as when the test runs as root.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// Puts the kind at path: content for the regular kinds, bound + 1 bytes for
// Oversized. As root, a permission kind (and its folder) belongs to 'nobody'.
inline bool makeFileKind(const QString& path, FileKind kind, const QByteArray& content, qint64 bound) {
  const QByteArray p = QFile::encodeName(path);
  const auto writeRegular = [&](const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
  };
  const auto restrict = [&](mode_t mode) {
    if (!writeRegular(content)) return false;
    if (::geteuid() == 0) {
      const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
      if (::chown(p.constData(), kNobody, kNogroup) != 0 || ::chmod(dir.constData(), 0777) != 0) return false;
    }
    return ::chmod(p.constData(), mode) == 0;
  };
  switch (kind) {
    case FileKind::Regular:
      return writeRegular(content);
    case FileKind::Device:
      return QFile::link(QStringLiteral("/dev/zero"), path);
    case FileKind::Pipe:
      return ::mkfifo(p.constData(), 0644) == 0;
    case FileKind::Folder:
      return QDir().mkdir(path);
    case FileKind::DanglingLink:
      return QFile::link(path + QStringLiteral(".gone"), path);
    case FileKind::Oversized:
      return writeRegular(QByteArray(bound + 1, ' '));
    case FileKind::Unreadable:
      return restrict(0);
    case FileKind::WriteOnly:
      return restrict(0200);
    case FileKind::ReadOnly:
      return restrict(0400);
  }
  return false;
}

// While it lives, this thread reaches files as 'nobody' when the test runs as
// root (the real and effective ids change for this thread alone, the saved
// ones stay root so that they can come back); as anyone else nothing changes.
// active() is false when the system did not allow the change.
class AsOrdinaryUser {
 public:
  // when: whether to change at all (for a table whose rows need it or not).
  explicit AsOrdinaryUser(bool when = true) : wasRoot_(when && ::geteuid() == 0) {
    if (!wasRoot_) {
      active_ = true;
      return;
    }
    groups_.resize(std::size_t(std::max(0, ::getgroups(0, nullptr))));
    if (!groups_.empty() && ::getgroups(int(groups_.size()), groups_.data()) < 0) groups_.clear();
    // Raw system calls: the C library's wrappers would change every thread of the process.
    active_ = ::syscall(SYS_setgroups, 0, nullptr) == 0 && ::syscall(SYS_setresgid, kNogroup, kNogroup, 0) == 0 &&
              ::syscall(SYS_setresuid, kNobody, kNobody, 0) == 0 && ::geteuid() == kNobody;
  }
  ~AsOrdinaryUser() {
    if (!wasRoot_) return;
    ::syscall(SYS_setresuid, 0, 0, 0);
    ::syscall(SYS_setresgid, 0, 0, 0);
    ::syscall(SYS_setgroups, groups_.size(), groups_.data());
  }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
  bool active() const { return active_; }

 private:
  bool wasRoot_;
  bool active_ = false;
  std::vector<gid_t> groups_;
};

}  // namespace vt::test

// Skips a permission row that cannot be arranged here; use right after constructing the user.
#define VT_REQUIRE_ORDINARY_USER(user)                                                                         \
  do {                                                                                                         \
    if (!(user).active())                                                                                      \
      QSKIP("This system does not let a root test act as an ordinary user, so permissions cannot be checked"); \
  } while (false)

namespace vt::test {

// What stands at a path, to show that nothing was changed there.
struct PathSnapshot {
  mode_t mode = 0;
  QString linkTarget;
  QByteArray bytes;
  bool operator==(const PathSnapshot&) const = default;
};

inline PathSnapshot snapshotOf(const QString& path) {
  PathSnapshot s;
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return s;
  s.mode = st.st_mode;
  s.linkTarget = QFileInfo(path).symLinkTarget();
  if (S_ISREG(st.st_mode)) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) s.bytes = f.readAll();
  }
  return s;
}

}  // namespace vt::test
