#include "OperatorActions.h"

#include "JogModel.h"
#include "SoftLimits.h"
#include "Station.h"
#include "StatusModel.h"

namespace vt::fuzz {

namespace {

// A pointer position from -8 to 247 pixels, past both ends of the pad and the strips.
double pixel(FuzzInput& in) { return double(in.byte()) - 8.0 + double(in.byte() % 4) * 0.25; }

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
    {"SL Override", false, [](Station& s, FuzzInput&) { s.softLimits().toggleOverride(); }},
    {"PanGauge needle dragged", false,
     [](Station& s, FuzzInput& in) {
       s.status().gauge().needleMoved(in.byte() % 8, double(int(in.u16()) - 32768) / 64);
     }},
    {"JogBox press", false,
     [](Station& s, FuzzInput& in) {
       const double x = pixel(in), y = pixel(in);
       s.jog().padPress(x, y, in.flag(), in.flag());
     }},
    {"JogBox move", false,
     [](Station& s, FuzzInput& in) {
       const double x = pixel(in), y = pixel(in);
       s.jog().padMove(x, y, in.flag());
     }},
    {"JogBox release", false, [](Station& s, FuzzInput&) { s.jog().padRelease(); }},
    {"Lens strip press or move", false,
     [](Station& s, FuzzInput& in) {
       const int strip = in.byte() % 4;
       const double x = pixel(in), y = pixel(in);
       s.jog().lensMove(strip, x, y, in.flag());
     }},
    {"Lens strip release", false, [](Station& s, FuzzInput& in) { s.jog().lensRelease(in.byte() % 4); }},
    {"Jog stops (focus or grab lost)", false, [](Station& s, FuzzInput&) { s.jog().stopJog(); }},
    {"SloCheck", false, [](Station& s, FuzzInput& in) { s.jog().setLowSpeed(in.flag()); }},
    {"SetSLBut", false, [](Station& s, FuzzInput& in) { s.softLimits().setLimitHere(in.byte() % 4); }},
    {"SSTab1", false, [](Station& s, FuzzInput& in) { s.selectTab(in.byte() % TabCount); }},
};

}  // namespace

std::span<const OperatorAction> operatorActions() { return kActions; }

}  // namespace vt::fuzz
