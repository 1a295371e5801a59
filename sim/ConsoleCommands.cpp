/*
 * Turns a line of console text into a change on a running SimUnit. The small parsers check a word
 * and give an empty optional when it does not fit, and the lookup helpers map a name to the flag,
 * rate, status bit or member function it stands for, or to null. applyConsoleLine joins the two:
 * it splits the line, finds what the first word names, parses the second and only then touches the
 * unit, so a refused argument changes nothing. Hangup and quit are not carried out here but handed
 * back to the caller as an action.
 */
#include "ConsoleCommands.h"

#include <QStringList>

#include "SimUnit.h"

namespace vt::sim {

namespace {

// Both bounds are allowed values. Text that is not entirely a decimal number, or overflows an int,
// fails the same way as one out of range.
std::optional<int> parseInRange(const QString& text, int lo, int hi) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (!ok || v < lo || v > hi) return std::nullopt;
  return v;
}

// Three outcomes: an empty result means neither word, so test the optional before reading the
// bool. Only the lower-case words match.
std::optional<bool> parseSwitch(const QString& text) {
  if (text == QLatin1String("on")) return true;
  if (text == QLatin1String("off")) return false;
  return std::nullopt;
}

// The pointer leads into f itself, so writing through it switches the fault at once.
bool* switchNamed(const QString& name, Faults& f) {
  if (name == QLatin1String("silent")) return &f.silent;
  if (name == QLatin1String("corrupt")) return &f.corruptLrc;
  if (name == QLatin1String("noise")) return &f.noise;
  if (name == QLatin1String("wrong-address")) return &f.wrongAddress;
  return nullptr;
}

struct StatusSwitch {
  const char* name;
  Axis axis;
  std::uint8_t bit;
};

// Both the lookup and the list of names walk this table, so a new row is enough to add a switch.
// The low hard limit is ccw on pan and down on tilt.
constexpr StatusSwitch kStatusSwitches[] = {
    {"pan-resolver", Pan, kResolverFault},     {"pan-direction", Pan, kDirectionFault},
    {"pan-timeout", Pan, kTimeoutFault},       {"pan-ccw-hard", Pan, kHardLimitLow},
    {"pan-cw-hard", Pan, kHardLimitHigh},      {"tilt-resolver", Tilt, kResolverFault},
    {"tilt-direction", Tilt, kDirectionFault}, {"tilt-timeout", Tilt, kTimeoutFault},
    {"tilt-down-hard", Tilt, kHardLimitLow},   {"tilt-up-hard", Tilt, kHardLimitHigh},
};

const StatusSwitch* statusSwitchNamed(const QString& name) {
  for (const StatusSwitch& s : kStatusSwitches)
    if (name == QLatin1String(s.name)) return &s;
  return nullptr;
}

// tour1-corrupt, tour2-corrupt, tour3-corrupt: the tour's count reads 255.
bool* corruptTourSwitch(const QString& name, SimState& s) {
  // Names count from 1, the array from 0: tour1-corrupt sets corrupt[0].
  for (int t = 0; t < kTourCount; ++t)
    if (name == QStringLiteral("tour%1-corrupt").arg(t + 1)) return &s.tours.corrupt[std::size_t(t)];
  return nullptr;
}

// A rate of the line noise: a probability, 0-1, written as 0.001 or 1e-3.
std::optional<double> parseRate(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!ok || !(v >= 0 && v <= 1)) return std::nullopt;
  return v;
}

double* rateNamed(const QString& name, NoiseSettings& n) {
  if (name == QLatin1String("ber")) return &n.bitErrorRate;
  if (name == QLatin1String("drop")) return &n.dropRate;
  if (name == QLatin1String("insert")) return &n.insertRate;
  return nullptr;
}

// drop-reply and spoil-reply: where each keeps its count.
void (SimUnit::*replyFaultNamed(const QString& name))(std::uint8_t, int) {
  if (name == QLatin1String("drop-reply")) return &SimUnit::dropReplies;
  if (name == QLatin1String("spoil-reply")) return &SimUnit::spoilReplies;
  return nullptr;
}

// restart --factory: the unit comes back as it left the factory, at the
// address it answers now (so that the station still finds it), with its
// clocks where they stand.
void factoryRestart(SimUnit& unit) {
  // A reference to the live state: the address and clocks must be read from it before the
  // assignment below replaces it.
  SimState& s = unit.state();
  SimState fresh = factoryState(s.address);
  fresh.platform.motion.atUs = s.platform.motion.atUs;
  fresh.platform.motion.lastPollUs = s.platform.motion.lastPollUs;
  // Taken from the fresh position, not the old one, so that both forms of the position agree from
  // the start.
  fresh.platform.motion.exact = {double(fresh.platform.position[Pan]), double(fresh.platform.position[Tilt])};
  fresh.cameras.nowUs = s.cameras.nowUs;
  s = std::move(fresh);
  unit.restart();
}

ConsoleResult failed(const QString& message) { return ConsoleResult{false, ConsoleAction::None, message}; }

}  // namespace

QStringList statusSwitchNames() {
  QStringList names;
  for (const StatusSwitch& s : kStatusSwitches) names << QLatin1String(s.name);
  for (int t = 1; t <= kTourCount; ++t) names << QStringLiteral("tour%1-corrupt").arg(t);
  return names;
}

std::optional<int> parseAddress(const QString& text) { return parseInRange(text, 0, 99); }
std::optional<int> parseSlowMs(const QString& text) { return parseInRange(text, 0, 60000); }
std::optional<int> parseBurst(const QString& text) { return parseInRange(text, 1, 100000); }
std::optional<double> parseNoiseRate(const QString& text) { return parseRate(text); }
std::optional<int> parseBaud(const QString& text) { return parseInRange(text, 1, 4000000); }

// "40:2" gives opcode 0x40 and count 2; "0x9E" loses its prefix and, with no count, gets 1.
std::optional<ReplyCount> parseReplyCount(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() > 2) return std::nullopt;
  QString op = parts[0];
  if (op.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) op = op.mid(2);
  bool ok = false;
  const int opcode = op.toInt(&ok, 16);
  // The length check keeps the opcode within one byte; "-1" passes it with two characters and is
  // caught by the sign check.
  if (!ok || op.isEmpty() || op.size() > 2 || opcode < 0) return std::nullopt;
  ReplyCount r{static_cast<std::uint8_t>(opcode), 1};
  if (parts.size() == 2) {
    // A count of 0 is accepted, while "40:" fails because its second part is empty.
    const auto n = parseInRange(parts[1], 0, 65535);
    if (!n) return std::nullopt;
    r.count = *n;
  }
  return r;
}

ConsoleResult applyConsoleLine(const QString& line, SimUnit& unit) {
  const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty()) return {};
  const QString& command = words[0];
  if (words.size() == 1 && command == QLatin1String("hangup")) return {true, ConsoleAction::Hangup, {}};
  if (words.size() == 1 && command == QLatin1String("restart")) {
    unit.restart();
    return {};
  }
  if (words.size() == 2 && command == QLatin1String("restart") && words[1] == QLatin1String("--factory")) {
    factoryRestart(unit);
    return {};
  }
  if (words.size() == 1 && command == QLatin1String("quit")) return {true, ConsoleAction::Quit, {}};
  // Past this point there are exactly two words, so words[1] exists.
  if (words.size() != 2) return failed(QStringLiteral("unknown command: %1").arg(line.trimmed()));
  const QString& arg = words[1];

  const StatusSwitch* status = statusSwitchNamed(command);
  bool* flag = switchNamed(command, unit.faults());
  if (!flag) flag = corruptTourSwitch(command, unit.state());
  if (status || flag || command == QLatin1String("continuous")) {
    const auto on = parseSwitch(arg);
    if (!on) return failed(QStringLiteral("%1 takes on or off").arg(command));
    if (flag) *flag = *on;
    if (status) unit.setFault(status->axis, status->bit, *on);
    if (command == QLatin1String("continuous")) unit.setContinuousRotation(*on);
    return {};
  }
  // A copy: the rate is changed in it and takes effect only through setSettings.
  NoiseSettings noise = unit.line().settings();
  if (double* rate = rateNamed(command, noise)) {
    const auto v = parseRate(arg);
    if (!v) return failed(QStringLiteral("%1 takes a probability, 0-1 (e.g. 1e-4)").arg(command));
    *rate = *v;
    unit.line().setSettings(noise);
    return {};
  }
  if (command == QLatin1String("burst")) {
    const auto ms = parseBurst(arg);
    if (!ms) return failed(QStringLiteral("burst takes milliseconds, 1-100000"));
    // Milliseconds become microseconds: burst 250 passes 250000.
    unit.burst(qint64(*ms) * 1000);
    return {};
  }
  if (const auto setReplyFault = replyFaultNamed(command)) {
    const auto r = parseReplyCount(arg);
    if (!r) return failed(QStringLiteral("%1 takes OPCODE[:N], the opcode in hexadecimal (e.g. 40:2)").arg(command));
    (unit.*setReplyFault)(r->opcode, r->count);
    return {};
  }
  if (command == QLatin1String("slow")) {
    const auto ms = parseSlowMs(arg);
    if (!ms) return failed(QStringLiteral("slow takes milliseconds, 0-60000"));
    unit.faults().slowMs = *ms;
    return {};
  }
  if (command == QLatin1String("address")) {
    const auto a = parseAddress(arg);
    if (!a) return failed(QStringLiteral("address takes 0-99"));
    unit.setAddress(static_cast<std::uint8_t>(*a));
    return {};
  }
  // Two-word lines with a known first word but no use for the second, such as "quit now", end here
  // as well.
  return failed(QStringLiteral("unknown command: %1").arg(line.trimmed()));
}

}  // namespace vt::sim
