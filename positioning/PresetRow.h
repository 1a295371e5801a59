#pragma once
// A preset as the unit reports it (replies 40-43) and as one row of the
// preset list shows it. Pure code.

#include "Reception.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vt {

inline constexpr int kPresetCount = 32;
inline constexpr int kHomePreset = 31;

struct PresetRecord {
  int number = 0;
  int pan = 0;   // hundredths of a degree
  int tilt = 0;  // hundredths of a degree
  std::uint8_t zoom1 = 0, focus1 = 0, zoom2 = 0, focus2 = 0;
  friend bool operator==(const PresetRecord&, const PresetRecord&) = default;
};

// The record of a preset reply: n, pan, tilt (angle fields), zoom 1, focus 1,
// zoom 2, focus 2. Nothing for a reply too short to carry it.
std::optional<PresetRecord> decodePresetReply(const RxBuffer& rx, int length);

// The preset lies at these angles (degrees, as a report gives them in
// tenths): a move to it reports them as its destination.
bool presetStandsAt(const PresetRecord& preset, float pan, float tilt);

// Hundredths of a degree with the pattern "#0.00": -1230 gives "-12.30".
QString formatHundredths(int hundredths);

// The 46-character row: number (4), pan (8), tilt (8) and the four lens
// positions (5 each), right-aligned, one blank between fields.
QString formatPresetRow(const PresetRecord& p);
// The row of a preset the unit did not report: its number, "--" in every other field.
QString formatUnreadPresetRow(int n);

}  // namespace vt
