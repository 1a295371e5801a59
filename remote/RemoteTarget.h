#pragma once
// What the remote control needs of the station: what it shows and the
// operations behind its commands. The station implements it; the remote
// control knows nothing else of it.

#include "RemoteCommand.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace vt::remote {

struct RemoteStatus {
  double panPos = 0, tiltPos = 0, panDes = 0, tiltDes = 0;  // degrees
  QList<QPair<QString, QString>> lamps;                     // lamp name, colour name
  bool executing = false;
  QString link;         // "answering", "not answering", "lost", "offline"
  int unitAddress = 0;  // 0-99
  int tour = 0;         // the running tour 1-3, 0 when none runs
};

struct MoveSent {
  double pan = 0, tilt = 0;  // the values sent, after the soft limits
};

class RemoteTarget {
 public:
  virtual ~RemoteTarget() = default;
  virtual RemoteStatus remoteStatus() const = 0;
  // Online: the unit has been read and commands go out.
  virtual bool remoteOnline() const = 0;
  virtual void remoteStop() = 0;
  virtual void remoteFaultReset() = 0;
  // Each returns whether the command was queued.
  virtual bool remoteHome() = 0;
  virtual bool remoteRecall(int preset) = 0;
  virtual bool remoteRunTour(int tour) = 0;  // 1-3
  virtual std::optional<MoveSent> remoteMove(const MoveCommand& move) = 0;
  // The remote's jog; all axes at rest lets it go.
  virtual void remoteJog(const JogCommand& jog) = 0;
  // Names a remote command to the operator (status bar, frame log).
  virtual void remoteAnnounce(const QString& text) = 0;
};

}  // namespace vt::remote
