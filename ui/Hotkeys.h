#pragma once
// The main window's hotkeys: Ctrl+0 to Ctrl+9 recall presets 0-9 (as a
// double-click in the preset list does), Ctrl+H moves home, Escape stops.
// They work anywhere in the main window once the tabs are enabled.

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace vt {

class MoveTo;
class PresetTable;

struct Hotkey {
  QString keys;    // as a key sequence reads, "Ctrl+3"
  QString action;  // what the "Keyboard" window says it does
  QString name;    // object name of its action
  std::function<void()> run;
};

// `stop` is what StopBut does.
std::vector<Hotkey> hotkeys(PresetTable& presets, MoveTo& moveTo, const std::function<void()>& stop);

}  // namespace vt
