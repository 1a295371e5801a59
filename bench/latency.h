#pragma once

class QCoreApplication;
class QAbstractButton;
class QWidget;

namespace vt {
class Station;
}

// Prints the time from a press on the jog pad to the first poll that carries
// the new jog byte, and from a click on StopBut to the poll that carries the
// stop bit, each written to the station's port (a pseudo-terminal of an
// independent simulated unit in the benchmark), in real time, with the fast
// link off and then on. Leaves the fast link as it found it. Returns 0, or 1
// when an action never reached a poll.
int printJogAndStopLatency(QCoreApplication& app, vt::Station& station, QWidget& pad, QAbstractButton& stopButton,
                           int samples);
