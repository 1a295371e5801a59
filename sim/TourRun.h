#pragma once
// A tour run by the simulated unit: it travels to the preset of each entry
// in turn (blanking the video during the move when the entry asks), switches
// the video to the entry's camera when it arrives, dwells the entry's
// seconds, and starts over after the last entry. It runs until the stop flag
// of a poll, a clear of the tour, or a limit or fault of either axis.

#include <QtGlobal>

#include "SimState.h"

namespace vt::sim {

// Starts the tour at its first entry; returns false (and starts nothing) when it has none.
bool startTour(SimState& s, int tour);
// Ends a running tour: the axes brake and blanked video comes back.
void endTour(SimState& s);
// One step of the motion integration at atUs: arrivals, dwells, the next entry.
void stepTour(SimState& s, qint64 atUs);

}  // namespace vt::sim
