#include "LinkEngine.h"

#include "Bytes.h"
#include "ExtraPoll.h"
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

}  // namespace

ReplyMatch replyNaming(std::uint8_t opcode, std::vector<std::uint8_t> named, std::size_t length) {
  const std::size_t least = std::max(length, named.size() + 1);
  return [opcode, named = std::move(named), least](std::span<const std::uint8_t> reply) {
    return reply.size() >= least && reply[0] == opcode && std::equal(named.begin(), named.end(), reply.begin() + 1);
  };
}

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

void SlotLease::holdPending(bool on, int pollEveryMs) {
  LinkEngine::Sequence* s = link_ ? link_->sequence(id_) : nullptr;
  if (!s) return;
  if (!on) {
    s->hold.reset();
    return;
  }
  const qint64 since = s->hold ? s->hold->sinceMs : link_->clock_.nowMs();
  s->hold = LinkEngine::Sequence::Hold{pollEveryMs, since};
}

bool SlotLease::holding() const {
  const LinkEngine::Sequence* s = link_ ? link_->sequence(id_) : nullptr;
  return s && s->hold;
}

int SlotLease::pollEvery() const {
  const LinkEngine::Sequence* s = link_ ? link_->sequence(id_) : nullptr;
  return s && s->hold ? s->hold->pollEveryMs : 0;
}

SlotLease::SendAwaiter::~SendAwaiter() {
  if (!link || done) return;
  // Cancelled while waiting: forget the frame it wanted to send.
  LinkEngine::Sequence* s = link->sequence(id);
  if (s && s->waiter == &node) {
    s->waiter = nullptr;
    s->wait = LinkEngine::Sequence::Wait::Nothing;
    s->frame = {};
  }
}

bool SlotLease::SendAwaiter::await_ready() {
  LinkEngine::Sequence* s = link ? link->sequence(id) : nullptr;
  if (!s || !link->portIsOpen() || link->pollsOnly_ || s->link != link->linkCount_ ||
      (!idle && !LinkEngine::validPayload(payload))) {
    done = true;
    ok = false;
    return true;
  }
  return false;
}

void SlotLease::SendAwaiter::await_suspend(std::coroutine_handle<> h) {
  node.handle = h;
  LinkEngine::Sequence* s = link->sequence(id);
  s->frame = {std::move(payload), nextTxId};
  s->wait = idle ? LinkEngine::Sequence::Wait::ForTick : LinkEngine::Sequence::Wait::ToSend;
  s->waiter = &node;
}

// ---------------------------------------------------------------------------
// Awaiters of the engine

LinkEngine::AcquireAwaiter::~AcquireAwaiter() {
  // Cancelled before it got the slot: leave the queue.
  if (!granted && id && link) link->releaseOwner(id);
}

bool LinkEngine::AcquireAwaiter::await_ready() {
  id = link->nextOwnerId_++;
  Sequence joined;
  joined.link = link->linkCount_;
  link->queue_.push_back(QueueEntry{id, std::move(joined)});
  granted = link->queue_.size() == 1 && !link->pollsOnly_;
  if (granted) link->sequence(id)->wait = Sequence::Wait::Nothing;
  return granted;
}

void LinkEngine::AcquireAwaiter::await_suspend(std::coroutine_handle<> h) {
  node.handle = h;
  link->sequence(id)->waiter = &node;
}

SlotLease LinkEngine::AcquireAwaiter::await_resume() {
  granted = true;
  return SlotLease{link, id};
}

bool LinkEngine::FrameAwaiter::await_ready() {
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

LinkEngine::ReplyAwaiter::~ReplyAwaiter() {
  // Cancelled while waiting: leave the list.
  if (queued) std::erase(link->replyWaiters_, this);
}

bool LinkEngine::ReplyAwaiter::await_ready() {
  if (link->portIsOpen()) return false;
  result.wait = ReplyWait::Closed;
  return true;
}

void LinkEngine::ReplyAwaiter::await_suspend(std::coroutine_handle<> h) {
  handle = h;
  deadlineUs = link->clock_.nowUs() + qint64(link->replyTimeout()) * 1000;
  queued = true;
  link->replyWaiters_.push_back(this);
  link->armReadDeadline();
}

// ---------------------------------------------------------------------------
// LinkEngine

LinkEngine::LinkEngine(Clock& clock, QObject* parent)
    : QObject(parent),
      clock_(clock),
      pollTimer_(clock.createTimer()),
      replyTimer_(clock.createTimer()),
      healthTimer_(clock.createTimer()),
      readTimer_(clock.createTimer()),
      handOnTimer_(clock.createTimer()),
      extraTimer_(clock.createTimer()) {
  handOnTimer_->setSingleShot(true);
  handOnTimer_->setIntervalUs(0);
  handOnTimer_->onTimeout = [this] { promoteHead(); };
  pollTimer_->setInterval(kPollIntervalMs);
  pollTimer_->onTimeout = [this] { onPollTick(); };
  replyTimer_->setSingleShot(true);
  replyTimer_->setInterval(kReplyTimeoutMs);
  replyTimer_->onTimeout = [this] { onReplyTimeout(); };
  readTimer_->setSingleShot(true);
  readTimer_->onTimeout = [this] { onReadDeadline(); };
  healthTimer_->setSingleShot(true);
  // Silent since the last good reply, or since the first frame when none came.
  healthTimer_->onTimeout = [this] {
    if (health_ == LinkHealth::Answering || health_ == LinkHealth::Waiting)
      setHealth(LinkHealth::NotAnswering, healthSinceUs_);
  };
  extraTimer_->setSingleShot(true);
  extraTimer_->onTimeout = [this] { extraPoll(); };
}

LinkEngine::~LinkEngine() {
  pollTimer_->stop();
  replyTimer_->stop();
  healthTimer_->stop();
  readTimer_->stop();
  handOnTimer_->stop();
  extraTimer_->stop();
  // A wait still listed belongs to a frame destroyed later: it must not reach back.
  for (ReplyAwaiter* w : replyWaiters_) w->queued = false;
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
  setHealth(LinkHealth::Closed, clock_.nowUs());
}

void LinkEngine::setHealth(LinkHealth health, qint64 sinceUs) {
  healthSinceUs_ = sinceUs;
  if (health_ == health) return;
  health_ = health;
  emit healthChanged(health);
}

bool LinkEngine::portIsOpen() const { return port_ && port_->PortIsOpen(); }

void LinkEngine::startPolling() { pollTimer_->start(); }
void LinkEngine::stopPolling() {
  // Once only polls may go out (Exit), the poll runs until the port closes: it
  // carries the stop bit, and a sequence that ends meanwhile (a scan that
  // started the poll for itself) must not take it away.
  if (!pollsOnly_) pollTimer_->stop();
}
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

void LinkEngine::setAnswer(LinkAnswer answer) {
  if (answer_ == answer) return;
  answer_ = answer;
  emit answerChanged(answer);
}

LinkEngine::Sequence* LinkEngine::sequence(quint64 id) {
  for (QueueEntry& e : queue_)
    if (e.id == id) return std::get_if<Sequence>(&e.owner);
  return nullptr;
}

LinkEngine::QueueEntry* LinkEngine::head() { return queue_.empty() ? nullptr : &queue_.front(); }

const LinkEngine::Sequence* LinkEngine::headSequence() const {
  return queue_.empty() ? nullptr : std::get_if<Sequence>(&queue_.front().owner);
}

bool LinkEngine::CmdPending() const {
  if (queue_.empty() || pollsOnly_) return false;
  const Sequence* s = headSequence();
  return !s || s->hold || s->waitsForTick();
}

bool LinkEngine::command(Payload payload, int nextTxId) {
  if (!portIsOpen() || pollsOnly_ || !validPayload(payload)) return false;
  queue_.push_back(QueueEntry{nextOwnerId_++, QueuedFrame{std::move(payload), nextTxId}});
  return true;
}

LinkEngine::AcquireAwaiter LinkEngine::acquireSlot() { return AcquireAwaiter{this}; }
LinkEngine::FrameAwaiter LinkEngine::nextFrame() { return FrameAwaiter{this}; }
LinkEngine::ReplyAwaiter LinkEngine::awaitReply(ReplyMatch match) { return ReplyAwaiter{this, std::move(match)}; }

void LinkEngine::endReplyWait(ReplyAwaiter* w, ReplyWait wait, std::vector<std::uint8_t> reply) {
  std::erase(replyWaiters_, w);
  w->queued = false;
  w->result = ReplyResult{wait, std::move(reply)};
  armReadDeadline();
  w->handle.resume();
}

// Each wait still listed looks at the frame just received: it takes its
// reply, or ends on a spoiled frame; another good reply leaves it waiting.
void LinkEngine::settleReplies(RxOutcome outcome, int length) {
  if (replyWaiters_.empty() || outcome == RxOutcome::Empty) return;
  const bool good = outcome == RxOutcome::Good;
  const std::vector<std::uint8_t> reply(rxBuf_.begin(), rxBuf_.begin() + std::max(0, length - 2));
  const std::vector<ReplyAwaiter*> now = replyWaiters_;
  for (ReplyAwaiter* w : now) {
    // A wait that went on may have ended or cancelled others.
    if (std::find(replyWaiters_.begin(), replyWaiters_.end(), w) == replyWaiters_.end()) continue;
    if (!good)
      endReplyWait(w, ReplyWait::Spoiled);
    else if (w->match(reply))
      endReplyWait(w, ReplyWait::Taken, reply);
  }
}

void LinkEngine::remember(int length) {
  constexpr std::size_t kRemembered = 8;
  recentReplies_.push_back({clock_.nowUs(), {rxBuf_.begin(), rxBuf_.begin() + std::max(0, length - 2)}});
  if (recentReplies_.size() > kRemembered) recentReplies_.pop_front();
}

std::optional<std::vector<std::uint8_t>> LinkEngine::replySince(qint64 sinceUs, const ReplyMatch& match) const {
  for (auto it = recentReplies_.rbegin(); it != recentReplies_.rend() && it->atUs >= sinceUs; ++it)
    if (match(it->reply)) return it->reply;
  return std::nullopt;
}

void LinkEngine::onReadDeadline() {
  const qint64 now = clock_.nowUs();
  std::vector<ReplyAwaiter*> due;
  for (ReplyAwaiter* w : replyWaiters_)
    if (w->deadlineUs <= now) due.push_back(w);
  for (ReplyAwaiter* w : due)
    if (std::find(replyWaiters_.begin(), replyWaiters_.end(), w) != replyWaiters_.end())
      endReplyWait(w, ReplyWait::Missing);
  armReadDeadline();
}

void LinkEngine::armReadDeadline() {
  if (replyWaiters_.empty()) {
    readTimer_->stop();
    return;
  }
  qint64 earliest = replyWaiters_.front()->deadlineUs;
  for (ReplyAwaiter* w : replyWaiters_) earliest = std::min(earliest, w->deadlineUs);
  readTimer_->stop();
  readTimer_->setIntervalUs(std::max<qint64>(0, earliest - clock_.nowUs()));
  readTimer_->start();
}

void LinkEngine::releaseOwner(quint64 id) {
  if (queue_.empty()) return;
  if (queue_.front().id == id) {
    // The next owner gets the slot once the release is over, never inside
    // it: a sequence may end in the middle of a teardown.
    queue_.pop_front();
    handOnTimer_->start();
    return;
  }
  auto it = std::find_if(queue_.begin(), queue_.end(), [id](const QueueEntry& e) { return e.id == id; });
  if (it != queue_.end()) queue_.erase(it);
}

void LinkEngine::promoteHead() {
  Sequence* s = head() ? std::get_if<Sequence>(&head()->owner) : nullptr;
  if (!s || s->wait != Sequence::Wait::ForSlot || !s->waiter || pollsOnly_) return;
  WaitList::Node* n = std::exchange(s->waiter, nullptr);
  s->wait = Sequence::Wait::Nothing;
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
  // A Stop or a Fault Reset takes this tick, and so does a poll that the
  // slot's owner asked for now and then: the owner gets the next one.
  if (CmdPending() && !urgentPoll() && !pollOverdue()) {
    grantSlot();
  } else {
    SendPoll();
  }
}

bool LinkEngine::pollOverdue() const {
  const Sequence* s = headSequence();
  if (!s || !s->hold || s->hold->pollEveryMs <= 0) return false;
  // After a poll the owner's waiting frame goes first: with the fast link a
  // tick held for a silent unit's answer comes a reply timeout late, by when
  // the next poll would be due again, and the owner would never get a tick.
  if (lastWritePoll_ && s->wait == Sequence::Wait::ToSend) return false;
  // Counted from the last poll, or from the hold's beginning when that is later.
  return clock_.nowMs() - std::max(lastPollMs_, s->hold->sinceMs) >= s->hold->pollEveryMs;
}

bool LinkEngine::frameDue() const {
  if (queue_.empty() || pollsOnly_) return false;
  const Sequence* s = headSequence();
  return !s || s->wait == Sequence::Wait::ToSend;
}

void LinkEngine::afterAnswer(bool good) {
  if (!fastLink_ || awaitingReply_ || !polling() || !portIsOpen()) return;
  if (tickHeld_) {
    sendDue();  // the tick that came meanwhile, late
  } else if (extraWanted_ && (urgentPoll() || !lastWritePoll_ || !frameDue()) && extraPoll()) {
    // The change goes out first; after a poll a due frame goes first, so a
    // stream of jog changes never starves the queue.
  } else if (good && frameDue() && !urgentPoll() && !pollOverdue()) {
    grantSlot();
  }
}

void LinkEngine::pollSoon() {
  if (!fastLink_ || !polling() || !portIsOpen()) return;
  extraWanted_ = true;
  if (!extraTimer_->isActive()) {
    extraTimer_->setIntervalUs(0);
    extraTimer_->start();
  }
}

bool LinkEngine::extraPoll() {
  if (!extraWanted_) return false;
  if (!polling() || !portIsOpen()) {
    extraWanted_ = false;
    return false;
  }
  const qint64 now = clock_.nowMs();
  const ExtraPollDecision d = extraPollWhen(now, lastPollMs_, awaitingReply_, fastLink_);
  switch (d.when) {
    case ExtraPollWhen::AtTick:
      extraWanted_ = false;
      return false;
    case ExtraPollWhen::AfterAnswer:
      return false;  // afterAnswer() asks again
    case ExtraPollWhen::At:
      extraTimer_->setIntervalUs((d.atMs - now) * 1000);
      extraTimer_->start();
      return false;
    case ExtraPollWhen::Now:
      break;
  }
  SendPoll();
  // The 100 ms rhythm goes on from this poll, unless the ticks are a command's.
  if (!CmdPending() && polling()) pollTimer_->start();
  return true;
}

void LinkEngine::grantSlot() {
  QueueEntry* h = head();
  if (!h) return;
  // The frame leaves the queue before it is written: whatever reacts to the
  // write (signals, waiters) may change the queue or close the port.
  if (auto* f = std::get_if<QueuedFrame>(&h->owner)) {
    const QueuedFrame frame = std::move(*f);
    queue_.pop_front();
    writeFrame(frame.payload, frame.nextTxId, false);
    promoteHead();
    return;
  }
  Sequence* s = &std::get<Sequence>(h->owner);
  if (!s->waitsForTick()) return;  // the slot goes unused, as when nobody waits in SendCommand
  const quint64 id = h->id;
  if (s->wait == Sequence::Wait::ToSend) {
    const QueuedFrame frame = std::move(s->frame);
    s->wait = Sequence::Wait::ForTick;
    writeFrame(frame.payload, frame.nextTxId, false);
    // Whatever reacted to the write may have cancelled the sequence or closed the port.
    s = sequence(id);
    if (!s || !s->waiter) return;
  }
  WaitList::Node* n = std::exchange(s->waiter, nullptr);
  s->wait = Sequence::Wait::Nothing;
  n->result = 1;
  n->handle.resume();
}

void LinkEngine::dropQueuedFrames() {
  std::erase_if(queue_, [](const QueueEntry& e) { return std::holds_alternative<QueuedFrame>(e.owner); });
}

void LinkEngine::pollsOnly() {
  pollsOnly_ = true;
  dropQueuedFrames();
  refuseWaitingSends();
}

void LinkEngine::SendPoll() { writeFrame(poll_.payload(), kNoNextTxId, true); }

void LinkEngine::writeFrame(const Payload& payload, int nextTxId, bool poll) {
  const std::size_t n = payload.size();
  std::copy(payload.begin(), payload.end(), txBuf_.begin());
  const std::uint8_t address = nextTxId != kNoNextTxId ? static_cast<std::uint8_t>(nextTxId) : poll_.address();
  txBuf_[n] = Calc_LRC(address, std::span<const std::uint8_t>(txBuf_.data(), n));
  const std::vector<std::uint8_t> wire = commandWire(address, std::span<const std::uint8_t>(txBuf_.data(), n + 1));
  if (port_ && port_->PortIsOpen()) port_->WriteFrame(wire.data(), wire.size());
  // Only a poll carries the flags: it clears the stop and fault reset it
  // carried, before anyone hears of the write, so that a request made in
  // answer to it waits for the next poll.
  if (poll) {
    lastPollMs_ = clock_.nowMs();
    extraWanted_ = false;  // this poll carries whatever pollSoon() asked to send
    extraTimer_->stop();
    poll_.carried(payload[1]);
  }
  awaitingReply_ = true;
  answerDue_ = true;
  lastWritePoll_ = poll;
  lastWriteUs_ = clock_.nowUs();
  // The first frame since the port opened waits for the unit's first answer;
  // from every frame the next good reply is due within the reply timeout.
  if (health_ == LinkHealth::Closed || health_ == LinkHealth::Lost) setHealth(LinkHealth::Waiting, lastWriteUs_);
  if (!healthTimer_->isActive()) {
    healthTimer_->setIntervalUs(replyTimer_->intervalUs());
    healthTimer_->start();
  }
  FrameEvent event;
  event.tx = true;
  event.timeUs = lastWriteUs_;
  event.address = address;
  event.wire = QByteArray(reinterpret_cast<const char*>(wire.data()), qsizetype(wire.size()));
  event.payload = payload;
  event.opcode = payload[0];
  event.poll = poll;
  event.tail[0] = txBuf_[n];
  event.tailSize = 1;
  armReplyTimeout();
  emit frameEvent(event);
  writeWaiters_.resumeAll(1);
}

void LinkEngine::armReplyTimeout() {
  if (!replyTimer_->isActive()) replyTimer_->start();
}

void LinkEngine::onReplyTimeout() {
  setAnswer(LinkAnswer::NotAnswering);
  noReply_ = true;
  replyTimer_->stop();
  awaitingReply_ = false;
  answerDue_ = false;
  emit replyTimedOut();
  frameWaiters_.resumeAll(0);
  afterAnswer(false);
}

void LinkEngine::onDataArrived() {
  if (!port_) return;
  QByteArray wire;
  // Room for what is waiting now, so recording byte by byte does not grow it step by step.
  wire.reserve(qMax(0, port_->BytesWaiting()));
  RecordingSource source(*port_, wire);
  const RxResult r = receiveFrame(source, poll_.address(), rxBuf_);
  // Only the waits begun before this frame end with it; a wait that a reply
  // handler begins during the dispatch waits for the next one. An event that
  // found nothing ends none.
  WaitList waiting;
  std::optional<FrameEvent> event;
  if (!wire.isEmpty()) {
    waiting.takeAll(frameWaiters_);
    event = receivedEvent(r, std::move(wire));
  }
  if (r.bytesSeen()) {
    ++receivedFrames_;
    replyTimer_->stop();
    awaitingReply_ = false;
  }
  // Announced only when it changes: every reply carries it.
  if (r.address >= 0 && r.address < 100 && r.address != replyAddress_) {
    replyAddress_ = r.address;
    emit replyAddressChanged(r.address);
  }

  switch (r.outcome) {
    case RxOutcome::Good:
      noReply_ = false;
      setAnswer(LinkAnswer::Answering);
      healthTimer_->stop();
      setHealth(LinkHealth::Answering, clock_.nowUs());
      lastOpcode_ = rxBuf_[0];
      remember(r.length);
      dispatch_.dispatch(rxBuf_, r.length);
      break;
    case RxOutcome::BadLrc:
      noReply_ = true;
      setAnswer(LinkAnswer::NotAnswering);
      break;
    default:
      setAnswer(LinkAnswer::NotAnswering);
      break;
  }
  if (event) {
    emit frameEvent(*event);
    resumeFrameWaiters(waiting, *event);
  }
  settleReplies(r.outcome, r.length);
  if (r.bytesSeen()) afterAnswer(r.outcome == RxOutcome::Good);
}

// Each wait goes on with the frame; the frame is set again before each, as
// one that goes on may hear another meanwhile.
void LinkEngine::resumeFrameWaiters(WaitList& waiting, const FrameEvent& event) {
  while (WaitList::Node* n = waiting.front()) {
    waiting.remove(n);
    heard_ = event;
    n->result = 1;
    n->handle.resume();
  }
}

FrameEvent LinkEngine::receivedEvent(const RxResult& r, QByteArray wire) {
  FrameEvent event;
  event.tx = false;
  event.timeUs = clock_.nowUs();
  event.address = r.address;
  event.wire = std::move(wire);
  event.outcome = replyOutcome(r, rxBuf_, poll_.address());
  if (event.outcome == FrameOutcome::Good && !answerDue_) event.outcome = FrameOutcome::Late;
  const bool complete = completeFrame(event.outcome);
  setReplyBytes(event, r, rxBuf_);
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
  setHealth(LinkHealth::Lost, clock_.nowUs());
}

void LinkEngine::refuseWaitingSends() {
  std::vector<quint64> waiting;
  for (const QueueEntry& e : queue_)
    if (const auto* s = std::get_if<Sequence>(&e.owner); s && s->waitsForTick() && s->waiter) waiting.push_back(e.id);
  // One at a time, looked up again: a refused sequence that goes on may end others.
  for (quint64 id : waiting) {
    Sequence* s = sequence(id);
    if (!s || !s->waitsForTick() || !s->waiter) continue;
    WaitList::Node* n = std::exchange(s->waiter, nullptr);
    s->wait = Sequence::Wait::Nothing;
    s->frame = {};
    n->result = 0;
    n->handle.resume();
  }
}

void LinkEngine::linkDown() {
  ++linkCount_;
  healthTimer_->stop();
  // Whatever drove the platform stops with the link: no jog runs on once it is back.
  poll_.setJog(JogBytes{});
  pollTimer_->stop();
  replyTimer_->stop();
  awaitingReply_ = false;
  answerDue_ = false;
  tickHeld_ = false;
  if (answer_ != LinkAnswer::Untold) setAnswer(LinkAnswer::NotAnswering);
  // Queued single frames are dropped; sequences waiting to send are refused
  // and go on at once, so nothing waits on a port that is gone. A sequence
  // held back while only polls went out gets the slot now, to be refused too.
  pollsOnly_ = false;
  dropQueuedFrames();
  refuseWaitingSends();
  frameWaiters_.resumeAll(0);
  writeWaiters_.resumeAll(0);
  while (!replyWaiters_.empty()) endReplyWait(replyWaiters_.front(), ReplyWait::Closed);
  promoteHead();
}

}  // namespace vt
