/*
 * Splits a status reply into optional fields at fixed byte offsets and formats camera bytes for
 * display. A field the reply is too short for stays unset, which StatusModel takes as no news and
 * not as zero.
 */
#include "StatusReply.h"

#include "Bytes.h"
#include "CodePage1252.h"

#include <algorithm>

namespace vt {

namespace {

constexpr std::size_t kPanStatus = 5, kTiltStatus = 6, kUnitStatus = 7, kFirstLens = 8;
constexpr std::size_t kCameraCounts = 12, kFirstCameraByte = 14;

std::optional<std::uint8_t> byteAt(std::span<const std::uint8_t> r, std::size_t i) {
  if (i < r.size()) return r[i];
  return std::nullopt;
}

void decodeCameras(std::span<const std::uint8_t> r, StatusReply& out) {
  if (r.size() < kCameraCounts + 2) return;
  std::size_t at = kFirstCameraByte;
  for (std::size_t cam = 0; cam < 2; ++cam) {
    // A count beyond the end is cut: in a 17-byte reply with counts 2 and 5, the first camera gets
    // bytes 14 and 15 and the second only byte 16. A count of 0 leaves that camera unset.
    const std::size_t count = std::min<std::size_t>(r[kCameraCounts + cam], r.size() - at);
    if (count > 0)
      out.camera[cam] =
          std::vector<std::uint8_t>(r.begin() + std::ptrdiff_t(at), r.begin() + std::ptrdiff_t(at + count));
    at += count;
  }
}

}  // namespace

StatusReply decodeStatusReply(std::span<const std::uint8_t> r) {
  StatusReply out;
  if (r.empty()) return out;
  out.panStatus = byteAt(r, kPanStatus);
  out.tiltStatus = byteAt(r, kTiltStatus);
  out.unitStatus = byteAt(r, kUnitStatus);
  for (std::size_t i = 0; i < out.lens.size(); ++i) out.lens[i] = byteAt(r, kFirstLens + i);
  // Byte 7 being present proves that bytes 1 to 4 are too, so the angles need no checks of their
  // own.
  if (out.unitStatus) {
    out.destinationReport = BitIsSet(*out.unitStatus, kUnitDestinationReport);
    out.angles = std::array<float, 2>{decodeAngle(r[1], r[2]), decodeAngle(r[3], r[4])};
  }
  if (r[0] == 0x31) decodeCameras(r, out);
  return out;
}

QString cameraReplyText(std::span<const std::uint8_t> bytes, bool hex) {
  QString text;
  for (std::uint8_t b : bytes) {
    if (!hex) {
      text += QString(cp1252Char(b));
      continue;
    }
    if (!text.isEmpty()) text += QLatin1Char(' ');
    // Each byte takes two digits: 0x05 and 0xAB give "05 AB".
    text += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  }
  return text;
}

}  // namespace vt
