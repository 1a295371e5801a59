/*
 * Builds a JSON object from a status snapshot, with angles rounded for display.
 */
#include "StatusJson.h"

#include <cmath>

namespace vt::remote {

namespace {

// Degrees with the two decimals the station shows.
double shown(double degrees) { return std::round(degrees * 100.0) / 100.0; }

// Rounded, 12.3456 becomes 12.35, so movements too small to show leave the object as it was.
QJsonObject axes(double pan, double tilt) {
  return {{QStringLiteral("pan"), shown(pan)}, {QStringLiteral("tilt"), shown(tilt)}};
}

}  // namespace

QJsonObject statusJson(const RemoteStatus& s) {
  QJsonObject lamps;
  // Two lamps of the same name share one key, and the later colour stays.
  for (const auto& [name, colour] : s.lamps) lamps.insert(name, colour);
  // When no tour runs, "tour" is null rather than 0.
  return {{QStringLiteral("position"), axes(s.panPos, s.tiltPos)},
          {QStringLiteral("destination"), axes(s.panDes, s.tiltDes)},
          {QStringLiteral("lamps"), lamps},
          {QStringLiteral("executing"), s.executing},
          {QStringLiteral("link"), s.link},
          {QStringLiteral("unit"), s.unitAddress},
          {QStringLiteral("tour"), s.tour == 0 ? QJsonValue() : QJsonValue(s.tour)}};
}

}  // namespace vt::remote
