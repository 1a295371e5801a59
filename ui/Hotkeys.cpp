/*
 * Lists twelve key bindings as plain data for the caller to turn into actions; the callbacks hold
 * `presets` and `moveTo` by reference, so both must outlive the list.
 */
#include "Hotkeys.h"

#include "MoveTo.h"
#include "PresetTable.h"

namespace vt {

std::vector<Hotkey> hotkeys(PresetTable& presets, MoveTo& moveTo, const std::function<void()>& stop) {
  std::vector<Hotkey> keys;
  // n is captured by value: 3 gives Ctrl+3, HotkeyPreset(3) and recallPreset(3).
  for (int n = 0; n <= 9; ++n)
    keys.push_back({QStringLiteral("Ctrl+%1").arg(n), QStringLiteral("Move to preset %1").arg(n),
                    QStringLiteral("HotkeyPreset(%1)").arg(n), [&presets, n] { presets.recallPreset(n); }});
  keys.push_back({QStringLiteral("Ctrl+H"), QStringLiteral("Move to home (preset 31)"), QStringLiteral("HotkeyHome"),
                  [&moveTo] { moveTo.moveHome(); }});
  keys.push_back(
      {QStringLiteral("Esc"), QStringLiteral("Stop moves, tours and jogs"), QStringLiteral("HotkeyStop"), stop});
  return keys;
}

}  // namespace vt
