#pragma once
// The tab pages of SSTab1, by index: what the jog model, the station and the
// window all mean by a tab number.

namespace vt {

enum Tab { TabJog = 0, TabMoveTo, TabPresets, TabTours, TabCamera, TabSetup, TabMoveMon, TabFactory, TabCount };

}  // namespace vt
