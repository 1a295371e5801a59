#pragma once

class QCoreApplication;
class QAbstractButton;

namespace vt {
class Station;
}

// Prints the time from a click on StopBut to the poll that carries the stop
// bit, written to the port, while a preset reload holds the link; measured in
// real time on the station's own port (a pseudo-terminal in the benchmark).
// Returns 0, or 1 when no stop could be measured.
int printStopLatency(QCoreApplication& app, vt::Station& station, QAbstractButton& stopButton, int stops);
