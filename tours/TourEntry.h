#pragma once
// A tour entry as it travels (two bytes), as one row of ScriptList shows it,
// and where an entry reply puts its row. Pure code.

#include <QString>

#include <cstdint>

namespace vt {

inline constexpr int kTours = 3;
inline constexpr std::uint8_t kNoStep = 255;     // entry reply: there is no such entry
inline constexpr std::uint8_t kEmptyTour = 255;  // execute reply: the tour has no entries
inline constexpr int kMaxDwell = 99;             // WaitScroll's range is 0 to kMaxDwell seconds
inline constexpr int kMaxTourEntries = 64;       // a tour holds no more; a count above it is not believed

// Video source switched to at the end of the move: CamSel(0), CamSel(1), CamSel(2).
enum class TourCamera { Default = 0, Camera1 = 1, Camera2 = 2 };

struct TourEntry {
  int preset = 0;                           // bits 5-0 of A
  TourCamera camera = TourCamera::Default;  // bits 7-6 of A
  int dwell = 0;                            // seconds, bits 6-0 of B
  bool blank = false;                       // bit 7 of B: the video is blanked during the move
};

struct EntryBytes {
  std::uint8_t a = 0;
  std::uint8_t b = 0;
  friend bool operator==(const EntryBytes&, const EntryBytes&) = default;
};

EntryBytes packEntry(const TourEntry& e);
// The preset an entry goes to (bits 5-0 of A).
constexpr int entryPreset(EntryBytes bytes) { return bytes.a & 0x3F; }
// The row of ScriptList, 32 characters: step, preset, dwell, camera select and blank.
// The camera select is shown as it travels (bits 7-6 of A), 3 included.
QString formatTourRow(int step, EntryBytes bytes);
// The row of an entry the unit did not report: its step, "--" in every other field.
QString formatUnreadTourRow(int step);
// Label2(22): "Dwell 1 Sec", "Dwell 0 Secs", "Dwell 15 Secs".
QString dwellText(int seconds);

// What an entry reply (0x51 read, 0x52 appended, 0x55 replaced) does to a
// list of `rows` rows. A read reply names its own row: it refreshes that row
// (the last one too), appends only the next one, and one beyond that is a
// late reply with no row to fill.
enum class Placement {
  InPlace,      // replace row `step` and select it
  ReplaceLast,  // the last row replaced: remove it, append the new one, select it
  Append,       // append at the end, selection unchanged
  Ignore,       // step 255, or a read reply beyond the next row: nothing
};
Placement placeEntry(int rows, int step, std::uint8_t opcode);

// The tour a reload selects: 0 and 1 as they are, anything else as 2.
constexpr int reloadTour(int currTour) { return currTour == 0 || currTour == 1 ? currTour : 2; }

}  // namespace vt
