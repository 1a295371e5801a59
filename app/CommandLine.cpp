/*
 * Parses the station's arguments, runs the tools that open no window and hands the window its
 * options. The methods share parser_, filled first by early(), which ignores errors, and again by
 * strict(), which reports them, so tool() and stationOptions() make sense only after a parse. A
 * tool goes through runTool() and yields an exit code; the window goes through full(), then
 * stationOptions().
 */
#include "CommandLine.h"

#include "BusScan.h"
#include "Endpoint.h"
#include "LogDecoder.h"
#include "SerialPortCtl.h"

#include <QFile>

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
  static const bool terminal = stderrIsTerminal();
  if (terminal)
    std::fprintf(stderr, "\rasking address %d of %d", address, BusScan::kLastAddress);
  else
    std::fprintf(stderr, "asking address %d of %d\n", address, BusScan::kLastAddress);
  // The rewritten line has no newline of its own, so the last address adds one to keep later
  // output off it.
  if (terminal && address == BusScan::kLastAddress) std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

CommandLine::CommandLine() {
  parser_.setApplicationDescription(QStringLiteral("Dual Camera Remote Control Emulator"));
  // parser_ knows an option only once it is added, so a new option member must be listed here too;
  // this order is also the order in --help.
  parser_.addOptions(
      {help_, version_, simulate_, port_, connect_, fastLink_, log_, scan_, baud_, noGamepad_, remote_, decodeLog_});
}

void CommandLine::early(const QCoreApplication& app) {
  parser_.parse(app.arguments());
  // showHelp() and showVersion() end the process and do not return; help wins when both are given.
  if (parser_.isSet(help_)) parser_.showHelp();
  if (parser_.isSet(version_)) parser_.showVersion();
}

bool CommandLine::tool() const { return parser_.isSet(scan_) || parser_.isSet(decodeLog_); }

int CommandLine::runTool(QCoreApplication& app) {
  if (!strict(app)) return kUsageExit;
  if (parser_.isSet(decodeLog_)) return runDecodeLog();
  return runScan(app);
}

// vantelor --decode-log FILE: the log decoded to standard output; 1 when it cannot be read.
int CommandLine::runDecodeLog() const {
  QFile file(parser_.value(decodeLog_));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    std::fprintf(stderr, "vantelor: %s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
    return 1;
  }
  // Latin-1 maps every byte to one character, so damaged bytes in the log cannot make this
  // conversion fail.
  for (const QString& line : decodeLog(QString::fromLatin1(file.readAll())))
    std::printf("%s\n", line.toUtf8().constData());
  return 0;
}

bool CommandLine::strict(const QCoreApplication& app) {
  if (parser_.parse(app.arguments()) && parser_.positionalArguments().isEmpty()) return true;
  // An empty error text means the options parsed and only stray words were left: "vantelor a b"
  // gives "unexpected argument a b".
  const QString what = parser_.errorText().isEmpty()
                           ? QStringLiteral("unexpected argument %1").arg(parser_.positionalArguments().join(' '))
                           : parser_.errorText();
  usage(what);
  return false;
}

int CommandLine::usage(const QString& what) const {
  std::fprintf(stderr, "vantelor: %s\nSee vantelor --help.\n", qPrintable(what));
  return kUsageExit;
}

bool CommandLine::full(const QCoreApplication& app) {
  if (!strict(app)) return false;
  if (parser_.isSet(remote_) && !remote::parseEndpoint(parser_.value(remote_))) {
    usage(QStringLiteral("--remote needs [ADDRESS:]PORT, for instance 8080 or 127.0.0.1:8080"));
    return false;
  }
  return true;
}

int CommandLine::runScan(QCoreApplication& app) {
  const QString device = parser_.value(port_);
  bool ok = true;
  // ok stays true when --baud is absent, so only a given value can fail: "fast" sets ok to false,
  // while "0" converts and is caught by the range test below.
  const qint32 baud = parser_.isSet(baud_) ? parser_.value(baud_).toInt(&ok) : 9600;
  if (device.isEmpty()) return usage(QStringLiteral("--scan needs --port DEVICE"));
  if (!ok || baud <= 0) return usage(QStringLiteral("--baud needs a positive number, not %1").arg(parser_.value(baud_)));
  // These locals live through app.exec() and are destroyed in reverse, the scan before the link
  // and the link before its port and clock.
  QtClock clock;
  SerialPortCtl port;
  LinkEngine link(clock);
  link.setPort(&port);
  ScanCommand scan(link, [](const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
  });
  QObject::connect(&scan.scan(), &BusScan::asked, &app, &showAsking);
  if (!scan.start({device, baud})) {
    std::fprintf(stderr, "vantelor: %s\n", qPrintable(scan.errorText()));
    return kPortExit;
  }
  QObject::connect(&scan, &ScanCommand::done, &app, [](int code) { QCoreApplication::exit(code); });
  return app.exec();
}

// Options not given leave empty strings. The remote endpoint is passed on as text, so full() must
// run first to refuse one that does not parse.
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
