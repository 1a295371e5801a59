#pragma once
// The station against the in-process simulated unit under virtual time, with
// the line between them made noisy at will. Every frame the station
// dispatches is checked on its own (DispatchWatch); every reply the unit sends
// can be logged with whether the line let it through unharmed.

#include "DispatchWatch.h"
#include "LinkEngine.h"
#include "ManualClock.h"
#include "OperatorActions.h"
#include "SimUnit.h"
#include "Station.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace vt::fuzz {

struct SentReply {
  qint64 atUs;
  std::vector<std::uint8_t> payload;
  bool clean;
};

struct NoisyStation {
  QTemporaryDir dir;
  ManualClock clock;
  std::unique_ptr<Station> station;
  std::unique_ptr<DispatchWatch> watch;
  std::vector<SentReply> replies;  // filled while logReplies is set
  bool logReplies = false;
  std::uint64_t polls = 0;
  std::uint64_t pollsWithoutOverride = 0;

  NoisyStation() {
    StationOptions o;
    o.simulate = true;
    o.settingsDir = dir.path();
    o.clock = &clock;
    o.portLister = &fuzz::madeUpPorts;
    station = std::make_unique<Station>(o);
    watch = std::make_unique<DispatchWatch>(station->link());
    LinkEngine& link = station->link();
    QObject::connect(&link, &LinkEngine::frameEvent, [this](const FrameEvent& e) {
      if (!e.tx || !e.poll) return;
      ++polls;
      if (!(e.payload[1] & (1 << kFlagSoftLimitOverride))) ++pollsWithoutOverride;
    });
    unit().replySent = [this](const std::vector<std::uint8_t>& payload, bool clean) {
      if (logReplies) replies.push_back({clock.nowUs(), payload, clean});
    };
    station->load();
  }

  sim::SimUnit& unit() { return station->simUnit(); }
  LinkEngine& link() { return station->link(); }

  // Start on a clean line, until the tabs are enabled.
  bool connect() {
    station->session().start();
    return clock.runUntil([this] { return station->tabsEnabled(); }, 60000);
  }

  void setNoise(double ber, double drop = 0, double insert = 0) {
    unit().line().setSettings(sim::NoiseSettings{ber, drop, insert});
  }
};

}  // namespace vt::fuzz
