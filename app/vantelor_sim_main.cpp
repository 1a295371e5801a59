// vantelor-sim: the simulated unit on a pseudo-terminal. Prints the device
// path as the first line of standard output; fault switches come as options
// and as lines on standard input.

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "ConsoleCommands.h"
#include "ConsoleInput.h"
#include "FileAccess.h"
#include "FrameLog.h"
#include "PtyHost.h"
#include "Replay.h"
#include "SimUnit.h"
#include "StateFile.h"

using namespace vt::sim;

namespace {

// What the options ask for, collected before the unit exists. Settings that have a console command
// are kept as console lines, so the start and standard input share one implementation.
struct Options {
  // Empty and 0 differ: "--address 0" overrides a stored address, while leaving the option out
  // keeps it.
  std::optional<int> address;  // when not given, the stored one (or 0)
  int baud = 9600;
  QString stateFile;
  QString replayFile;
  Faults faults;
  QStringList startLines;  // console lines applied at start: "NAME on", "drop-reply 40:2", ...
  NoiseSettings noise;
};

// Because it never returns, callers may dereference an optional right after the check that calls
// it. std::exit() does not unwind main's locals.
[[noreturn]] void refuse(const QString& message) {
  std::fprintf(stderr, "vantelor-sim: %s\n", qPrintable(message));
  std::exit(2);
}

// The fallback is returned as it is, without passing through the parser. With "--baud abc" the
// parse gives nothing and the program ends with exit code 2.
int numberOption(const QCommandLineParser& p, const QString& name, std::optional<int> (*parse)(const QString&),
                 int fallback) {
  if (!p.isSet(name)) return fallback;
  const auto v = parse(p.value(name));
  if (!v) refuse(QStringLiteral("bad value for --%1: %2").arg(name, p.value(name)));
  return *v;
}

// An absent option means a rate of 0, so that kind of line noise stays off.
double rateOption(const QCommandLineParser& p, const QString& name) {
  if (!p.isSet(name)) return 0;
  const auto v = parseNoiseRate(p.value(name));
  if (!v) refuse(QStringLiteral("bad value for --%1: %2 (a probability, 0-1)").arg(name, p.value(name)));
  return *v;
}

// Turns the arguments into Options or ends the program. Values are judged here, before any file is
// read or the pseudo-terminal opened, so a typing mistake has no side effects.
Options parseOptions(const QCoreApplication& app) {
  QCommandLineParser p;
  p.setApplicationDescription(
      QStringLiteral(
          "Runs the simulated pan/tilt unit on a pseudo-terminal and prints its device path on the first line.\n"
          "While it runs, these lines on standard input apply at once:\n"
          "  silent on|off, corrupt on|off, noise on|off, wrong-address on|off,\n"
          "  slow MS, address N, restart (switched off and on), restart --factory (every setting, preset\n"
          "  and tour back to the factory's, the address kept), hangup, quit,\n"
          "  drop-reply OPCODE[:N], spoil-reply OPCODE[:N] (the next N replies to that opcode lost or sent\n"
          "  with a wrong LRC; the opcode in hexadecimal, N 1 when left out, 0 ends it),\n"
          "  ber RATE, drop RATE, insert RATE (line noise, probabilities per bit or byte), burst MS,\n"
          "  continuous on|off (continuous pan rotation), and the status switches\n  ") +
      statusSwitchNames().join(QStringLiteral(", ")) + QStringLiteral(" on|off"));
  p.addHelpOption();
  p.addOption({QStringLiteral("address"),
               QStringLiteral("Unit address, 0-99 (default: the one kept in the state file, else 0)."),
               QStringLiteral("N")});
  p.addOption(
      {QStringLiteral("baud"), QStringLiteral("Line speed for the reply timing (default 9600)."), QStringLiteral("B")});
  p.addOption({QStringLiteral("state"),
               QStringLiteral("Keep what the unit stores (presets, offsets, soft limits, tours, its ID and setup "
                              "registers, the camera side) in FILE across runs (created when missing)."),
               QStringLiteral("FILE")});
  p.addOption({QStringLiteral("replay"),
               QStringLiteral("Answer with the replies of the station's frame log FILE, in order, instead of the "
                              "unit's own; silent once the log is used up."),
               QStringLiteral("FILE")});
  p.addOption({QStringLiteral("silent"), QStringLiteral("Send no replies.")});
  p.addOption({QStringLiteral("corrupt-lrc"), QStringLiteral("Send every reply with a wrong LRC.")});
  p.addOption({QStringLiteral("noise"), QStringLiteral("Send a few stray bytes before each reply.")});
  p.addOption({QStringLiteral("wrong-address"), QStringLiteral("Reply as the unit at the next address.")});
  p.addOption(
      {QStringLiteral("ber"), QStringLiteral("Bit-error rate of the line, e.g. 1e-4."), QStringLiteral("RATE")});
  p.addOption({QStringLiteral("drop"), QStringLiteral("Share of bytes the line loses."), QStringLiteral("RATE")});
  p.addOption(
      {QStringLiteral("insert"), QStringLiteral("Share of bytes followed by a stray one."), QStringLiteral("RATE")});
  p.addOption({QStringLiteral("slow"), QStringLiteral("Delay each reply by MS milliseconds."), QStringLiteral("MS")});
  p.addOption({QStringLiteral("drop-reply"),
               QStringLiteral("Leave the next N replies (default 1) to OPCODE (hexadecimal, e.g. 40) unsent; "
                              "repeatable."),
               QStringLiteral("OPCODE[:N]")});
  p.addOption({QStringLiteral("spoil-reply"),
               QStringLiteral("Send the next N replies (default 1) to OPCODE (hexadecimal) with a wrong LRC; "
                              "repeatable."),
               QStringLiteral("OPCODE[:N]")});
  p.addOption({QStringLiteral("continuous"), QStringLiteral("Pan turns continuously, without limits.")});
  p.addOption({QStringLiteral("fault"),
               QStringLiteral("Start with this status switch on (repeatable): %1.")
                   .arg(statusSwitchNames().join(QStringLiteral(", "))),
               QStringLiteral("NAME")});
  // Unlike parse(), process() ends the program itself on --help or an unknown option, so the code
  // below sees only options declared above.
  p.process(app);

  Options o;
  // The isSet() test leaves the optional empty when nothing was given; the fallback 0 is therefore
  // never the result.
  if (p.isSet(QStringLiteral("address"))) o.address = numberOption(p, QStringLiteral("address"), &parseAddress, 0);
  o.baud = numberOption(p, QStringLiteral("baud"), &parseBaud, o.baud);
  // An absent option gives an empty string, which main() takes as "no state file" and, for the
  // next one, "no replay".
  o.stateFile = p.value(QStringLiteral("state"));
  o.replayFile = p.value(QStringLiteral("replay"));
  o.faults.slowMs = numberOption(p, QStringLiteral("slow"), &parseSlowMs, 0);
  o.faults.silent = p.isSet(QStringLiteral("silent"));
  o.faults.corruptLrc = p.isSet(QStringLiteral("corrupt-lrc"));
  o.faults.noise = p.isSet(QStringLiteral("noise"));
  o.faults.wrongAddress = p.isSet(QStringLiteral("wrong-address"));
  // Names are checked here because main() does not look at the result when it applies the start
  // lines. An accepted name becomes the line "NAME on".
  for (const QString& name : p.values(QStringLiteral("fault"))) {
    if (!statusSwitchNames().contains(name)) refuse(QStringLiteral("unknown status switch: %1").arg(name));
    o.startLines << name + QStringLiteral(" on");
  }
  if (p.isSet(QStringLiteral("continuous"))) o.startLines << QStringLiteral("continuous on");
  // The option names equal the console commands, so "--drop-reply 40:2" becomes the line
  // "drop-reply 40:2". Repeats keep their order, but all drop-reply lines come before the
  // spoil-reply ones.
  for (const QString& name : {QStringLiteral("drop-reply"), QStringLiteral("spoil-reply")}) {
    for (const QString& value : p.values(name)) {
      if (!parseReplyCount(value))
        refuse(QStringLiteral("bad value for --%1: %2 (OPCODE[:N], the opcode in hexadecimal)").arg(name, value));
      o.startLines << name + QLatin1Char(' ') + value;
    }
  }
  o.noise.bitErrorRate = rateOption(p, QStringLiteral("ber"));
  o.noise.dropRate = rateOption(p, QStringLiteral("drop"));
  o.noise.insertRate = rateOption(p, QStringLiteral("insert"));
  return o;
}

// Reads the whole log up front, up to a size limit, and ends the program when it is missing,
// unreadable or not usable as a replay. A missing file gets its own message; other failures bring
// theirs along.
Replay readReplay(const QString& path) {
  const vt::FileRead file = vt::readFileBounded(path, vt::kMaxFrameLogBytes);
  if (file.outcome == vt::FileRead::Outcome::Missing) refuse(QStringLiteral("%1 does not exist").arg(path));
  if (!file.ok()) refuse(file.error);
  QString error;
  auto replay = Replay::fromLog(QString::fromLatin1(file.bytes), &error);
  if (!replay) refuse(QStringLiteral("%1: %2").arg(path, error));
  // The move is explicit because dereferencing the optional gives an lvalue, which would otherwise
  // be copied.
  return std::move(*replay);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vantelor-sim"));
  const Options options = parseOptions(app);

  // The 0 is only a starting value: the state file and then --address may replace it.
  SimUnit unit(0);
  StateFile stateFile(options.stateFile);
  if (!options.stateFile.isEmpty()) {
    // A file that cannot be read is refused rather than overwritten.
    if (!stateFile.load(unit.state())) refuse(stateFile.errorText());
    unit.restart();  // switched on: it powers up in the state it stores
    // Saves the state whenever the unit reports a command. A failed save is only printed and the
    // simulation goes on, so a full disk does not cut the line.
    unit.setCommandObserver([&] {
      if (!stateFile.save(unit.state())) std::fprintf(stderr, "vantelor-sim: %s\n", qPrintable(stateFile.errorText()));
    });
  }
  // What the command line asks comes on top of what the unit stores; an
  // address given there is set as a set ID command would.
  if (options.address) unit.setAddress(static_cast<std::uint8_t>(*options.address));
  // This replaces the whole struct, so it must come before the start lines; afterwards it would
  // wipe out any fault they had set in it.
  unit.faults() = options.faults;
  for (const QString& line : options.startLines) applyConsoleLine(line, unit);
  unit.line().setSettings(options.noise);
  if (!options.replayFile.isEmpty()) unit.setReplay(readReplay(options.replayFile));
  PtyHost host(unit);
  host.setBaud(options.baud);
  // Opened last, so that whoever connects meets a unit with its state, faults, noise and replay
  // already in place.
  if (!host.open()) refuse(host.errorText());
  std::printf("%s\n", qPrintable(host.slavePath()));
  // Standard output is buffered when it goes to a pipe. Without the flush, a program waiting for
  // the device path could wait forever.
  std::fflush(stdout);

  ConsoleInput console(STDIN_FILENO);
  // The lambda refers to main's locals. That holds because the console is declared after them and
  // destroyed first, which also ends the connection.
  QObject::connect(&console, &ConsoleInput::lineRead, [&](const QString& line) {
    unit.setNowUs(host.nowUs());  // a burst starts now
    const ConsoleResult r = applyConsoleLine(line, unit);
    if (!r.ok) std::fprintf(stderr, "vantelor-sim: %s\n", qPrintable(r.message));
    // Hanging up and quitting concern the host and the event loop, which applyConsoleLine() is not
    // given, so it hands them back as actions.
    if (r.action == ConsoleAction::Hangup) host.hangup();
    if (r.action == ConsoleAction::Quit) QCoreApplication::quit();
  });
  return app.exec();
}
