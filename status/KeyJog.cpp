/*
 * Keeps the list of held jog keys and works out the bytes they ask for. keyJogRow() looks a key up
 * in the constant table, press() stores the row found, release() removes it, and bytes() builds
 * the result afresh from the rows still held, at the chosen speed or at full speed with Shift.
 * Nothing is sent from here; the caller fetches the bytes after each change.
 */
#include "KeyJog.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vt {

namespace {

// Pan: bit 0 set turns CW; tilt: bit 0 set goes up; zoom: bit 0 set zooms
// out; focus: bit 0 set focuses far. Those are the pad's and the strips' directions.
constexpr std::array<KeyJogRow, 12> kTable{{
    {Qt::Key_Left, false, JogAxis::Pan, false, "Left", "Pan CCW"},
    {Qt::Key_Right, false, JogAxis::Pan, true, "Right", "Pan CW"},
    {Qt::Key_Up, false, JogAxis::Tilt, true, "Up", "Tilt up"},
    {Qt::Key_Down, false, JogAxis::Tilt, false, "Down", "Tilt down"},
    {Qt::Key_PageUp, false, JogAxis::Zoom1, false, "Page Up", "Zoom camera 1 in"},
    {Qt::Key_PageDown, false, JogAxis::Zoom1, true, "Page Down", "Zoom camera 1 out"},
    {Qt::Key_Home, false, JogAxis::Focus1, false, "Home", "Focus camera 1 near"},
    {Qt::Key_End, false, JogAxis::Focus1, true, "End", "Focus camera 1 far"},
    {Qt::Key_PageUp, true, JogAxis::Zoom2, false, "Ctrl+Page Up", "Zoom camera 2 in"},
    {Qt::Key_PageDown, true, JogAxis::Zoom2, true, "Ctrl+Page Down", "Zoom camera 2 out"},
    {Qt::Key_Home, true, JogAxis::Focus2, false, "Ctrl+Home", "Focus camera 2 near"},
    {Qt::Key_End, true, JogAxis::Focus2, true, "Ctrl+End", "Focus camera 2 far"},
}};

bool isPanOrTilt(JogAxis a) { return a == JogAxis::Pan || a == JogAxis::Tilt; }

}  // namespace

std::uint8_t jogByte(int speed, bool directionBit) {
  return std::uint8_t(std::clamp(speed, 0, kFullJogSpeed) * 2 + (directionBit ? 1 : 0));
}

std::uint8_t& jogByteOf(JogBytes& b, JogAxis axis) {
  switch (axis) {
    case JogAxis::Pan:
      return b.pan;
    case JogAxis::Tilt:
      return b.tilt;
    case JogAxis::Zoom1:
      return b.zoom1;
    case JogAxis::Focus1:
      return b.focus1;
    case JogAxis::Zoom2:
      return b.zoom2;
    default:
      return b.focus2;
  }
}

std::span<const KeyJogRow> keyJogTable() { return kTable; }

const KeyJogRow* keyJogRow(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) return nullptr;
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  for (const KeyJogRow& r : kTable) {
    // The arrows pan and tilt with or without Ctrl; the lens keys pick the camera by it.
    if (r.key == key && (r.ctrl == ctrl || (isPanOrTilt(r.axis) && ctrl))) return &r;
  }
  return nullptr;
}

int keyJogSpeed(int percent) {
  // 50 per cent gives 63.5, rounded to 64; 0 per cent gives 0, raised to 1 so that a held key
  // still moves.
  return std::max(1, int(std::lround(std::clamp(percent, 0, 100) * kFullJogSpeed / 100.0)));
}

bool KeyJog::press(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  const KeyJogRow* row = keyJogRow(key, modifiers);
  if (!row) return false;
  modifiersChanged(modifiers);
  const bool isHeld = std::any_of(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
  // The row is fixed at the press, so Ctrl changing later does not switch a held lens key to the
  // other camera. A key is listed once at most, which lets release() stop after removing one
  // entry.
  if (!autoRepeat && !isHeld) held_.push_back({key, row});
  return true;
}

bool KeyJog::release(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  const auto it = std::find_if(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
  // A held key is let go whatever the modifiers say now (Ctrl may have been let go first).
  if (it == held_.end() && !keyJogRow(key, modifiers)) return false;
  // An auto-repeat release is reported as taken but leaves the key held, or the motion would
  // stutter.
  if (!autoRepeat && it != held_.end()) held_.erase(it);
  modifiersChanged(modifiers);
  return true;
}

void KeyJog::modifiersChanged(Qt::KeyboardModifiers modifiers) { fast_ = modifiers.testFlag(Qt::ShiftModifier); }

void KeyJog::clear() { held_.clear(); }

void KeyJog::setSpeedPercent(int percent) { percent_ = std::clamp(percent, 1, 100); }

JogBytes KeyJog::bytes(bool panAxis, bool tiltAxis) const {
  JogBytes b;
  const int speed = fast_ ? kFullJogSpeed : keyJogSpeed(percent_);
  // Rows come in the order of pressing and later ones overwrite earlier ones on the same axis.
  // With Left and then Right held at 50 per cent, pan is first 128, then 129; once Right is let
  // go, Left counts again and pan is 128.
  for (const Held& h : held_) {
    const JogAxis a = h.row->axis;
    if ((a == JogAxis::Pan && !panAxis) || (a == JogAxis::Tilt && !tiltAxis)) continue;
    jogByteOf(b, a) = jogByte(speed, h.row->directionBit);
  }
  return b;
}

}  // namespace vt
