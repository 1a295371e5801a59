/*
 * Turns a path and a JSON body into one typed command or an error with its status. parseCommand()
 * checks the shape of the path, then reads the body, then picks the command, leaving moves and
 * jogs to their own parsers and the numbers in preset and tour paths to indexIn(). An unknown path
 * is a 404 and a bad value a 400. No state is kept between calls.
 */
#include "RemoteCommand.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <cmath>
#include <optional>

namespace vt::remote {

namespace {

// The order must follow JogCommand::Axis, because a key's position here is used as its index in
// axes.
constexpr const char* kJogKeys[JogCommand::AxisCount] = {"pan", "tilt", "zoom1", "focus1", "zoom2", "focus2"};

CommandError badValue(const QString& text) { return {400, text}; }

// A number in 0 ... count-1 (or 1 ... count when oneBased), written as plain decimal digits.
std::optional<int> indexIn(QByteArrayView digits, int count, bool oneBased) {
  // Three digits at most keep n from overflowing; "007" is read as 7 and "0007" is refused.
  if (digits.isEmpty() || digits.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  const int lo = oneBased ? 1 : 0;
  if (n < lo || n >= lo + count) return std::nullopt;
  return n;
}

// The body as an object; an empty body is an empty object.
std::optional<QJsonObject> bodyObject(QByteArrayView body) {
  if (body.trimmed().isEmpty()) return QJsonObject{};
  QJsonParseError err;
  const QJsonDocument doc = QJsonDocument::fromJson(body.toByteArray(), &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return doc.object();
}

// 3276.7 degrees are 32767 tenths, the most a signed 16-bit number holds. The limit is the same on
// both sides, so -3276.8 is refused as well.
ParsedCommand parseMove(const QJsonObject& o) {
  const QJsonValue pan = o.value(QStringLiteral("pan")), tilt = o.value(QStringLiteral("tilt"));
  if (!pan.isDouble() || !tilt.isDouble()) return badValue(QStringLiteral("pan and tilt must be numbers (degrees)"));
  const QJsonValue mode = o.value(QStringLiteral("mode"));
  // A missing mode means absolute, but a null one is refused.
  if (!mode.isUndefined() && mode != QJsonValue(QStringLiteral("absolute")) && mode != QJsonValue(QStringLiteral("delta")))
    return badValue(QStringLiteral("mode must be \"absolute\" or \"delta\""));
  MoveCommand m{pan.toDouble(), tilt.toDouble(), mode == QJsonValue(QStringLiteral("delta"))};
  // The angle field carries tenths of a degree in 16 bits.
  if (std::abs(m.pan) > 3276.7 || std::abs(m.tilt) > 3276.7)
    return badValue(QStringLiteral("pan and tilt must be within +/-3276.7 degrees"));
  return RemoteCommand{m};
}

// Axes not named stay 0, so {"pan": 0.5} leaves the other five at 0 and {} is a jog at rest. One
// bad key or value rejects the whole body.
ParsedCommand parseJog(const QJsonObject& o) {
  JogCommand j;
  for (auto it = o.begin(); it != o.end(); ++it) {
    int axis = 0;
    while (axis < JogCommand::AxisCount && it.key() != QLatin1String(kJogKeys[axis])) ++axis;
    if (axis == JogCommand::AxisCount) return badValue(QStringLiteral("unknown jog axis \"%1\"").arg(it.key().left(32)));
    // The negated range test also catches NaN, for which both comparisons are false.
    const double v = it.value().toDouble(NAN);
    if (!it.value().isDouble() || !(v >= -1.0 && v <= 1.0))
      return badValue(QStringLiteral("%1 must be a number from -1 to 1").arg(it.key()));
    j.axes[std::size_t(axis)] = v;
  }
  return RemoteCommand{j};
}

// "/api/preset/N/recall" and "/api/tour/N/run": N, or nullopt when path is not of that shape.
std::optional<QByteArrayView> numbered(QByteArrayView path, QByteArrayView head, QByteArrayView tail) {
  // The length test asks for something between head and tail and keeps them from overlapping:
  // "/api/preset/recall" matches both ends, but its 18 characters are fewer than 12 + 7, as the
  // two share a slash.
  if (!path.startsWith(head) || !path.endsWith(tail) || path.size() <= head.size() + tail.size()) return std::nullopt;
  return path.sliced(head.size(), path.size() - head.size() - tail.size());
}

}  // namespace

bool JogCommand::rest() const {
  for (double a : axes)
    if (a != 0) return false;
  return true;
}

bool isCommandPath(QByteArrayView path) {
  static const QList<QByteArrayView> fixed = {"/api/stop", "/api/fault-reset", "/api/home", "/api/move", "/api/jog"};
  // Only the shape counts: "/api/preset/99/recall" is a command path, and parseCommand() answers
  // its number with a 400.
  return fixed.contains(path) || numbered(path, "/api/preset/", "/recall") || numbered(path, "/api/tour/", "/run");
}

ParsedCommand parseCommand(QByteArrayView path, QByteArrayView body) {
  if (!isCommandPath(path)) return CommandError{404, QStringLiteral("no such command")};
  const std::optional<QJsonObject> o = bodyObject(body);
  if (!o) return badValue(QStringLiteral("the body must be a JSON object"));
  if (path == "/api/stop") return RemoteCommand{StopCommand{}};
  if (path == "/api/fault-reset") return RemoteCommand{FaultResetCommand{}};
  if (path == "/api/home") return RemoteCommand{HomeCommand{}};
  if (path == "/api/move") return parseMove(*o);
  if (path == "/api/jog") return parseJog(*o);
  if (const auto n = numbered(path, "/api/preset/", "/recall")) {
    const auto preset = indexIn(*n, kRemotePresets, false);
    if (!preset) return badValue(QStringLiteral("the preset must be a number from 0 to %1").arg(kRemotePresets - 1));
    return RemoteCommand{RecallCommand{*preset}};
  }
  // After the returns above a tour path is what remains, so the optional holds a value. A new
  // fixed path needs its own return before this, or an empty optional would be dereferenced.
  const auto tour = indexIn(*numbered(path, "/api/tour/", "/run"), kRemoteTours, true);
  if (!tour) return badValue(QStringLiteral("the tour must be a number from 1 to %1").arg(kRemoteTours));
  return RemoteCommand{TourCommand{*tour}};
}

QString describe(const RemoteCommand& command) {
  // A command type without an overload here makes std::visit fail to compile.
  struct Namer {
    QString operator()(const StopCommand&) const { return QStringLiteral("stop"); }
    QString operator()(const FaultResetCommand&) const { return QStringLiteral("fault reset"); }
    QString operator()(const HomeCommand&) const { return QStringLiteral("home"); }
    QString operator()(const RecallCommand& c) const { return QStringLiteral("preset %1").arg(c.preset); }
    QString operator()(const TourCommand& c) const { return QStringLiteral("tour %1").arg(c.tour); }
    QString operator()(const MoveCommand& c) const {
      return QStringLiteral("move %1 %2, %3")
          .arg(c.delta ? QStringLiteral("delta") : QStringLiteral("absolute"))
          .arg(c.pan, 0, 'f', 2)
          .arg(c.tilt, 0, 'f', 2);
    }
    QString operator()(const JogCommand&) const { return QStringLiteral("jog"); }
  };
  return std::visit(Namer{}, command);
}

}  // namespace vt::remote
