#include "Presets.h"

namespace vt {

Task LoadPresets(SlotLease& lease) {
  LinkEngine* link = lease.link();
  if (!link) co_return;
  lease.holdPending(true);
  for (int n = 0; n < kPresetCount; ++n) {
    // The payload is built outside the co_await: GCC 12 cannot keep a braced list across a suspension.
    Payload read{0x40, static_cast<std::uint8_t>(n)};
    if (!co_await lease.send(std::move(read))) break;
    co_await link->nextFrame();
  }
  co_await lease.idleTick();
  lease.holdPending(false);
}

}  // namespace vt
