#pragma once
// The operator's operations as the station fuzz target and the soak replay
// them: one named action a control of the window, each calling the station's
// own operation behind that control. The table is in OperatorActions.cpp.

#include "DeviceWatch.h"
#include "FuzzInput.h"

#include <QList>

#include <span>

namespace vt {
class Station;
}

namespace vt::fuzz {

struct OperatorAction {
  const char* name;
  // Ends the session (Exit): the soak leaves it out, the fuzz target keeps it.
  bool endsSession;
  // Runs the operation; any argument it needs (an index, a value, text) comes from in.
  void (*run)(Station& station, FuzzInput& in);
};

std::span<const OperatorAction> operatorActions();

// The serial ports the Port menu lists for the fuzz target and the soak:
// made up, so that a run neither depends on the machine's ports nor pays for
// looking at them.
QList<PresentPort> madeUpPorts();

}  // namespace vt::fuzz
