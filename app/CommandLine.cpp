/*
 * Declares, parses and checks the command line, and runs the tools that need no window. Each parse
 * overwrites what the one shared parser holds, and the query methods read the latest result:
 * early() parses leniently, tool() looks at that, and then runTool() or full() parses again and
 * rejects mistakes. The scan and the backup build their port and link on the stack, start a
 * command object and stay in the event loop until its done signal supplies the exit code. Decoding
 * a log needs no event loop and returns directly.
 */
#include "CommandLine.h"

#include "BackupCommand.h"
#include "BusScan.h"
#include "Endpoint.h"
#include "FactoryPassword.h"
#include "LogDecoder.h"
#include "NetAddress.h"
#include "NetPortCtl.h"
#include "SerialPortCtl.h"
#include "StationConfig.h"
#include "UnitRegisters.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace vt::app {

namespace {

bool stderrIsTerminal() {
#if defined(Q_OS_UNIX)
  return ::isatty(2) == 1;
#else
  return false;
#endif
}

// The scan's progress on standard error: one line an address, or on a
// terminal one line rewritten in place.
void showAsking(int address) {
  // Asked once and kept: the answer decides the format of every progress line of the run.
  static const bool terminal = stderrIsTerminal();
  if (terminal)
    std::fprintf(stderr, "\rasking address %d of %d", address, BusScan::kLastAddress);
  else
    std::fprintf(stderr, "asking address %d of %d\n", address, BusScan::kLastAddress);
  // The rewritten line has no newline of its own, so one follows the last address; otherwise the
  // next output would continue on it.
  if (terminal && address == BusScan::kLastAddress) std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

CommandLine::CommandLine() {
  parser_.setApplicationDescription(QStringLiteral("Dual Camera Remote Control Emulator"));
  parser_.addOptions(
      {help_, version_, simulate_, port_, connect_, fastLink_, log_, scan_, baud_, noGamepad_, remote_, decodeLog_,
       saveConfig_, restoreConfig_, yes_, unit_, factory_});
}

// The parse result is ignored on purpose, because an option meant for the window system still
// counts as unknown here. showHelp() and showVersion() end the process and do not return.
void CommandLine::early(const QCoreApplication& app) {
  parser_.parse(app.arguments());
  if (parser_.isSet(help_)) parser_.showHelp();
  if (parser_.isSet(version_)) parser_.showVersion();
}

bool CommandLine::tool() const {
  return parser_.isSet(scan_) || parser_.isSet(decodeLog_) || parser_.isSet(saveConfig_) ||
         parser_.isSet(restoreConfig_);
}

// The order decides when several tools are named: --decode-log wins over a backup, and a backup
// over --scan.
int CommandLine::runTool(QCoreApplication& app) {
  if (!strict(app)) return kUsageExit;
  if (parser_.isSet(decodeLog_)) return runDecodeLog();
  if (parser_.isSet(saveConfig_) || parser_.isSet(restoreConfig_)) return runBackup(app);
  return runScan(app);
}

// vantelor --decode-log FILE: the log decoded to standard output; 1 when it cannot be read.
int CommandLine::runDecodeLog() const {
  QFile file(parser_.value(decodeLog_));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    std::fprintf(stderr, "vantelor: %s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
    return 1;
  }
  // Latin-1 maps each byte to one character, so stray bytes in a log cannot fail the conversion.
  for (const QString& line : decodeLog(QString::fromLatin1(file.readAll())))
    std::printf("%s\n", line.toUtf8().constData());
  return 0;
}

// The parser accepts positional arguments, so they are refused separately. Its errorText() is
// empty when they are the only mistake, which is how the message is chosen.
bool CommandLine::strict(const QCoreApplication& app) {
  if (parser_.parse(app.arguments()) && parser_.positionalArguments().isEmpty()) return true;
  const QString what = parser_.errorText().isEmpty()
                           ? QStringLiteral("unexpected argument %1").arg(parser_.positionalArguments().join(' '))
                           : parser_.errorText();
  usage(what);
  return false;
}

// Returns the exit code so that a caller can print the message and leave in one statement.
int CommandLine::usage(const QString& what) const {
  std::fprintf(stderr, "vantelor: %s\nSee vantelor --help.\n", qPrintable(what));
  return kUsageExit;
}

// Needs the QApplication to exist, since its constructor takes its own options out of arguments().
// The --remote value is checked here, and stationOptions() passes it on as text.
bool CommandLine::full(const QCoreApplication& app) {
  if (!strict(app)) return false;
  if (parser_.isSet(remote_) && !remote::parseEndpoint(parser_.value(remote_))) {
    usage(QStringLiteral("--remote needs [ADDRESS:]PORT, for instance 8080 or 127.0.0.1:8080"));
    return false;
  }
  return true;
}

// The line options of a tool: --port (required), --baud and --unit; false (the error printed) when wrong.
bool CommandLine::lineOptions(const QString& tool, qint32& baud, int& unit) {
  // One flag serves both numbers. It stays true when an option is absent, and a bad --baud returns
  // before --unit is looked at, so a failure always belongs to the option the message names.
  // "9600x" clears it, while "0" converts and is caught by the range check.
  bool ok = true;
  baud = parser_.isSet(baud_) ? parser_.value(baud_).toInt(&ok) : 9600;
  if (parser_.value(port_).isEmpty()) {
    usage(QStringLiteral("%1 needs --port DEVICE").arg(tool));
    return false;
  }
  if (!ok || baud <= 0) {
    usage(QStringLiteral("--baud needs a positive number, not %1").arg(parser_.value(baud_)));
    return false;
  }
  unit = parser_.isSet(unit_) ? parser_.value(unit_).toInt(&ok) : 0;
  if (!ok || unit < 0 || unit > 99) {
    usage(QStringLiteral("--unit needs an address from 0 to 99, not %1").arg(parser_.value(unit_)));
    return false;
  }
  return true;
}

// The factory password, from the first line of standard input, against the station's setting.
static bool factoryUnlocked() {
  // The station's settings are looked up in the working directory, so the result depends on where
  // the program is started.
  StationConfig config(QDir::currentPath());
  FactoryPassword password(config);
  password.load();
  QTextStream in(stdin);
  return password.unlock(in.readLine());
}

int CommandLine::runBackup(QCoreApplication& app) {
  const bool restore = parser_.isSet(restoreConfig_);
  if (restore && parser_.isSet(saveConfig_)) return usage(QStringLiteral("--save-config and --restore-config exclude each other"));
  if (!restore && (parser_.isSet(yes_) || parser_.isSet(factory_)))
    return usage(QStringLiteral("--yes and --factory go with --restore-config"));
  const QString tool = restore ? QStringLiteral("--restore-config") : QStringLiteral("--save-config");
  qint32 baud = 0;
  int unit = 0;
  if (!lineOptions(tool, baud, unit)) return kUsageExit;
  // A wrong password does not stop the restore: it goes on with the factory registers locked, and
  // they are listed as such.
  bool factory = false;
  if (parser_.isSet(factory_)) {
    factory = factoryUnlocked();
    if (!factory) std::fprintf(stderr, "vantelor: wrong factory password: factory settings are not written\n");
  }
  const QString device = parser_.value(port_);
  // Locals are destroyed in reverse order: the command goes before the link it refers to, and the
  // link before both ports.
  QtClock clock;
  SerialPortCtl serial;
  NetPortCtl network(clock);
  LinkEngine link(clock);
  // Both ports are built but the device's form selects one. The cast gives the two branches of the
  // conditional a common pointer type.
  link.setPort(isNetworkMapping(device) ? static_cast<PortCtl*>(&network) : &serial);
  link.setUnitID(std::uint8_t(unit));
  const auto print = [](FILE* to) {
    return [to](const QString& line) {
      std::fprintf(to, "%s\n", line.toUtf8().constData());
      std::fflush(to);
    };
  };
  BackupCommand command(link, unitRegisters(), [factory] { return factory; }, print(stdout), print(stderr));
  QObject::connect(&command.backup(), &UnitBackup::progressChanged, &app, [](const QString& what) {
    if (!what.isEmpty()) std::fprintf(stderr, "%s\n", what.toUtf8().constData());
  });
  // Connected before start() so that no done signal is missed. QCoreApplication::exit() has no
  // effect until exec() runs, which is why start() queues its report of an unreadable file.
  QObject::connect(&command, &BackupCommand::done, &app, [](int code) { QCoreApplication::exit(code); });
  BackupJob job{restore, parser_.value(restore ? restoreConfig_ : saveConfig_), parser_.isSet(yes_)};
  // False means the port failed at once and the reason is already printed. No done signal follows,
  // so the event loop must not be entered.
  if (!command.start({device, baud}, job)) return kPortExit;
  return app.exec();
}

int CommandLine::runScan(QCoreApplication& app) {
  const QString device = parser_.value(port_);
  qint32 baud = 0;
  int unit = 0;
  if (!lineOptions(QStringLiteral("--scan"), baud, unit)) return kUsageExit;
  QtClock clock;
  SerialPortCtl serial;
  NetPortCtl network(clock);
  LinkEngine link(clock);
  link.setPort(isNetworkMapping(device) ? static_cast<PortCtl*>(&network) : &serial);
  ScanCommand scan(link, [](const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
  });
  QObject::connect(&scan.scan(), &BusScan::asked, &app, &showAsking);
  // Unlike BackupCommand, the scan leaves printing the reason to its caller, here and in the done
  // handler below.
  if (!scan.start({device, baud})) {
    std::fprintf(stderr, "vantelor: %s\n", qPrintable(scan.errorText()));
    return kPortExit;
  }
  // A network port is opened in the background: a failure to connect ends the scan with done(2).
  QObject::connect(&scan, &ScanCommand::done, &app, [&scan](int code) {
    if (code == kPortExit) std::fprintf(stderr, "vantelor: %s\n", qPrintable(scan.errorText()));
    QCoreApplication::exit(code);
  });
  return app.exec();
}

// Call it after full() has succeeded, as nothing is checked here. Options that were not given
// yield false or an empty string; the gamepad is inverted because its option switches it off.
StationOptions CommandLine::stationOptions() const {
  StationOptions o;
  o.simulate = parser_.isSet(simulate_);
  o.portDevice = parser_.value(port_);
  o.fastLink = parser_.isSet(fastLink_);
  o.logFile = parser_.value(log_);
  o.gamepad = !parser_.isSet(noGamepad_);
  o.remote = parser_.value(remote_);
  return o;
}

}  // namespace vt::app
