#pragma once
// For the window benchmarks: the station over its in-process simulated unit,
// its settings files in a temporary folder, with its main window on screen.

#include "MainWindow.h"
#include "Station.h"

#include <QTemporaryDir>

namespace vt::bench {

struct SimWindow {
  QTemporaryDir dir;
  Station station;
  MainWindow window;

  SimWindow() : station(simulatedIn(dir)), window(station) {
    station.load();
    window.show();
  }

 private:
  static StationOptions simulatedIn(const QTemporaryDir& dir) {
    StationOptions o;
    o.simulate = true;
    o.settingsDir = dir.path();
    return o;
  }
};

}  // namespace vt::bench
