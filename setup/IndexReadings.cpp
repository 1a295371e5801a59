#include "IndexReadings.h"

#include "ReplyBytes.h"

namespace vt {

IndexReadings::IndexReadings(LinkEngine& link, QObject* parent) : QObject(parent), link_(link) {
  // The answers of both slow commands; an answer of another opcode carries
  // that opcode's layout, not index readings.
  link_.dispatch().add(kEncoderAlign.opcode, kHomingCycle.opcode, [this](const RxBuffer& rx, int n) {
    if (replyHas(n, 5)) ShowIndexReadings(rx);
  });
}

void IndexReadings::setRunning(bool on) {
  running_ = on;
  emit runningChanged(on);
}

void IndexReadings::ShowIndexReadings(const RxBuffer& rx) {
  reading_[0] = signedField(rx, 1);
  reading_[1] = signedField(rx, 3);
  emit readingsChanged();
}

Task IndexReadings::run(SlowCommand command) {
  if (running_ || !link_.portIsOpen()) co_return;
  setRunning(true);
  // Undone by destruction too, so that a sequence cancelled mid-wait leaves
  // neither the long reply timeout nor the running flag behind.
  struct Restore {
    IndexReadings& self;
    int afterMs;
    bool armed = false;
    ~Restore() {
      if (armed) self.link_.setReplyTimeout(afterMs);
      self.waiting_ = false;
      self.setRunning(false);
    }
  } restore{*this, command.afterMs};

  SlotLease lease = co_await link_.acquireSlot();
  // The poll stays suspended from the command until the answer.
  lease.holdPending(true);
  link_.setReplyTimeout(command.waitMs);
  restore.armed = true;
  Payload p{command.opcode};
  if (!co_await lease.send(std::move(p))) co_return;
  // Bounded by the long reply timeout, counted from the command; the port
  // closing ends it too. Without an answer the readings keep what they showed.
  waiting_ = true;
  co_await answerTo(command);
  waiting_ = false;
}

// Another frame that comes meanwhile (a late answer to the frame before,
// noise, another unit) leaves the wait going for what is left of its bound.
// The command's own answer ends it, spoiled or not: a spoiled one cannot be
// shown, and the unit, done, sends no other.
Task IndexReadings::answerTo(SlowCommand command) {
  const qint64 untilUs = link_.nowUs() + qint64(command.waitMs) * 1000;
  for (;;) {
    const std::optional<FrameEvent> frame = co_await link_.nextFrame();
    if (!frame ||
        (frame->opcode == command.opcode && (lrcHeld(frame->outcome) || frame->outcome == FrameOutcome::BadLrc)))
      co_return;
    const qint64 leftUs = untilUs - link_.nowUs();
    if (leftUs <= 0) co_return;
    link_.setReplyTimeout(int((leftUs + 999) / 1000));
  }
}

void IndexReadings::abandon() {
  // The running reply timeout restarts with the new interval and runs out at once.
  if (waiting_) link_.setReplyTimeout(0);
}

}  // namespace vt
