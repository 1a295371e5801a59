/*
 * Builds the list of keys, each paired with the station call it runs; nothing is bound to the
 * keyboard here. The actions hold the station by reference, so it must outlive the list.
 */
#include "Hotkeys.h"

#include "MoveTo.h"
#include "PresetTable.h"
#include "Station.h"

namespace vt {

std::vector<Hotkey> hotkeys(Station& station) {
  std::vector<Hotkey> keys;
  // Each action captures its own copy of n, so Ctrl+3 still recalls preset 3 after the loop.
  for (int n = 0; n <= 9; ++n)
    keys.push_back({QStringLiteral("Ctrl+%1").arg(n), QStringLiteral("Move to preset %1").arg(n),
                    QStringLiteral("HotkeyPreset(%1)").arg(n), [&station, n] { station.presets().recallPreset(n); }});
  keys.push_back({QStringLiteral("Ctrl+H"), QStringLiteral("Move to home (preset 31)"), QStringLiteral("HotkeyHome"),
                  [&station] { station.moveTo().moveHome(); }});
  keys.push_back({QStringLiteral("Esc"), QStringLiteral("Stop moves, tours and jogs"), QStringLiteral("HotkeyStop"),
                  [&station] { station.stopClicked(); }});
  return keys;
}

}  // namespace vt
