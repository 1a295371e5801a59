#pragma once
// The station against the in-process simulated unit in virtual time, for the
// tour editor and runner: every one-shot command written (payload as it went
// out), the message boxes asked for, and replies handed to the dispatch table.

#include "CommandLog.h"
#include "LinkFixtures.h"
#include "SimStation.h"
#include "SimUnit.h"
#include "Station.h"
#include "TourEditor.h"
#include "TourRunner.h"

#include <QTest>

#include <memory>

namespace vt::test {

// The log outlives the station, whose teardown may still write and report.
struct TourRig : CommandLog, SimStation {
  TourRig() {
    watch(*station);
    station->load();
  }

  TourEditor& editor() { return station->tours(); }
  TourRunner& runner() { return station->tourRunner(); }
  sim::SimUnit& unit() { return station->simUnit(); }
  sim::SimState& sim() { return station->simUnit().state(); }

  bool goOnline() {
    station->session().start();
    const bool ok = clock.runUntil([this] { return station->tabsEnabled(); }, 20000);
    commands.clear();
    return ok;
  }

  // Lets the queued commands and sequences go out, and the last of them be answered.
  bool settle(qint64 limitMs = 5000) {
    const bool done = clock.runUntil(
        [this] { return station->link().queuedOwners() == 0 && station->tasks().running() == 0; }, limitMs);
    clock.advanceMs(kAnswerMs);
    return done;
  }
  static constexpr qint64 kAnswerMs = 60;  // a short command's answer is in within this, at 9600 baud

  // A good reply as RxBuf holds it after unstuffing (payload, LRC, ETX), dispatched as the receive handler does.
  void reply(const QString& payloadHex) {
    const std::vector<std::uint8_t> p = hex(payloadHex);
    RxBuffer rx{};
    std::copy(p.begin(), p.end(), rx.begin());
    rx[p.size()] = Calc_LRC(station->link().UnitID(), p);
    rx[p.size() + 1] = 0x03;
    station->link().dispatch().dispatch(rx, int(p.size()) + 2);
  }

  // The picker as the Tours tab shows it with n presets listed.
  void pickFrom(int n) {
    QStringList rows;
    for (int i = 0; i < n; ++i) rows << QStringLiteral("preset %1").arg(i);
    editor().refreshPicker(rows);
  }

  // The tour list as the unit holds tour t, one formatted row an entry.
  QStringList simRows(int t) {
    QStringList rows;
    const auto& entries = sim().tours.entries[std::size_t(t)];
    for (std::size_t i = 0; i < entries.size(); ++i)
      rows << formatTourRow(int(i), EntryBytes{entries[i].a, entries[i].b});
    return rows;
  }
};

}  // namespace vt::test
