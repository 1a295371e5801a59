#include "OperatorActions.h"

#include "MoveMonitor.h"
#include "Station.h"

namespace vt::fuzz {

namespace {

// Every operation the operator can reach, by the control it sits behind.
//
// To add one: append a row {"Name", endsSession, [](Station& s, FuzzInput& in) { ... }}
// that calls the station's operation (or the model's, through the station's
// accessor) exactly as the window's control does. Take arguments from in
// (in.byte(), in.u16(), in.flag(), in.bytes(n)); past the end of the input
// they read as zeros. Keep the rows in the order of the window's controls; a
// new row anywhere is fine, the fuzzer's corpus adapts.
const OperatorAction kActions[] = {
    {"Start", false, [](Station& s, FuzzInput&) { s.startClicked(); }},
    {"Exit", true, [](Station& s, FuzzInput&) { s.exitClicked(); }},
    {"Stop", false, [](Station& s, FuzzInput&) { s.stopClicked(); }},
    {"Fault Reset", false, [](Station& s, FuzzInput&) { s.resetClicked(); }},
    {"Camera Help", false, [](Station& s, FuzzInput&) { s.openHelp(HelpTopic::Camera); }},
    {"Tour Help", false, [](Station& s, FuzzInput&) { s.openHelp(HelpTopic::Tour); }},
    {"Start Monitor", false, [](Station& s, FuzzInput&) { s.moveMonitor().toggleRunning(); }},
    {"Restart Monitor", false, [](Station& s, FuzzInput&) { s.moveMonitor().restart(); }},
};

}  // namespace

std::span<const OperatorAction> operatorActions() { return kActions; }

}  // namespace vt::fuzz
