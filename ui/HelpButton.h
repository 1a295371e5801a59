#pragma once
// The buttons that open a help text from a tab page: "Camera Help"
// (SerHelpBut) and "Tour Help" (TourHelpBut), with their names and tool tips.

#include "HelpViewer.h"

#include <functional>

class QPushButton;

namespace vt {

// Opens the help text of a topic.
using HelpOpener = std::function<void(HelpTopic)>;

QPushButton* helpButton(const HelpOpener& open, HelpTopic topic);

}  // namespace vt
