#include "LinkEngine.h"

#include "Bytes.h"
#include "WireDecode.h"

#include <algorithm>

namespace vt {

namespace {
constexpr int kPollIntervalMs = 100;
constexpr int kReplyTimeoutMs = 250;

// Reads through to the port and keeps every byte taken, so that a receive
// event's bytes can be shown as they came. Bytes the reception discards are
// read out first, so that they are kept too.
class RecordingSource final : public ByteSource {
 public:
  RecordingSource(ByteSource& src, QByteArray& out) : src_(src), out_(out) {}
  int BytesWaiting() override { return src_.BytesWaiting(); }
  int ReadByte() override {
    const int b = src_.ReadByte();
    out_.append(char(b));
    return b;
  }
  void DiscardInput() override {
    for (int n = src_.BytesWaiting(); n > 0; --n) ReadByte();
    src_.DiscardInput();
  }

 private:
  ByteSource& src_;
  QByteArray& out_;
};

bool completeFrame(FrameOutcome o) {
  return o == FrameOutcome::Good || o == FrameOutcome::Late || o == FrameOutcome::BadLrc ||
         o == FrameOutcome::WrongAddress || o == FrameOutcome::Overrun;
}

LrcCheck checkOf(RxOutcome o) {
  if (o == RxOutcome::Good) return LrcCheck::Held;
  if (o == RxOutcome::BadLrc) return LrcCheck::Failed;
  return LrcCheck::None;
}

}  // namespace

// ---------------------------------------------------------------------------
// SlotLease

SlotLease::SlotLease(SlotLease&& o) noexcept : link_(std::exchange(o.link_, nullptr)), id_(std::exchange(o.id_, 0)) {}

SlotLease& SlotLease::operator=(SlotLease&& o) noexcept {
  if (this != &o) {
    release();
    link_ = std::exchange(o.link_, nullptr);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

void SlotLease::release() {
  if (link_) std::exchange(link_, nullptr)->releaseOwner(id_);
}

SlotLease::SendAwaiter SlotLease::send(Payload payload, int nextTxId) {
  return SendAwaiter{link_, id_, std::move(payload), nextTxId, false};
}

SlotLease::IdleAwaiter SlotLease::idleTick() { return IdleAwaiter{link_, id_, Payload{}, kNoNextTxId, true}; }

void SlotLease::holdPending(bool on) {
  if (!link_) return;
  if (auto* o = link_->find(id_)) o->hold = on;
}

SlotLease::SendAwaiter::~SendAwaiter() {
  if (!link || done) return;
  // Cancelled while waiting: forget the frame it wanted to send.
  if (auto* o = link->find(id)) {
    if (o->slotWaiter == &node) {
      o->slotWaiter = nullptr;
      o->hasFrame = false;
    }
  }
}

bool SlotLease::SendAwaiter::await_ready() {
  LinkEngine::Owner* o = link ? link->find(id) : nullptr;
  if (!o || !link->portIsOpen() || link->pollsOnly_ || (!idle && !LinkEngine::validPayload(payload))) {
    done = true;
    ok = false;
    return true;
  }
  return false;
}

void SlotLease::SendAwaiter::await_suspend(std::coroutine_handle<> h) {
  node.handle = h;
  LinkEngine::Owner* o = link->find(id);
  o->payload = std::move(payload);
  o->nextTxId = nextTxId;
  o->hasFrame = !idle;
  o->slotWaiter = &node;
}

// ---------------------------------------------------------------------------
// Awaiters of the engine

LinkEngine::AcquireAwaiter::~AcquireAwaiter() {
  // Cancelled before it got the slot: leave the queue.
  if (!granted && id && link) link->releaseOwner(id);
}

bool LinkEngine::AcquireAwaiter::await_ready() {
  Owner o;
  o.id = id = link->nextOwnerId_++;
  link->queue_.push_back(std::move(o));
  granted = link->queue_.size() == 1 && !link->pollsOnly_;
  return granted;
}

void LinkEngine::AcquireAwaiter::await_suspend(std::coroutine_handle<> h) {
  node.handle = h;
  link->find(id)->acquireWaiter = &node;
}

SlotLease LinkEngine::AcquireAwaiter::await_resume() {
  granted = true;
  return SlotLease{link, id};
}

bool LinkEngine::FrameAwaiter::await_ready() {
  link->replySeen_ = false;
  if (!link->portIsOpen()) {
    immediate = true;
    return true;
  }
  // The wait is bounded by the reply timeout; it starts counting now if no frame did.
  link->armReplyTimeout();
  return false;
}

void LinkEngine::FrameAwaiter::await_suspend(std::coroutine_handle<> h) {
  node.handle = h;
  link->frameWaiters_.add(&node);
}

// ---------------------------------------------------------------------------
// LinkEngine

LinkEngine::LinkEngine(Clock& clock, QObject* parent)
    : QObject(parent), clock_(clock), pollTimer_(clock.createTimer()), replyTimer_(clock.createTimer()) {
  pollTimer_->setInterval(kPollIntervalMs);
  pollTimer_->onTimeout = [this] { onPollTick(); };
  replyTimer_->setSingleShot(true);
  replyTimer_->setInterval(kReplyTimeoutMs);
  replyTimer_->onTimeout = [this] { onReplyTimeout(); };
}

LinkEngine::~LinkEngine() {
  pollTimer_->stop();
  replyTimer_->stop();
  if (port_) disconnect(port_, nullptr, this, nullptr);
}

void LinkEngine::setPort(PortCtl* port) {
  if (port_ == port) return;
  if (port_) {
    disconnect(port_, nullptr, this, nullptr);
    closePort();
  }
  port_ = port;
  if (port_) {
    connect(port_, &PortCtl::DataArrived, this, &LinkEngine::onDataArrived);
    connect(port_, &PortCtl::PortLost, this, &LinkEngine::onPortLost);
  }
}

int LinkEngine::openPort(const PortConfig& config) {
  if (!port_) return 0;
  pollsOnly_ = false;
  return port_->OpenPort(config);
}

void LinkEngine::closePort() {
  if (port_ && port_->PortIsOpen()) port_->ClosePort();
  linkDown();
}

bool LinkEngine::portIsOpen() const { return port_ && port_->PortIsOpen(); }

void LinkEngine::startPolling() { pollTimer_->start(); }
void LinkEngine::stopPolling() { pollTimer_->stop(); }
bool LinkEngine::polling() const { return pollTimer_->isActive(); }

void LinkEngine::setFastLink(bool on) {
  fastLink_ = on;
  // A tick held for an answer is not lost when the fast link is turned off.
  if (!on && tickHeld_) {
    tickHeld_ = false;
    if (polling() && portIsOpen()) sendDue();
  }
}

void LinkEngine::setReplyTimeout(int ms) { replyTimer_->setInterval(ms); }
int LinkEngine::replyTimeout() const { return replyTimer_->interval(); }

void LinkEngine::setIcon(LinkIcon icon) {
  if (icon_ == icon) return;
  icon_ = icon;
  emit iconChanged(icon);
}

LinkEngine::Owner* LinkEngine::find(quint64 id) {
  for (Owner& o : queue_)
    if (o.id == id) return &o;
  return nullptr;
}

LinkEngine::Owner* LinkEngine::head() { return queue_.empty() ? nullptr : &queue_.front(); }

bool LinkEngine::CmdPending() const {
  if (queue_.empty() || pollsOnly_) return false;
  const Owner& h = queue_.front();
  return h.isFrame || h.hold || h.slotWaiter != nullptr;
}

bool LinkEngine::command(Payload payload, int nextTxId) {
  if (!portIsOpen() || pollsOnly_ || !validPayload(payload)) return false;
  Owner o;
  o.id = nextOwnerId_++;
  o.isFrame = true;
  o.payload = std::move(payload);
  o.nextTxId = nextTxId;
  o.hasFrame = true;
  queue_.push_back(std::move(o));
  return true;
}

LinkEngine::AcquireAwaiter LinkEngine::acquireSlot() { return AcquireAwaiter{this}; }
LinkEngine::FrameAwaiter LinkEngine::nextFrame() { return FrameAwaiter{this}; }

void LinkEngine::releaseOwner(quint64 id) {
  if (queue_.empty()) return;
  if (queue_.front().id == id) {
    // A sequence destroyed by a cancellation hands nothing on: the next owner
    // gets the slot at the next poll tick, not in the middle of the teardown.
    if (TaskScope::cancelling())
      queue_.pop_front();
    else
      popHead();
    return;
  }
  auto it = std::find_if(queue_.begin(), queue_.end(), [id](const Owner& o) { return o.id == id; });
  if (it != queue_.end()) queue_.erase(it);
}

void LinkEngine::popHead() {
  queue_.pop_front();
  promoteHead();
}

void LinkEngine::promoteHead() {
  Owner* h = head();
  if (!h || !h->acquireWaiter || pollsOnly_) return;
  WaitList::Node* n = std::exchange(h->acquireWaiter, nullptr);
  n->handle.resume();
}

void LinkEngine::onPollTick() {
  // A sequence left waiting for the slot (its predecessor was cancelled) gets it now.
  promoteHead();
  // With the fast link a frame may be out between two ticks: the tick waits for its answer.
  if (fastLink_ && awaitingReply_) {
    tickHeld_ = true;
    return;
  }
  sendDue();
}

void LinkEngine::sendDue() {
  tickHeld_ = false;
  if (CmdPending()) {
    grantSlot();
  } else {
    SendPoll();
  }
}

bool LinkEngine::frameDue() const {
  if (queue_.empty() || pollsOnly_) return false;
  const Owner& h = queue_.front();
  return h.isFrame || (h.slotWaiter != nullptr && h.hasFrame);
}

void LinkEngine::afterAnswer(bool good) {
  if (!fastLink_ || awaitingReply_ || !polling() || !portIsOpen()) return;
  if (tickHeld_) {
    sendDue();  // the tick that came meanwhile, late
  } else if (good && frameDue()) {
    grantSlot();
  }
}

void LinkEngine::grantSlot() {
  Owner* h = head();
  if (!h) return;
  // The frame leaves the queue before it is written: whatever reacts to the
  // write (signals, waiters) may change the queue or close the port.
  if (h->isFrame) {
    const Payload payload = std::move(h->payload);
    const int nextTxId = h->nextTxId;
    queue_.pop_front();
    writeFrame(payload, nextTxId, false);
    promoteHead();
    return;
  }
  if (!h->slotWaiter) return;  // the slot goes unused, as when nobody waits in SendCommand
  const quint64 id = h->id;
  if (h->hasFrame) {
    h->hasFrame = false;
    const Payload payload = std::move(h->payload);
    writeFrame(payload, h->nextTxId, false);
    // Whatever reacted to the write may have cancelled the sequence or closed the port.
    h = find(id);
    if (!h || !h->slotWaiter) return;
  }
  WaitList::Node* n = std::exchange(h->slotWaiter, nullptr);
  n->result = 1;
  n->handle.resume();
}

void LinkEngine::pollsOnly() {
  pollsOnly_ = true;
  std::erase_if(queue_, [](const Owner& o) { return o.isFrame; });
  refuseWaitingSends();
}

void LinkEngine::SendPoll() {
  Payload p(8);
  p[0] = 0x31;
  if (lowSpeedJog) CtrlFlags = SetBit(CtrlFlags, kFlagLowSpeedJog);
  p[1] = CtrlFlags;
  p[2] = jog.pan;
  p[3] = jog.tilt;
  p[4] = jog.zoom1;
  p[5] = jog.focus1;
  p[6] = jog.zoom2;
  p[7] = jog.focus2;
  writeFrame(p, kNoNextTxId, true);
}

void LinkEngine::writeFrame(const Payload& payload, int nextTxId, bool poll) {
  const std::size_t n = payload.size();
  std::copy(payload.begin(), payload.end(), txBuf_.begin());
  const std::uint8_t address = nextTxId != kNoNextTxId ? static_cast<std::uint8_t>(nextTxId) : UnitID;
  txBuf_[n] = Calc_LRC(address, std::span<const std::uint8_t>(txBuf_.data(), n));
  const EncodedFrame f = encodeCommand(address, std::span<const std::uint8_t>(txBuf_.data(), n + 1),
                                       poll ? DumpStyle::Poll : DumpStyle::OneShot);
  if (port_ && port_->PortIsOpen()) port_->WriteFrame(f.wire.data(), f.wire.size());
  awaitingReply_ = true;
  answerDue_ = true;
  lastWritePoll_ = poll;
  lastWriteUs_ = clock_.nowUs();
  FrameEvent event;
  event.tx = true;
  event.timeUs = lastWriteUs_;
  event.address = address;
  event.wire = QByteArray(reinterpret_cast<const char*>(f.wire.data()), qsizetype(f.wire.size()));
  event.payload = payload;
  event.opcode = payload[0];
  event.poll = poll;
  emit wireFrame(true, event.wire, LrcCheck::None);
  emit frameEvent(event);
  emit txDump(QString::fromStdString(f.dump));
  armReplyTimeout();
  CtrlFlags = ClearBit(ClearBit(CtrlFlags, kFlagStop), kFlagFaultReset);
  if (poll) CtrlFlags = ClearBit(CtrlFlags, kFlagLowSpeedJog);
  emit frameWritten(payload[0], poll);
  writeWaiters_.resumeAll(1);
}

void LinkEngine::armReplyTimeout() {
  if (!replyTimer_->isActive()) replyTimer_->start();
}

void LinkEngine::onReplyTimeout() {
  setIcon(LinkIcon::BrokenCable);
  noReply_ = true;
  replyTimer_->stop();
  awaitingReply_ = false;
  answerDue_ = false;
  emit replyTimedOut();
  frameWaiters_.resumeAll(0);
  afterAnswer(false);
}

void LinkEngine::onDataArrived() {
  replySeen_ = true;
  if (!port_) return;
  // Only the waits begun before this event end with it; a wait that a reply
  // handler begins during the dispatch waits for the next one.
  WaitList waiting;
  waiting.takeAll(frameWaiters_);
  QByteArray wire;
  RecordingSource source(*port_, wire);
  const RxResult r = receiveFrame(source, UnitID, rxBuf_);
  lastRx_ = r.outcome;
  lastRxAddress_ = r.address;
  lastRxLength_ = r.length;
  if (r.bytesSeen()) {
    replyTimer_->stop();
    awaitingReply_ = false;
  }
  if (!wire.isEmpty()) {
    emit wireFrame(false, wire, checkOf(r.outcome));
    emit frameEvent(receivedEvent(r, std::move(wire)));
  }
  if (r.address >= 0 && r.address < 100) {
    QString identity = QStringLiteral("Currently Receiving ID Of %1").arg(r.address);
    // Announced only when it changes: every reply carries it, the window need not redraw for each.
    if (identity != receivedIdentity_) {
      receivedIdentity_ = std::move(identity);
      emit receivedIdentityChanged(receivedIdentity_);
    }
  }
  if (r.hasDump) emit rxDump(QString::fromStdString(r.dump));

  switch (r.outcome) {
    case RxOutcome::Good:
      noReply_ = false;
      setIcon(LinkIcon::Handshake);
      lastOpcode_ = rxBuf_[0];
      dispatch_.dispatch(rxBuf_, r.length);
      break;
    case RxOutcome::BadLrc:
      noReply_ = true;
      setIcon(LinkIcon::BrokenCable);
      break;
    default:
      setIcon(LinkIcon::BrokenCable);
      break;
  }
  emit receiveEvent();
  waiting.resumeAll(1);
  if (r.bytesSeen()) afterAnswer(r.outcome == RxOutcome::Good);
}

FrameEvent LinkEngine::receivedEvent(const RxResult& r, QByteArray wire) {
  FrameEvent event;
  event.tx = false;
  event.timeUs = clock_.nowUs();
  event.address = r.address;
  event.wire = std::move(wire);
  event.outcome = replyOutcome(r, rxBuf_, UnitID);
  if (event.outcome == FrameOutcome::Good && !answerDue_) event.outcome = FrameOutcome::Late;
  const bool complete = completeFrame(event.outcome);
  event.payload = replyPayload(r, rxBuf_);
  if (!event.payload.empty()) event.opcode = event.payload[0];
  event.poll = lastWritePoll_;
  if (lastWriteUs_ >= 0) event.latencyUs = event.timeUs - lastWriteUs_;
  // A complete reply answers the command that waited; a second one is late.
  if (complete) answerDue_ = false;
  return event;
}

void LinkEngine::onPortLost(const QString& reason) {
  noReply_ = true;
  pollTimer_->stop();
  replyTimer_->stop();
  emit portLost(reason);
  linkDown();
}

void LinkEngine::refuseWaitingSends() {
  std::vector<quint64> waiting;
  for (const Owner& o : queue_)
    if (o.slotWaiter) waiting.push_back(o.id);
  // One at a time, looked up again: a refused sequence that goes on may end others.
  for (quint64 id : waiting) {
    Owner* o = find(id);
    if (!o || !o->slotWaiter) continue;
    WaitList::Node* n = std::exchange(o->slotWaiter, nullptr);
    o->hasFrame = false;
    n->result = 0;
    n->handle.resume();
  }
}

void LinkEngine::linkDown() {
  // Whatever drove the platform stops with the link: no jog runs on once it is back.
  jog = JogBytes{};
  pollTimer_->stop();
  replyTimer_->stop();
  awaitingReply_ = false;
  answerDue_ = false;
  tickHeld_ = false;
  if (icon_ != LinkIcon::Caption) setIcon(LinkIcon::BrokenCable);
  // Queued single frames are dropped; sequences waiting to send are refused
  // and go on at once, so nothing waits on a port that is gone. A sequence
  // held back while only polls went out gets the slot now, to be refused too.
  pollsOnly_ = false;
  std::erase_if(queue_, [](const Owner& o) { return o.isFrame; });
  refuseWaitingSends();
  frameWaiters_.resumeAll(0);
  writeWaiters_.resumeAll(0);
  if (head() && head()->acquireWaiter) promoteHead();
}

}  // namespace vt
