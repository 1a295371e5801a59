#pragma once
// The commands the remote control takes, read from a path and a JSON body
// (over HTTP as POST /api/..., over the WebSocket as {"path": ..., "body": ...}).
// A value out of range or of the wrong type is an error with the text to
// answer; nothing is sent for it. Pure code.

#include <QByteArray>
#include <QString>

#include <array>
#include <variant>

namespace vt::remote {

inline constexpr int kRemotePresets = 32;  // presets 0-31
inline constexpr int kRemoteTours = 3;     // tours 1-3

struct StopCommand {};
struct FaultResetCommand {};
struct HomeCommand {};
struct RecallCommand {
  int preset = 0;
};
struct TourCommand {
  int tour = 1;  // 1-3, as the operator counts them
};
struct MoveCommand {
  double pan = 0, tilt = 0;
  bool delta = false;
};
// Each axis -1 ... 1: pan (+ clockwise), tilt (+ up), zoom (+ in), focus (+ far) of both cameras.
struct JogCommand {
  enum Axis { Pan, Tilt, Zoom1, Focus1, Zoom2, Focus2, AxisCount };
  std::array<double, AxisCount> axes{};
  bool rest() const;
};

using RemoteCommand =
    std::variant<StopCommand, FaultResetCommand, HomeCommand, RecallCommand, TourCommand, MoveCommand, JogCommand>;

struct CommandError {
  int status = 400;  // 404: no such command
  QString text;
};

using ParsedCommand = std::variant<RemoteCommand, CommandError>;

// The command of POST path with body (JSON; empty for the commands without values).
ParsedCommand parseCommand(QByteArrayView path, QByteArrayView body);
// Whether path names a command (a POST endpoint), whatever its values.
bool isCommandPath(QByteArrayView path);
// How the command is named to the operator: "preset 3", "move absolute 10.00, -5.00", "jog".
QString describe(const RemoteCommand& command);

}  // namespace vt::remote
