#pragma once
// Runs a remote command on the station: refused (409) while the station is
// not online, else queued (202) and named to the operator as
// "remote PEER: preset 3". The remote's jog lasts kJogLeaseMs after each jog
// command and then lets go by itself, so that a client that goes away never
// leaves the platform moving.

#include "Clock.h"
#include "RemoteTarget.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace vt::remote {

inline constexpr int kJogLeaseMs = 300;

struct CommandResult {
  int status = 202;
  QJsonObject body;
};

class CommandRunner {
 public:
  CommandRunner(RemoteTarget& target, Clock& clock);
  ~CommandRunner();
  CommandResult run(const RemoteCommand& command, const QString& peer);
  bool jogging() const { return jogging_; }

 private:
  CommandResult jog(const JogCommand& jog, const QString& peer);
  bool queue(const RemoteCommand& command, QJsonObject& body);
  void releaseJog(const QString& why);
  void announce(const QString& peer, const QString& what);

  RemoteTarget& target_;
  std::unique_ptr<Timer> lease_;
  bool jogging_ = false;
  QString jogPeer_;
};

}  // namespace vt::remote
