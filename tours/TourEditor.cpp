#include "TourEditor.h"

namespace vt {

TourEditor::TourEditor(LinkEngine& link, QObject* parent) : QObject(parent), link_(link) {
  link_.dispatch().add(0x56, [this](const RxBuffer& rx, int) { onCountReply(rx); });
}

void TourEditor::onCountReply(const RxBuffer& rx) {
  currTour_ = rx[1];
  tourCount_ = rx[2];
  emit changed();
}

Task TourEditor::SelectTour(SlotLease& lease, int tour) {
  currTour_ = tour;
  emit changed();
  const auto t = static_cast<std::uint8_t>(tour);
  // Payloads are built outside the co_await: GCC 12 cannot keep a braced list across a suspension.
  Payload count{0x56, t};
  if (!co_await lease.send(std::move(count))) co_return;
  co_await link_.nextFrame();
  if (tourCount_ == 0) co_return;
  lease.holdPending(true);
  for (int i = 0; i < tourCount_; ++i) {
    Payload entry{0x51, t, static_cast<std::uint8_t>(i)};
    if (!co_await lease.send(std::move(entry))) break;
    co_await link_.nextFrame();
  }
  lease.holdPending(false);
}

}  // namespace vt
