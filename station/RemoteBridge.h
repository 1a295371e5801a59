#pragma once
// The station as the remote control sees it: what its status object shows
// and the operations behind its commands, each the same operation a control
// of the window runs.

#include "RemoteTarget.h"

namespace vt {

class Station;

class RemoteBridge final : public remote::RemoteTarget {
 public:
  explicit RemoteBridge(Station& station) : station_(station) {}

  remote::RemoteStatus remoteStatus() const override;
  bool remoteOnline() const override;
  void remoteStop() override;
  void remoteFaultReset() override;
  bool remoteHome() override;
  bool remoteRecall(int preset) override;
  bool remoteRunTour(int tour) override;
  std::optional<remote::MoveSent> remoteMove(const remote::MoveCommand& move) override;
  void remoteJog(const remote::JogCommand& jog) override;
  void remoteAnnounce(const QString& text) override;

  // The serial device went away under the link; cleared when the link starts again.
  void setLost(bool lost) { lost_ = lost; }

 private:
  QString linkHealth() const;
  Station& station_;
  bool lost_ = false;
};

}  // namespace vt
