#pragma once
// The "Keyboard" window, from the Help menu: every key the station knows,
// the jog keys of the Jog tab and the hotkeys of the main window. Not modal;
// closing only hides it.

#include <QWidget>

namespace vt {

struct Hotkey;

class KeyboardBox : public QWidget {
  Q_OBJECT
 public:
  explicit KeyboardBox(const std::vector<Hotkey>& hotkeys, QWidget* parent = nullptr);
};

}  // namespace vt
