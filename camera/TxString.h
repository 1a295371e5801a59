#pragma once
// The text of a camera transmit box turned into the bytes for the camera:
// two hex digits a byte (spaces allowed), or text in the Western single-byte
// code page (Windows-1252). Pure functions; the errors carry the operator's message.

#include <QString>

#include <cstdint>
#include <vector>

namespace vt {

inline constexpr int kMaxCameraBytes = 80;
inline constexpr std::uint8_t kCarriageReturn = 0x0D;

struct TxString {
  bool ok = false;
  QString title, text;              // the message when not ok
  std::vector<std::uint8_t> bytes;  // what goes to the camera, the CR included
  QString normalised;               // the box's text after an accepted send
};

// Parses, checks the 80-byte bound (with the CR when cr is set) and builds the normalised text.
TxString parseTxString(const QString& box, bool hex, bool cr);

// The passthrough command 0x62 for a camera (0 or 1) with its bytes.
std::vector<std::uint8_t> CameraPassthroughCommand(int camera, const std::vector<std::uint8_t>& bytes);

}  // namespace vt
