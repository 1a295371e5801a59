#pragma once
// The port number and baud rate chosen in the Port and Baud menus, kept in the
// six-byte settings file VANTELOR.BIN (ComPort: 2 bytes signed little-endian,
// BaudRate: 4 bytes signed little-endian, no header), and the window caption
// built from them. A file that is there but cannot be read (a named pipe, one
// larger than 4 KiB, one that may not be read) is never written during the
// run: the station runs on COM1 at 9600 and says why.

#include <QString>

#include <array>

namespace vt {

// The largest VANTELOR.BIN read; the file holds six bytes.
inline constexpr qint64 kMaxBinBytes = 4096;
inline constexpr std::array<qint32, 6> kBaudRates{9600, 14400, 19200, 28800, 38400, 57600};
inline constexpr std::array<const char*, 8> kBaudText{"Dis", "9.6", "14.4", "19.2", "28.8", "38.4", "57.6", "115.2"};
// The program's version, the project's major.minor (the build defines it); shown as "0.00".
inline constexpr float kProgVersion = float(VANTELOR_VERSION);
// The version as the caption and --version show it, "2.40".
QString progVersionText();

// The state text that ends the caption.
enum class LinkState { None, Offline, InitializingPanTilt, InitializingCamera, Online };

// "Dual Camera Remote Control Emulator Ver 2.40 Using PORT At BAUD" and the state text.
QString captionText(const QString& port, qint32 baud, LinkState state);

class PortSettings {
 public:
  // The file lives in dir (the program's current working directory by default).
  explicit PortSettings(QString dir = QString());

  QString filePath() const;

  // Reads the file, creating it with COM1 and 9600 when it does not exist, then
  // corrects the port number in memory and marks the menus. Returns false when
  // the file could not be created or read (lastError() or readError() says why).
  bool load();
  // Why the file that is there could not be read at load; empty when it could.
  QString readError() const { return readError_; }
  // Why the last write failed, naming the file.
  QString lastError() const { return lastError_; }

  // Menu choices: mark the item, store the value and write both fields.
  // Return false when the file could not be written (the choice stays in memory).
  bool chooseComPort(int port);     // 1-8
  bool chooseBaudIndex(int index);  // 0-5

  int ComPort() const { return comPort_; }
  qint32 BaudRate() const { return baudRate_; }
  int checkedComPort() const { return comPort_; }      // always 1-8 after load
  int checkedBaudIndex() const { return baudIndex_; }  // -1 when no item is marked

  // With the simulated unit chosen the caption names it in place of the COM
  // port; with a COM item that stands for a network port, its address.
  QString caption(LinkState state, bool simulated = false, const QString& networkPort = QString()) const;

 private:
  bool write();
  void take(const QByteArray& bytes);
  QString dir_;
  QString readError_;
  QString lastError_;
  int comPort_ = 1;
  qint32 baudRate_ = 9600;
  int baudIndex_ = 0;
};

}  // namespace vt
