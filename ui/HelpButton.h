#pragma once
// The buttons that open a help text from a tab page: "Camera Help"
// (SerHelpBut) and "Tour Help" (TourHelpBut), with their names and tool tips.

#include "HelpViewer.h"

class QPushButton;

namespace vt {

class Station;

QPushButton* helpButton(Station& station, HelpTopic topic);

}  // namespace vt
