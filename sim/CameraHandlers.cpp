// The camera side: serial port settings and answer timeouts of the two
// camera ports, the passthrough to the cameras, video and power switching,
// auxiliary outputs and the lens configuration. The passthrough puts the
// bytes on the camera's line; its answer comes back in the poll replies once
// it is complete (CameraLine).

#include "Handlers.h"

namespace vt::sim {

namespace {

constexpr std::uint8_t kStoreAsPowerUp = 0x40;

Reply cameraPorts(SimState& s, const Command& c) { return byteRegister(c, s.cameras.portSettings); }

Reply cameraTimeouts(SimState& s, const Command& c) { return byteRegister(c, s.cameras.timeouts); }

Reply auxOutputs(SimState& s, const Command& c) {
  return byteRegister(c, std::span<std::uint8_t>(&s.cameras.aux, 1), 0x0F);
}

Reply videoPower(SimState& s, const Command& c) {
  if (!c.has(2)) return std::nullopt;
  Cameras& cam = s.cameras;
  if (!c.isGet()) {
    cam.videoPower = c[1] & 0x0F;
    if (c[1] & kStoreAsPowerUp) cam.powerUpVideoPower = cam.videoPower;
  }
  return Answer{{c.opcode(), cam.videoPower}};
}

// Bit 7 of a configuration byte is not part of the setting (in byte 1 it marks the get).
Reply lensConfig(SimState& s, const Command& c) {
  auto& cfg = s.cameras.lensConfig;
  if (!c.isGet()) {
    if (!c.has(1 + cfg.size())) return std::nullopt;
    for (std::size_t i = 0; i < cfg.size(); ++i) cfg[i] = c[1 + i];
    cfg[0] &= 0x7F;
    cfg[3] &= 0x7F;
  }
  Answer a{{c.opcode()}};
  a.payload.insert(a.payload.end(), cfg.begin(), cfg.end());
  return a;
}

// Byte 1: camera in bit 7, data length in bits 6-0; the data follows.
Reply passthrough(SimState& s, const Command& c) {
  if (!c.has(2)) return std::nullopt;
  const int camera = c[1] >> 7;
  const auto data = c.from(2).first(std::min<std::size_t>(c[1] & 0x7F, c.from(2).size()));
  s.cameras.send(camera, data);
  return Answer{{c.opcode(), c[1]}};
}

}  // namespace

void addCameraHandlers(HandlerTable& t) {
  t[0x60] = &cameraPorts;
  t[0x61] = &lensConfig;
  t[0x62] = &passthrough;
  t[0x63] = &videoPower;
  t[0x65] = &cameraTimeouts;
  t[0x66] = &auxOutputs;
}

}  // namespace vt::sim
