/*
 * Turns the link's health and the frames received into one status text. Health changes, a changed
 * reply address and the one-second tick all lead to render(), which signals only when the text
 * differs from the last.
 */
#include "SilenceNote.h"

namespace vt {

SilenceNote::SilenceNote(LinkEngine& link, Clock& clock, QObject* parent)
    : QObject(parent), link_(link), clock_(clock), tick_(clock.createTimer()) {
  tick_->setInterval(1000);
  tick_->onTimeout = [this] { render(); };
  connect(&link_, &LinkEngine::healthChanged, this, &SilenceNote::onHealth);
  connect(&link_, &LinkEngine::frameEvent, this, &SilenceNote::onFrame);
}

SilenceNote::~SilenceNote() { tick_->stop(); }

void SilenceNote::onHealth(LinkHealth health) {
  // The count goes on only while it is shown; each second changes it.
  if (health == LinkHealth::NotAnswering)
    tick_->start();
  else
    tick_->stop();
  // Going to NotAnswering keeps the address: replies from another unit may have been heard before
  // the link was judged silent.
  if (health == LinkHealth::Answering || health == LinkHealth::Closed) heardAddress_ = -1;
  render();
}

void SilenceNote::onFrame(const FrameEvent& event) {
  if (event.tx) return;
  const int before = heardAddress_;
  if (event.outcome == FrameOutcome::WrongAddress)
    heardAddress_ = event.address;
  else if (event.outcome == FrameOutcome::Good)
    heardAddress_ = -1;
  if (heardAddress_ != before) render();
}

void SilenceNote::render() {
  QString t;
  if (link_.health() == LinkHealth::NotAnswering) {
    // Whole seconds, rounded down: 2999999 microseconds of silence still show as 2 s.
    const qint64 seconds = (clock_.nowUs() - link_.healthSinceUs()) / 1000000;
    t = QStringLiteral("No reply from unit %1 for %2 s").arg(link_.pollAddress()).arg(seconds);
    if (heardAddress_ >= 0) t += QStringLiteral("; replies come from address %1").arg(heardAddress_);
  }
  if (t == text_) return;
  text_ = t;
  emit changed();
}

}  // namespace vt
