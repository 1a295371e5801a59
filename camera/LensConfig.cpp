#include "LensConfig.h"

#include "Opcodes.h"

namespace vt {

Payload SetLensConfigCommand(const LensSettings& s) {
  return {0x61, s.Lens1Cfg, s.ZoomMinSpeed[0], s.FocusMinSpeed[0], s.Lens2Cfg, s.ZoomMinSpeed[1], s.FocusMinSpeed[1]};
}

LensConfig::LensConfig(LinkEngine& link, std::function<bool()> uiArmed, QObject* parent)
    : QObject(parent), link_(link), uiArmed_(std::move(uiArmed)) {
  link_.dispatch().add(op::kLensConfig, [this](const RxBuffer& rx, int n) { onReply(rx, n); });
}

void LensConfig::getLensConfig() { link_.command(GetLensConfigCommand(s_)); }
void LensConfig::setLensConfig() { link_.command(SetLensConfigCommand(s_)); }

void LensConfig::setChecked(int cam, int bit, bool on) {
  // Bits 1-6 have check boxes; bit 0 and bit 7 are not the operator's.
  if (uiArmed_() && bit >= 1 && bit <= 6) {
    std::uint8_t& cfg = cam ? s_.Lens2Cfg : s_.Lens1Cfg;
    const std::uint8_t mask = std::uint8_t(1u << bit);
    cfg = on ? std::uint8_t(cfg | mask) : std::uint8_t(cfg & ~mask);
  }
  emit changed();  // a refused click is shown undone
}

void LensConfig::spin(std::uint8_t& value, int step) {
  if (step < 0 && value > 0) --value;
  if (step > 0 && value < 255) ++value;
  emit changed();
}

void LensConfig::spinZoomMin(int cam, int step) { spin(s_.ZoomMinSpeed[cam ? 1 : 0], step); }
void LensConfig::spinFocusMin(int cam, int step) { spin(s_.FocusMinSpeed[cam ? 1 : 0], step); }

void LensConfig::onReply(const RxBuffer& rx, int length) {
  // Payload bytes: RxBuf holds the payload, the LRC and the ETX. A short reply is ignored.
  if (length - 2 < 7) return;
  s_.Lens1Cfg = rx[1] & 0x7F;
  s_.ZoomMinSpeed[0] = rx[2];
  s_.FocusMinSpeed[0] = rx[3];
  s_.Lens2Cfg = rx[4] & 0x7F;
  s_.ZoomMinSpeed[1] = rx[5];
  s_.FocusMinSpeed[1] = rx[6];
  reported_ = s_;
  emit changed();
}

}  // namespace vt
