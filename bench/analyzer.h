#pragma once
// The analyzer's cost: the station's CPU at 10 polls a second with the main
// window shown and the analyzer window closed, then open and following, and
// the CPU of a station whose unit floods bad frames, with the analyzer open.

#include <QCoreApplication>

#include <functional>

namespace vt {
class LinkEngine;
class MainWindow;
class Station;
}  // namespace vt

// CPU ms a second of this process over `polls` polls of link, in all and
// in user and system time.
struct CpuFigure {
  double total = 0, user = 0, system = 0;
};
using MeasureCpu = std::function<CpuFigure(vt::LinkEngine& link, int polls)>;

// One phase alone, closed or open, for a profiler, e.g.
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*analyzerPhase*'
//     vantelor-bench --analyzer-phase open --polls 200
void printAnalyzerPhase(vt::Station& station, vt::MainWindow& window, bool open, int polls, const MeasureCpu& measure);

void printAnalyzerFigures(QCoreApplication& app, vt::Station& station, vt::MainWindow& window, int polls,
                          const MeasureCpu& measure);
