#include "OperatorActions.h"

#include "Station.h"
#include "TourEditor.h"
#include "TourRunner.h"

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
    // The Tours tab.
    {"TourSel", false, [](Station& s, FuzzInput& in) { s.tours().selectTour(in.byte() % kTours); }},
    {"Option1", false,
     [](Station& s, FuzzInput& in) { s.tours().setAddMode(TourEditor::AddMode(int(in.byte() % 4) - 1)); }},
    {"WaitScroll", false, [](Station& s, FuzzInput& in) { s.tours().setDwell(in.byte() % (kMaxDwell + 1)); }},
    {"CamSel", false, [](Station& s, FuzzInput& in) { s.tours().setCamera(TourCamera(in.byte() % 3)); }},
    {"VBlankCheck", false, [](Station& s, FuzzInput& in) { s.tours().setBlank(in.flag()); }},
    {"ExecScriptBut", false, [](Station& s, FuzzInput&) { s.tourRunner().execute(); }},
    {"ClearScriptBut", false, [](Station& s, FuzzInput&) { s.tours().clearTour(); }},
    {"Command3", false, [](Station& s, FuzzInput&) { s.tours().requestCount(); }},
    {"ScriptList click", false, [](Station& s, FuzzInput& in) { s.tours().selectRow(int(in.byte()) - 1); }},
    {"ScriptList double-click", false,
     [](Station& s, FuzzInput& in) {
       s.tours().selectRow(int(in.byte()) - 1);
       s.tours().deleteEntry();
     }},
    {"ScriptPreList double-click", false,
     [](Station& s, FuzzInput& in) {
       s.tours().selectPickerRow(int(in.byte()) - 1);
       s.tours().addPreset();
     }},
};

}  // namespace

std::span<const OperatorAction> operatorActions() { return kActions; }

}  // namespace vt::fuzz
