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

// CPU ms a second of this process over `polls` polls of link.
using MeasureCpu = std::function<double(vt::LinkEngine& link, int polls)>;

void printAnalyzerFigures(QCoreApplication& app, vt::Station& station, vt::MainWindow& window, int polls,
                          const MeasureCpu& measure);
