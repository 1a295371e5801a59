#include "OperatorActions.h"

#include "FactorySettings.h"
#include "Housekeeping.h"
#include "MotionProfile.h"
#include "Station.h"
#include "UnitIdentity.h"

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
    // Status panel: the address the station talks to.
    {"CurrIDScroll", false, [](Station& s, FuzzInput& in) { s.unitIdentity().selectUnit(in.byte() % 100); }},
    // Setup tab. The scroll bars pass values within their ranges, as a scroll bar does.
    {"Profile scroll bar", false,
     [](Station& s, FuzzInput& in) {
       const int p = in.byte() % MotionProfile::Count;
       const ScrollSetting& bar = s.motionProfile().param(p);
       s.motionProfile().setParam(p, bar.min + in.byte() % (bar.max - bar.min + 1));
     }},
    {"GetRateBut", false, [](Station& s, FuzzInput&) { s.motionProfile().get(); }},
    {"SetRateBut", false, [](Station& s, FuzzInput&) { s.motionProfile().set(); }},
    {"GetCenBut", false, [](Station& s, FuzzInput&) { s.housekeeping().getCentre(); }},
    {"SetCenBut", false, [](Station& s, FuzzInput&) { s.housekeeping().setCentre(); }},
    {"EncHomeBut", false, [](Station& s, FuzzInput&) { s.homingClicked(); }},
    {"TOScroll", false, [](Station& s, FuzzInput& in) { s.housekeeping().setCommTimeout(in.byte() % 121); }},
    {"GetTOBut", false, [](Station& s, FuzzInput&) { s.housekeeping().getCommTimeout(); }},
    {"SetTOBut", false, [](Station& s, FuzzInput&) { s.housekeeping().sendCommTimeout(); }},
    {"RevBut", false, [](Station& s, FuzzInput&) { s.housekeeping().getRev(); }},
    {"GetIDBut", false, [](Station& s, FuzzInput&) { s.unitIdentity().getId(); }},
    {"IDScroll", false, [](Station& s, FuzzInput& in) { s.unitIdentity().setNewId(in.byte() % 100); }},
    {"BSetIDBut", false, [](Station& s, FuzzInput&) { s.unitIdentity().setIdBroadcast(); }},
    {"SetIDBut", false, [](Station& s, FuzzInput&) { s.unitIdentity().setIdAddressed(); }},
    {"HeatOp", false, [](Station& s, FuzzInput& in) { s.housekeeping().chooseHeater(in.byte() % 3); }},
    {"GetHeatBut", false, [](Station& s, FuzzInput&) { s.housekeeping().getHeater(); }},
    // Factory tab (its password cover only hides the controls; the password
    // check is left out, a key derivation would slow every run for nothing
    // the link sees).
    {"Factory scroll bar", false,
     [](Station& s, FuzzInput& in) {
       const int b = in.byte() % FactorySettings::BarCount;
       const ScrollSetting& bar = s.factory().bar(b);
       s.factory().setBar(b, bar.min + in.u16() % (bar.max - bar.min + 1));
     }},
    {"Enc Used / Con Rotation", false,
     [](Station& s, FuzzInput& in) { s.factory().setFlag(in.byte() % FactorySettings::FlagCount, in.flag()); }},
    {"RevCheck", false, [](Station& s, FuzzInput& in) { s.factory().setDirection(in.byte() % 4, in.flag()); }},
    {"GetPStepBut / GetTStepBut", false, [](Station& s, FuzzInput& in) { s.factory().getStepRates(in.byte() & 1); }},
    {"SetPStepBut / SetTStepBut", false, [](Station& s, FuzzInput& in) { s.factory().setStepRates(in.byte() & 1); }},
    {"GetResBut", false, [](Station& s, FuzzInput&) { s.factory().getEncoderSetup(); }},
    {"SetResBut", false, [](Station& s, FuzzInput&) { s.factory().setEncoderSetup(); }},
    {"GetRevBut", false, [](Station& s, FuzzInput&) { s.factory().getDirections(); }},
    {"SetRevBut", false, [](Station& s, FuzzInput&) { s.factory().setDirections(); }},
    {"InitEncBut", false, [](Station& s, FuzzInput&) { s.encoderAlignClicked(); }},
};

}  // namespace

std::span<const OperatorAction> operatorActions() { return kActions; }

}  // namespace vt::fuzz
