// The settings files as the station reads them at load: VANTELOR.BIN (the
// input's first part, or no file at all) and VANTELOR.INI (the rest), written
// through the station's own file path; the first byte also puts a named pipe,
// a link to a device or a folder in place of either. Checked: the port and
// baud rate in use are valid, the menus mark what is in use, the station never
// rewrites a BIN file it found, every COM has a device, a stored setting
// changes at most the bytes of one line, and what is no file is refused and
// left as it is (a read that waits or has no end hangs the target).

#include "FileAccess.h"
#include "FuzzInput.h"
#include "Invariant.h"
#include "PortSettings.h"
#include "StationConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace vt;
using vt::fuzz::check;

namespace {

QString dirPath() {
  static QTemporaryDir dir;
  return dir.path();
}

QString pathOf(const QString& name) { return QDir(dirPath()).filePath(name); }

// What may stand under a settings file's name.
enum class Kind { Regular, Pipe, DeviceLink, Folder };

void put(const QString& name, Kind kind, const QByteArray& bytes) {
  const QString path = pathOf(name);
  QFile::remove(path);
  QDir(dirPath()).rmdir(name);
  const QByteArray p = QFile::encodeName(path);
  switch (kind) {
    case Kind::Regular:
      check(writeFileWhole(path, bytes).isEmpty(), "cannot write the fuzz input's file");
      return;
    case Kind::Pipe:
      check(::mkfifo(p.constData(), 0644) == 0, "cannot make a named pipe");
      return;
    case Kind::DeviceLink:
      check(QFile::link(QStringLiteral("/dev/zero"), path), "cannot make a link");
      return;
    case Kind::Folder:
      check(QDir(dirPath()).mkdir(name), "cannot make a folder");
      return;
  }
}

QByteArray readFile(const QString& name) {
  const FileRead r = readFileBounded(pathOf(name), kMaxIniBytes);
  return r.ok() ? r.bytes : QByteArray();
}

mode_t kindAt(const QString& name) {
  struct stat st {};
  return ::lstat(QFile::encodeName(pathOf(name)).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// The bytes a change removed lie within one line: the old text and the new
// differ only between a common start and a common end holding every line end.
bool changedOneLineAtMost(const QByteArray& before, const QByteArray& after) {
  qsizetype start = 0;
  while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
  qsizetype end = 0;
  while (end < before.size() - start && end < after.size() - start &&
         before[before.size() - 1 - end] == after[after.size() - 1 - end])
    ++end;
  const QByteArray removed = before.mid(start, before.size() - start - end);
  return !removed.contains('\n') && !removed.contains('\r');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in({data, size});
  const std::uint8_t head = in.byte();
  const bool binExists = (head & 0x80) == 0;
  const auto bin = in.bytes(head & 0x0F);
  const auto ini = in.bytes(in.remaining());
  const QByteArray binBytes(reinterpret_cast<const char*>(bin.data()), qsizetype(bin.size()));
  const QByteArray iniBytes(reinterpret_cast<const char*>(ini.data()), qsizetype(ini.size()));
  // Bits 4-6: mostly two regular files; else a pipe, a link to a device or a folder in place of one.
  const int shape = (head >> 4) & 7;
  const Kind iniKind = shape == 4 ? Kind::Pipe : shape == 5 ? Kind::DeviceLink : shape == 7 ? Kind::Folder : Kind::Regular;
  const Kind binKind = shape == 6 ? Kind::Pipe : shape == 7 ? Kind::DeviceLink : Kind::Regular;
  const QString binName = QStringLiteral("VANTELOR.BIN"), iniName = QStringLiteral("VANTELOR.INI");
  QFile::remove(pathOf(binName));
  QDir(dirPath()).rmdir(binName);
  if (binExists || binKind != Kind::Regular) put(binName, binKind, binBytes);
  put(iniName, iniKind, iniBytes);
  const mode_t binAt = kindAt(binName), iniAt = kindAt(iniName);

  PortSettings ports(dirPath());
  ports.load();
  check(ports.ComPort() >= 1 && ports.ComPort() <= 8, "a port outside COM1-COM8 is in use");
  check(ports.checkedComPort() == ports.ComPort(), "the Port menu marks another port than the one in use");
  check(ports.BaudRate() != 0, "baud rate 0 is in use");
  const int b = ports.checkedBaudIndex();
  check(b >= -1 && b < int(kBaudRates.size()), "the Baud menu marks an item it does not have");
  check(b < 0 || kBaudRates[std::size_t(b)] == ports.BaudRate(),
        "the Baud menu marks another rate than the one in use");
  if (binKind != Kind::Regular) {
    check(!ports.readError().isEmpty() && !ports.chooseComPort(2), "a BIN that is no file was taken or written");
    check(kindAt(binName) == binAt, "the station replaced what stood in place of the BIN file");
  } else if (binExists) {
    check(readFile(binName) == binBytes, "the station rewrote the BIN file it found");
  } else {
    check(readFile(binName) == QByteArray::fromHex("010080250000"), "a first run wrote another BIN file");
  }
  check(!ports.caption(LinkState::Offline).isEmpty(), "no caption");

  StationConfig config(dirPath());
  config.load();
  for (int n = 0; n <= 9; ++n) check(!config.deviceFor(n).isEmpty(), "a COM port stands for no device");
  if (iniKind != Kind::Regular) {
    check(!config.readError().isEmpty() && !config.setSimulate(true), "an INI that is no file was taken or written");
    check(kindAt(iniName) == iniAt, "the station replaced what stood in place of the INI file");
    return 0;
  }
  check(readFile(iniName) == iniBytes, "loading rewrote the INI file");
  // A setting stored is read back, whatever else the file holds, and changes one line at most.
  const bool simulate = !config.simulate();
  check(config.setSimulate(simulate), "the Simulated Unit choice could not be stored");
  check(changedOneLineAtMost(iniBytes, readFile(iniName)), "storing a setting changed more than one line");
  StationConfig again(dirPath());
  again.load();
  check(again.simulate() == simulate, "the Simulated Unit choice stored is not read back");
  return 0;
}
