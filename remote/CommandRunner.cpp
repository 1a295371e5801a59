/*
 * Carries out remote commands against the station and turns each outcome into a status and a JSON
 * body. A command first passes the online check; a jog then takes its own path, and anything else
 * is dispatched by type and announced once accepted. A jog stays alive only while the lease timer
 * keeps being restarted. Release, loss of the station and timeout all end it through the same
 * function, so the jogging flag, the timer and the target change together.
 */
#include "CommandRunner.h"

namespace vt::remote {

namespace {

// Merges several lambdas into one visitor, so the command's type picks the lambda and a command
// type that none accepts fails to compile.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

CommandResult refused(int status, const QString& text) { return {status, {{QStringLiteral("error"), text}}}; }

}  // namespace

CommandRunner::CommandRunner(RemoteTarget& target, Clock& clock) : target_(target), lease_(clock.createTimer()) {
  lease_->setSingleShot(true);
  lease_->setInterval(kJogLeaseMs);
  lease_->onTimeout = [this] { releaseJog(QStringLiteral("jog ended, not renewed")); };
}

// The callback captures this, so it is cut before the members go.
CommandRunner::~CommandRunner() { lease_->onTimeout = nullptr; }

void CommandRunner::announce(const QString& peer, const QString& what) {
  target_.remoteAnnounce(QStringLiteral("remote %1: %2").arg(peer, what));
}

CommandResult CommandRunner::run(const RemoteCommand& command, const QString& peer) {
  if (!target_.remoteOnline()) {
    // A running jog is ended here too, without waiting for its lease to run out.
    if (jogging_) releaseJog(QStringLiteral("jog ended, offline"));
    return refused(409, QStringLiteral("the station is not online"));
  }
  if (const auto* j = std::get_if<JogCommand>(&command)) return jog(*j, peer);
  // Built before queuing because a move adds the angles actually sent to it.
  QJsonObject body{{QStringLiteral("queued"), describe(command)}};
  if (!queue(command, body)) return refused(409, QStringLiteral("the station is not online"));
  announce(peer, describe(command));
  return {202, body};
}

// Stop and fault reset always count as queued; the others pass on the target's answer, and false
// becomes a 409 with no announcement.
bool CommandRunner::queue(const RemoteCommand& command, QJsonObject& body) {
  return std::visit(Overloaded{
                        [this](const StopCommand&) {
                          target_.remoteStop();
                          return true;
                        },
                        [this](const FaultResetCommand&) {
                          target_.remoteFaultReset();
                          return true;
                        },
                        [this](const HomeCommand&) { return target_.remoteHome(); },
                        [this](const RecallCommand& c) { return target_.remoteRecall(c.preset); },
                        [this](const TourCommand& c) { return target_.remoteRunTour(c.tour); },
                        [this, &body](const MoveCommand& c) {
                          const std::optional<MoveSent> sent = target_.remoteMove(c);
                          if (sent) {
                            body.insert(QStringLiteral("pan"), sent->pan);
                            body.insert(QStringLiteral("tilt"), sent->tilt);
                          }
                          return sent.has_value();
                        },
                        [](const JogCommand&) { return false; },
                    },
                    command);
}

CommandResult CommandRunner::jog(const JogCommand& j, const QString& peer) {
  // A jog at rest is a release, accepted even when nothing is jogging.
  if (j.rest()) {
    if (jogging_) releaseJog(QStringLiteral("jog released"));
    return {202, {{QStringLiteral("queued"), QStringLiteral("jog released")}}};
  }
  target_.remoteJog(j);
  // Starting a running timer restarts it: jogs at 0 and 200 ms end at 500 ms unless renewed.
  lease_->start();
  // Renewals by the same peer stay quiet; only a new jog or a change of peer is announced.
  if (!jogging_ || jogPeer_ != peer) announce(peer, describe(j));
  jogging_ = true;
  jogPeer_ = peer;
  return {202, {{QStringLiteral("queued"), describe(j)}, {QStringLiteral("lasts_ms"), kJogLeaseMs}}};
}

void CommandRunner::releaseJog(const QString& why) {
  lease_->stop();
  jogging_ = false;
  target_.remoteJog(JogCommand{});
  // Named after the peer that jogged last, even if another one sent the release.
  announce(jogPeer_, why);
}

}  // namespace vt::remote
