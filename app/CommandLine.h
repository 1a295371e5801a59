#pragma once
// The station's command line: the options of the window and of the tools
// that run without one (the bus scan, the unit backup). Exit codes: 0 done,
// 1 the tool found nothing, failed on the line or could not use its file, 2 the
// port cannot be opened, 3 a backup's reads failed, 64 a usage error.

#include "Station.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace vt::app {

inline constexpr int kUsageExit = 64;  // EX_USAGE
inline constexpr int kPortExit = 2;

class CommandLine {
 public:
  CommandLine();

  // Before the window system opens: --help and --version answer here (they
  // need no display). Options of the window system are not known yet, so a
  // wrong option is judged only by full() or by a tool.
  void early(const QCoreApplication& app);

  // Whether a tool that needs no window was asked for, and its exit code.
  bool tool() const;
  int runTool(QCoreApplication& app);

  // Once the window system has taken its own options; false (the error
  // printed) on a wrong command line.
  bool full(const QCoreApplication& app);
  StationOptions stationOptions() const;
  bool connectAtLaunch() const { return parser_.isSet(connect_); }

 private:
  bool strict(const QCoreApplication& app);
  int usage(const QString& what) const;
  int runScan(QCoreApplication& app);
  int runDecodeLog() const;
  int runBackup(QCoreApplication& app);
  bool lineOptions(const QString& tool, qint32& baud, int& unit);

  QCommandLineParser parser_;
  const QCommandLineOption help_{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
  const QCommandLineOption version_{{QStringLiteral("v"), QStringLiteral("version")},
                                    QStringLiteral("Show the version.")};
  const QCommandLineOption simulate_{QStringLiteral("simulate"),
                                     QStringLiteral("Talk to the built-in simulated unit.")};
  const QCommandLineOption port_{
      QStringLiteral("port"),
      QStringLiteral("Talk to this serial device, or network port (tcp://HOST:PORT, rfc2217://HOST:PORT), instead "
                     "of the one the COM choice stands for."),
      QStringLiteral("DEVICE")};
  const QCommandLineOption connect_{QStringLiteral("connect"),
                                    QStringLiteral("Start the link at launch, as if Start was clicked.")};
  const QCommandLineOption fastLink_{
      QStringLiteral("fast-link"),
      QStringLiteral("Send each command as soon as the unit has answered, instead of at the next poll.")};
  const QCommandLineOption scan_{
      QStringLiteral("scan"),
      QStringLiteral("Ask every address 0-99 on --port for its ID, print one line per unit that answers and exit: "
                     "0 when one answered, 1 when none did, 2 when the port cannot be opened, 64 on a usage "
                     "error. Progress goes to standard error. Opens no window.")};
  const QCommandLineOption baud_{QStringLiteral("baud"),
                                 QStringLiteral("Line speed of the tools that open no window (default 9600)."),
                                 QStringLiteral("B")};
  const QCommandLineOption log_{QStringLiteral("log"),
                                QStringLiteral("Write every frame sent and received to FILE, one line each."),
                                QStringLiteral("FILE")};
  const QCommandLineOption remote_{
      QStringLiteral("remote"),
      QStringLiteral("Switch remote control on for this run: HTTP and WebSocket on PORT, at ADDRESS (default "
                     "127.0.0.1, this computer only). Every request needs the token shown under Link > Remote Control."),
      QStringLiteral("[ADDRESS:]PORT")};
  const QCommandLineOption decodeLog_{
      QStringLiteral("decode-log"),
      QStringLiteral("Print the frame log FILE decoded, one line a frame, and exit. Opens no window."),
      QStringLiteral("FILE")};
  const QCommandLineOption saveConfig_{
      QStringLiteral("save-config"),
      QStringLiteral("Read everything unit --unit on --port keeps and save it to FILE (JSON), then exit: 0 when "
                     "saved, 3 when some reads failed (the file names them), 1 when the file cannot be written, "
                     "2 when the port cannot be opened, 64 on a usage error. Opens no window."),
      QStringLiteral("FILE")};
  const QCommandLineOption restoreConfig_{
      QStringLiteral("restore-config"),
      QStringLiteral("Print what differs between FILE and unit --unit on --port and, with --yes, write it and read it "
                     "back, then exit: 0 when done, 3 when some reads failed or a value did not take, 1 when the "
                     "file cannot be used, 2 when the port cannot be opened. Opens no window."),
      QStringLiteral("FILE")};
  const QCommandLineOption yes_{QStringLiteral("yes"),
                                QStringLiteral("With --restore-config: write the differences.")};
  const QCommandLineOption unit_{QStringLiteral("unit"),
                                 QStringLiteral("Address of the unit a backup talks to, 0-99 (default 0)."),
                                 QStringLiteral("ID")};
  const QCommandLineOption factory_{
      QStringLiteral("factory"),
      QStringLiteral("With --restore-config: also write the factory settings; the factory password is read from the "
                     "first line of standard input.")};
  const QCommandLineOption noGamepad_{QStringLiteral("no-gamepad"),
                                      QStringLiteral("Do not read a gamepad or joystick.")};
};

}  // namespace vt::app
