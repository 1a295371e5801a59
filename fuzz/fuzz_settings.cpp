// The settings files as the station reads them at load: VANTELOR.BIN (the
// input's first part, or no file at all) and VANTELOR.INI (the rest). Checked:
// the port and baud rate in use are valid, the menus mark what is in use, the
// station never rewrites a BIN file it found, and every COM has a device.

#include "FuzzInput.h"
#include "Invariant.h"
#include "PortSettings.h"
#include "StationConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vt;
using vt::fuzz::check;

namespace {

QString dirPath() {
  static QTemporaryDir dir;
  return dir.path();
}

void writeFile(const QString& name, const QByteArray& bytes) {
  QFile f(QDir(dirPath()).filePath(name));
  check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the fuzz input's file");
  f.write(bytes);
}

QByteArray readFile(const QString& name) {
  QFile f(QDir(dirPath()).filePath(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in({data, size});
  const std::uint8_t head = in.byte();
  const bool binExists = (head & 0x80) == 0;
  const auto bin = in.bytes(head & 0x0F);
  const auto ini = in.bytes(in.remaining());
  const QByteArray binBytes(reinterpret_cast<const char*>(bin.data()), qsizetype(bin.size()));
  QFile::remove(QDir(dirPath()).filePath(QStringLiteral("VANTELOR.BIN")));
  if (binExists) writeFile(QStringLiteral("VANTELOR.BIN"), binBytes);
  writeFile(QStringLiteral("VANTELOR.INI"),
            QByteArray(reinterpret_cast<const char*>(ini.data()), qsizetype(ini.size())));

  PortSettings ports(dirPath());
  ports.load();
  check(ports.ComPort() >= 1 && ports.ComPort() <= 8, "a port outside COM1-COM8 is in use");
  check(ports.checkedComPort() == ports.ComPort(), "the Port menu marks another port than the one in use");
  check(ports.BaudRate() != 0, "baud rate 0 is in use");
  const int b = ports.checkedBaudIndex();
  check(b >= -1 && b < int(kBaudRates.size()), "the Baud menu marks an item it does not have");
  check(b < 0 || kBaudRates[std::size_t(b)] == ports.BaudRate(),
        "the Baud menu marks another rate than the one in use");
  if (binExists)
    check(readFile(QStringLiteral("VANTELOR.BIN")) == binBytes, "the station rewrote the BIN file it found");
  else
    check(readFile(QStringLiteral("VANTELOR.BIN")) == QByteArray::fromHex("010080250000"),
          "a first run wrote another BIN file");
  check(!ports.caption(LinkState::Offline).isEmpty(), "no caption");

  StationConfig config(dirPath());
  config.load();
  for (int n = 0; n <= 9; ++n) check(!config.deviceFor(n).isEmpty(), "a COM port stands for no device");
  const QByteArray iniBytes(reinterpret_cast<const char*>(ini.data()), qsizetype(ini.size()));
  check(readFile(QStringLiteral("VANTELOR.INI")) == iniBytes, "loading rewrote the INI file");
  // A setting stored is read back, whatever else the file holds.
  const bool simulate = !config.simulate();
  check(config.setSimulate(simulate), "the Simulated Unit choice could not be stored");
  StationConfig again(dirPath());
  again.load();
  check(again.simulate() == simulate, "the Simulated Unit choice stored is not read back");
  return 0;
}
