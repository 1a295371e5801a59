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
  if (!co_await lease.send({0x56, t})) co_return;
  co_await link_.nextFrame();
  if (tourCount_ == 0) co_return;
  lease.holdPending(true);
  for (int i = 0; i < tourCount_; ++i) {
    if (!co_await lease.send({0x51, t, static_cast<std::uint8_t>(i)})) break;
    co_await link_.nextFrame();
  }
  lease.holdPending(false);
}

}  // namespace vt
