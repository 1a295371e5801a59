/*
 * Answers the remote control from the station's models and hands its commands on to the station's
 * objects. Each status is put together afresh when asked for; only the lost flag is kept here.
 * Commands that give a result pass on what the station's object answered, so a refusal there
 * reaches the caller.
 */
#include "RemoteBridge.h"

#include "GamepadJog.h"
#include "JogModel.h"
#include "Lamps.h"
#include "MoveTo.h"
#include "PresetTable.h"
#include "Station.h"
#include "StatusModel.h"
#include "TourEditor.h"
#include "TourRunner.h"

namespace vt {

namespace {

QString colourName(LampColour c) {
  switch (c) {
    case LampColour::LightGrey:
      return QStringLiteral("lightgrey");
    case LampColour::Green:
      return QStringLiteral("green");
    case LampColour::Yellow:
      return QStringLiteral("yellow");
    case LampColour::Red:
      return QStringLiteral("red");
  }
  return {};
}

}  // namespace

// The lost flag counts only while the session is offline, so one not yet cleared cannot hide a
// link that is online again. An answer still untold reads as "answering".
QString RemoteBridge::linkHealth() const {
  if (!station_.session().online()) return lost_ ? QStringLiteral("lost") : QStringLiteral("offline");
  return station_.link().answer() == LinkAnswer::NotAnswering ? QStringLiteral("not answering")
                                                              : QStringLiteral("answering");
}

remote::RemoteStatus RemoteBridge::remoteStatus() const {
  StatusModel& s = station_.status();
  remote::RemoteStatus r;
  r.panPos = s.PanPos();
  r.tiltPos = s.TiltPos();
  r.panDes = s.PanDes();
  r.tiltDes = s.TiltDes();
  for (int i = 0; i < kLampCount; ++i)
    r.lamps.append({QString::fromLatin1(lampName(Lamp(i))), colourName(s.lamp(Lamp(i)))});
  r.executing = s.lamp(Lamp::ExecLed) == LampColour::Green;
  r.link = linkHealth();
  r.unitAddress = station_.link().UnitID();
  // Tours count from 1 for the remote side, and 0 means none is running: CurrTour() 2 is reported
  // as 3, and remoteRunTour(3) hands 2 to executeTour().
  r.tour = station_.tourRunner().TourRunning() ? station_.tours().CurrTour() + 1 : 0;
  return r;
}

// Also false while an offset change is under way, though the session itself is online.
bool RemoteBridge::remoteOnline() const {
  return station_.tabsEnabled();
}

void RemoteBridge::remoteStop() { station_.stopClicked(); }
void RemoteBridge::remoteFaultReset() { station_.resetClicked(); }
bool RemoteBridge::remoteHome() { return station_.moveTo().moveHome(); }
bool RemoteBridge::remoteRecall(int preset) { return station_.presets().recallPreset(preset); }
bool RemoteBridge::remoteRunTour(int tour) { return station_.tourRunner().executeTour(tour - 1); }

std::optional<remote::MoveSent> RemoteBridge::remoteMove(const remote::MoveCommand& move) {
  const auto sent = station_.moveTo().moveBounded(move.pan, move.tilt, move.delta);
  if (!sent) return std::nullopt;
  return remote::MoveSent{sent->first, sent->second};
}

void RemoteBridge::remoteJog(const remote::JogCommand& jog) { station_.jog().remoteJog(remoteJogBytes(jog.axes)); }

void RemoteBridge::remoteAnnounce(const QString& text) { station_.noteRemoteCommand(text); }

}  // namespace vt
