#include "Presets.h"

namespace vt {

Task LoadPresets(SlotLease& lease) {
  LinkEngine* link = lease.link();
  if (!link) co_return;
  lease.holdPending(true);
  for (int n = 0; n < kPresetCount; ++n) {
    if (!co_await lease.send({0x40, static_cast<std::uint8_t>(n)})) break;
    co_await link->nextFrame();
  }
  co_await lease.idleTick();
  lease.holdPending(false);
}

}  // namespace vt
