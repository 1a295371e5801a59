#pragma once
// A station over the in-process simulated unit in virtual time, with its link
// open and polling but no start-up run, so the camera models hold their
// initial values. Records the payload of every one-shot command written and
// hands replies straight to the dispatch table.

#include "CommandLog.h"
#include "LinkFixtures.h"
#include "ManualClock.h"
#include "SimPort.h"
#include "Station.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace vt::test {

struct CameraRig : CommandLog {
  QTemporaryDir dir;
  ManualClock clock;
  std::unique_ptr<Station> station;

  explicit CameraRig(QStringList cclFolders = {}) {
    StationOptions o;
    o.simulate = true;
    o.settingsDir = dir.path();
    o.clock = &clock;
    o.cclFolders = cclFolders.isEmpty() ? QStringList{dir.path()} : cclFolders;
    station = std::make_unique<Station>(o);
    station->load();
    watch(*station);
    LinkEngine& link = station->link();
    link.setPort(&station->simPort());
    link.openPort(PortConfig{QStringLiteral("sim"), 9600});
    link.startPolling();
  }

  void arm(bool on = true) { station->session().setUiArmed(on); }

  // Lets the queued commands go out; returns their payloads and forgets them.
  QStringList sent() {
    clock.advanceMs(600);
    return std::exchange(commands, {});
  }

  // A reply as the reception would hand it over: payload, LRC and ETX in RxBuf.
  void reply(const QString& payload) {
    const auto bytes = hex(payload);
    RxBuffer rx{};
    std::copy(bytes.begin(), bytes.end(), rx.begin());
    station->link().dispatch().dispatch(rx, int(bytes.size()) + 2);
  }
};

}  // namespace vt::test
