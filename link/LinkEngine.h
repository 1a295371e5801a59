#pragma once
// The link engine: TxBuf and RxBuf, the link flags, the 100 ms poll, the reply
// timeout, the queue of one-shot commands and sequences, the receive handler
// and the dispatch table. It knows nothing of the subsystems: they register
// reply handlers and send through it.
//
// Commands never trample each other. Every sender is an owner in one FIFO:
// a single queued frame (command()) or a sequence holding a SlotLease. The
// owner at the head decides CmdPending: a queued frame always wants the slot,
// a sequence wants it while it waits in send() or idleTick() or while it holds
// pending (the preset load). At each poll tick the head gets the slot
// instead of a poll, exactly as the poll rhythm demands. A queue entry is
// one of the two kinds, and a sequence says what it waits for. A sequence
// that lets the slot go hands it on just after the release, never inside
// it: the release may be part of a teardown.

#include "Bytes.h"
#include "Clock.h"
#include "Dispatch.h"
#include "Frame.h"
#include "FrameEvent.h"
#include "PollRequest.h"
#include "PortCtl.h"
#include "ReadGaps.h"
#include "Reception.h"
#include "Task.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace vt {

using Payload = std::vector<std::uint8_t>;
inline constexpr int kNoNextTxId = 255;

// What the latest exchange told of the unit's answer: nothing told since the
// indicator was cleared (no start-up yet, or a scan closed its own port), a
// reply that passed its check, or no valid answer (an event that found nothing
// or a spoiled frame, another unit's reply, the reply timeout). Unlike
// LinkHealth it follows every frame, with no bound of silence.
enum class LinkAnswer { Untold, Answering, NotAnswering };

// How the unit answers: the port is closed; open and waiting for the first
// answer; answering (the last reply passed its check); not answering (no
// reply passed its check within the reply timeout of a frame); or the port
// went away.
enum class LinkHealth { Closed, Waiting, Answering, NotAnswering, Lost };

// The reply a read takes as its answer, tested on the reply's payload (opcode
// first, LRC and ETX left out). Any other reply is left to its own handler.
using ReplyMatch = std::function<bool(std::span<const std::uint8_t> reply)>;
// A reply of this opcode whose bytes 1, 2, ... are `named` (the index, tour or
// step the read asked for), carrying at least `length` payload bytes.
ReplyMatch replyNaming(std::uint8_t opcode, std::vector<std::uint8_t> named = {}, std::size_t length = 0);

// How a wait for a read's reply ended: its reply came (the payload with it),
// a frame came spoiled (bad LRC, cut short), none came within the reply
// timeout, or the port closed.
enum class ReplyWait { Taken, Spoiled, Missing, Closed };
struct ReplyResult {
  ReplyWait wait = ReplyWait::Missing;
  std::vector<std::uint8_t> reply;
};

class LinkEngine;

// The right to send, held by one sequence at a time. Move-only; releasing it
// (or destroying it) hands the slot to the next owner in the queue.
class SlotLease {
 public:
  SlotLease() = default;
  SlotLease(SlotLease&& o) noexcept;
  SlotLease& operator=(SlotLease&& o) noexcept;
  SlotLease(const SlotLease&) = delete;
  SlotLease& operator=(const SlotLease&) = delete;
  ~SlotLease() { release(); }

  explicit operator bool() const { return link_ != nullptr; }
  LinkEngine* link() const { return link_; }

  struct SendAwaiter;
  struct IdleAwaiter;

  // SendCommand: waits for the poll timer to yield its slot, then writes the
  // frame. co_await yields true when written, false when refused (port closed
  // or payload too long).
  SendAwaiter send(Payload payload, int nextTxId = kNoNextTxId);
  // Waits for one poll tick that sends nothing (the tick after a preset load).
  IdleAwaiter idleTick();
  // Keeps CmdPending raised between sends, suspending the poll. With
  // pollEveryMs above 0 a poll still goes out at the first tick that finds
  // the last poll that old, so that a long sequence leaves no long gap.
  void holdPending(bool on, int pollEveryMs = 0);
  bool holding() const;
  int pollEvery() const;
  void release();

 private:
  friend class LinkEngine;
  SlotLease(LinkEngine* l, quint64 id) : link_(l), id_(id) {}
  LinkEngine* link_ = nullptr;
  quint64 id_ = 0;
};

class LinkEngine : public QObject {
  Q_OBJECT
 public:
  explicit LinkEngine(Clock& clock, QObject* parent = nullptr);
  ~LinkEngine() override;

  // --- port ---------------------------------------------------------------
  void setPort(PortCtl* port);  // not owned
  PortCtl* port() const { return port_; }
  int openPort(const PortConfig& config);
  void closePort();  // stops the poll and the reply timeout, refuses every waiting send
  bool portIsOpen() const;

  // --- poll and timers ------------------------------------------------------
  void startPolling();
  void stopPolling();
  bool polling() const;
  void SendPoll();
  void setReplyTimeout(int ms);  // Timer4's interval
  int replyTimeout() const;
  // Fast link: a one-shot command that is due goes out as soon as the unit
  // has answered the last frame, instead of at the next poll tick; a tick that
  // comes while a frame still waits for its answer is held until the answer
  // (or the reply timeout) ends the wait. Off by default: every frame goes
  // out at a tick.
  void setFastLink(bool on);
  bool fastLink() const { return fastLink_; }

  // --- one-shot commands ----------------------------------------------------
  // Queues a one-shot command; it goes out at the poll tick its turn comes.
  // Returns false when refused (port closed, polls only, empty payload or more than 1000 bytes).
  bool command(Payload payload, int nextTxId = kNoNextTxId);

  // From now on only polls go out (Exit): queued commands are dropped, new
  // ones refused, sequences waiting to send are refused and no sequence is
  // granted the slot. Opening the port ends it.
  void pollsOnly();

  struct AcquireAwaiter;
  struct FrameAwaiter;
  struct ReplyAwaiter;
  // Waits until this sequence owns the command slot.
  AcquireAwaiter acquireSlot();
  // Waits for the next frame received, whatever its outcome; also ends when
  // the reply timeout expires or the port closes. co_await yields that
  // frame's event, or none when the wait ended without one.
  FrameAwaiter nextFrame();
  // Waits until the next frame (poll or command) has been written; also ends when the port closes.
  WaitOn nextWrite() { return WaitOn(writeWaiters_); }
  // Waits for the reply that `match` takes, for one reply timeout from now.
  // Replies it does not take are dispatched as always and the wait goes on;
  // a spoiled frame, the timeout or the port closing end it.
  ReplyAwaiter awaitReply(ReplyMatch match);
  // Frames received (receive events that found bytes), since the engine was made.
  quint64 receivedFrames() const { return receivedFrames_; }
  // The latest good reply that `match` takes among the last few received
  // since sinceUs (clock time), if any: a read's answer that came too late
  // for its wait.
  std::optional<std::vector<std::uint8_t>> replySince(qint64 sinceUs, const ReplyMatch& match) const;
  qint64 nowUs() const { return clock_.nowUs(); }

  // --- state ----------------------------------------------------------------
  DispatchTable& dispatch() { return dispatch_; }
  // What the sequences could not read from the unit, and how to read it again.
  ReadGaps& readGaps() { return readGaps_; }

  // --- the poll request (see PollRequest) -------------------------------------
  // Stop and Fault Reset are never lost: their bits stay set until a poll has
  // carried them, and while one is set the next poll tick sends a poll ahead
  // of any queued command or running sequence, which then goes on.
  const PollRequest& pollRequest() const { return poll_; }
  // The unit's address: every poll and every command without an address of
  // its own goes to it, and a reply's LRC is checked with it.
  std::uint8_t UnitID() const { return poll_.address(); }
  void setUnitID(std::uint8_t address) { poll_.setAddress(address); }
  std::uint8_t CtrlFlags() const { return poll_.flags(); }
  void Stop() {
    poll_.stop();
    pollSoon();
  }
  void FaultReset() {
    poll_.faultReset();
    pollSoon();
  }
  bool stopPending() const { return poll_.stopPending(); }
  bool faultResetPending() const { return poll_.faultResetPending(); }
  void setSoftLimitOverride(bool on) { poll_.setSoftLimitOverride(on); }
  bool softLimitOverride() const { return poll_.softLimitOverride(); }
  // SloCheck: every poll carries the low-speed bit while it is set.
  void setLowSpeedJog(bool on) { poll_.setLowSpeed(on); }
  bool lowSpeedJog() const { return poll_.lowSpeed(); }
  const JogBytes& jog() const { return poll_.jog(); }
  void setJog(const JogBytes& jog) {
    if (jog == poll_.jog()) return;
    poll_.setJog(jog);
    pollSoon();
  }
  // A jog byte, the stop or the fault reset changed: with the fast link on, a
  // poll carries it at once, or right after the answer to the frame on the
  // line, spaced from the last poll (see ExtraPoll); the ticks go on from
  // that poll. The poll is written from the event loop, never inside the
  // caller. With the fast link off the next tick carries it, as always.
  void pollSoon();
  // Every flag back to clear, as when the window loads.
  void clearCtrlFlags() { poll_.clearFlags(); }

  bool CmdPending() const;
  bool NoReply() const { return noReply_; }
  std::uint8_t LastOpcode() const { return lastOpcode_; }
  const std::array<std::uint8_t, kBufSize>& TxBuf() const { return txBuf_; }
  const RxBuffer& RxBuf() const { return rxBuf_; }
  LinkAnswer answer() const { return answer_; }
  void setAnswer(LinkAnswer answer);
  // The address byte of the last reply heard below 100, also of one then
  // refused; -1 before the first.
  int replyAddress() const { return replyAddress_; }
  // The link's health, and since when (clock time): the last good reply while
  // answering or not answering, else the change to the present health.
  LinkHealth health() const { return health_; }
  qint64 healthSinceUs() const { return healthSinceUs_; }
  // The address the polls go to.
  int pollAddress() const { return UnitID(); }
  std::size_t queuedOwners() const { return queue_.size(); }
  // How many times the link has gone down (closed or lost) since the engine was made.
  quint64 linksDown() const { return linkCount_; }

  // A sequence asks for a read again because its reply was missing or spoiled:
  // counted by the analyzer (readAskedAgain).
  void noteReadAskedAgain() { emit readAskedAgain(); }

  // Runs the receive handler once, as a DataArrived event does.
  void onDataArrived();

 signals:
  void answerChanged(vt::LinkAnswer answer);
  void replyAddressChanged(int address);
  void replyTimedOut();
  void healthChanged(vt::LinkHealth health);
  // Every frame written or received, with its whole story (see FrameEvent).
  // Raised once per frame: after the write (the reply timeout armed), or
  // after a received reply has been dispatched and before any sequence
  // waiting for it goes on.
  void frameEvent(const vt::FrameEvent& event);
  void readAskedAgain();
  // The port went away under the link (device gone). Raised once, with the
  // port already closed and before any waiting sequence is refused, so that
  // a listener sees the loss before the sequences go on.
  void portLost(const QString& reason);

 private:
  friend class SlotLease;
  // A frame to write at a tick: a one-shot command, or a sequence's send().
  struct QueuedFrame {
    Payload payload;
    int nextTxId = kNoNextTxId;
  };
  // A sequence in the queue, and what it waits for now.
  struct Sequence {
    enum class Wait {
      ForSlot,  // acquireSlot(): another owner is ahead of it
      Nothing,  // it owns the slot and waits for none of its ticks
      ToSend,   // send(): `frame` goes out at its tick
      ForTick,  // idleTick(), or send() once its frame is out: it goes on at the tick
    };
    // holdPending(): the slot stays wanted between sends; with pollEveryMs
    // above 0 a poll still goes out that often, counted from sinceMs at the earliest.
    struct Hold {
      int pollEveryMs = 0;
      qint64 sinceMs = 0;
    };
    Wait wait = Wait::ForSlot;
    WaitList::Node* waiter = nullptr;  // the coroutine that waits, unless Nothing
    QueuedFrame frame;                 // ToSend
    std::optional<Hold> hold;
    quint64 link = 0;  // the engine's linkCount_ when it joined the queue
    bool waitsForTick() const { return wait == Wait::ToSend || wait == Wait::ForTick; }
  };
  // One owner in the queue: a one-shot command or a sequence.
  struct QueueEntry {
    quint64 id = 0;
    std::variant<QueuedFrame, Sequence> owner;
  };

  Sequence* sequence(quint64 id);
  QueueEntry* head();
  const Sequence* headSequence() const;
  void promoteHead();  // the new head's sequence, if waiting to acquire, goes on
  void releaseOwner(quint64 id);
  void onPollTick();
  bool urgentPoll() const { return stopPending() || faultResetPending(); }
  bool pollOverdue() const;     // the slot's owner asked for a poll now and then, and one is due
  void sendDue();               // what a poll tick sends: the slot's owner, or a poll
  bool frameDue() const;        // the owner of the slot has a frame to write now
  void afterAnswer(bool good);  // fast link: the wait for an answer has ended
  bool extraPoll();             // fast link: writes the extra poll pollSoon() asked for, if it may go now
  void onReplyTimeout();
  void onPortLost(const QString& reason);
  void grantSlot();
  void refuseWaitingSends();
  void dropQueuedFrames();
  void writeFrame(const Payload& payload, int nextTxId, bool poll);
  void armReplyTimeout();
  void linkDown();
  void setHealth(LinkHealth health, qint64 sinceUs);
  void settleReplies(RxOutcome outcome, int length);
  void endReplyWait(ReplyAwaiter* w, ReplyWait wait, std::vector<std::uint8_t> reply = {});
  void onReadDeadline();
  void remember(int length);
  void armReadDeadline();
  static bool validPayload(const Payload& p) { return !p.empty() && p.size() <= 1000; }
  FrameEvent receivedEvent(const RxResult& r, QByteArray wire);
  void resumeFrameWaiters(WaitList& waiting, const FrameEvent& event);

  Clock& clock_;
  PortCtl* port_ = nullptr;
  PollRequest poll_;
  std::unique_ptr<Timer> pollTimer_;    // Timer2
  std::unique_ptr<Timer> replyTimer_;   // Timer4
  // A good reply is due within the reply timeout of a frame; a spoiled one or
  // one from another address (which stop Timer4) does not count.
  std::unique_ptr<Timer> healthTimer_;
  std::unique_ptr<Timer> readTimer_;    // the earliest deadline of the waits for a read's reply
  std::unique_ptr<Timer> handOnTimer_;  // hands the slot on, just after an owner let it go
  std::unique_ptr<Timer> extraTimer_;   // fast link: when the extra poll asked for may go
  std::vector<ReplyAwaiter*> replyWaiters_;
  quint64 receivedFrames_ = 0;
  struct Heard {
    qint64 atUs;
    std::vector<std::uint8_t> reply;
  };
  std::deque<Heard> recentReplies_;  // the last good replies, oldest first
  qint64 lastPollMs_ = 0;
  DispatchTable dispatch_;
  ReadGaps readGaps_;
  std::array<std::uint8_t, kBufSize> txBuf_{};
  RxBuffer rxBuf_{};
  std::deque<QueueEntry> queue_;
  quint64 nextOwnerId_ = 1;
  // Counts the links that went down: a sequence queued before a link went
  // down belongs to that link, and its sends are refused also on a port opened again.
  quint64 linkCount_ = 0;
  WaitList frameWaiters_;
  WaitList writeWaiters_;
  bool noReply_ = false;
  bool pollsOnly_ = false;
  bool fastLink_ = false;
  bool awaitingReply_ = false;  // a frame was written and its answer has not come
  bool tickHeld_ = false;       // fast link: a tick came while a frame awaited its answer
  bool extraWanted_ = false;    // fast link: a poll is wanted soon (pollSoon) and none has gone since
  bool answerDue_ = false;      // the last frame written has had no complete reply and has not timed out
  bool lastWritePoll_ = false;  // the last frame written was a poll
  qint64 lastWriteUs_ = -1;     // when the last frame was written; -1 before the first
  FrameEvent heard_;            // the frame a resumed nextFrame() wait takes
  std::uint8_t lastOpcode_ = 0;
  LinkAnswer answer_ = LinkAnswer::Untold;
  LinkHealth health_ = LinkHealth::Closed;
  qint64 healthSinceUs_ = 0;
  int replyAddress_ = -1;

 public:
  // --- awaitables -------------------------------------------------------------
  struct AcquireAwaiter {
    LinkEngine* link;
    quint64 id = 0;
    WaitList::Node node;
    bool granted = false;
    explicit AcquireAwaiter(LinkEngine* l) : link(l) {}
    AcquireAwaiter(AcquireAwaiter&&) = delete;
    ~AcquireAwaiter();
    bool await_ready();
    void await_suspend(std::coroutine_handle<> h);
    SlotLease await_resume();
  };
  struct FrameAwaiter {
    LinkEngine* link;
    WaitList::Node node;
    bool immediate = false;
    explicit FrameAwaiter(LinkEngine* l) : link(l) {}
    FrameAwaiter(FrameAwaiter&&) = delete;
    bool await_ready();
    void await_suspend(std::coroutine_handle<> h);
    std::optional<FrameEvent> await_resume() const {
      if (immediate || node.result == 0) return std::nullopt;
      return link->heard_;
    }
  };
};

struct LinkEngine::ReplyAwaiter {
  LinkEngine* link;
  ReplyMatch match;
  qint64 deadlineUs = 0;
  std::coroutine_handle<> handle;
  ReplyResult result;
  bool queued = false;
  ReplyAwaiter(LinkEngine* l, ReplyMatch m) : link(l), match(std::move(m)) {}
  ReplyAwaiter(ReplyAwaiter&&) = delete;
  ~ReplyAwaiter();
  bool await_ready();
  void await_suspend(std::coroutine_handle<> h);
  ReplyResult await_resume() { return std::move(result); }
};

struct SlotLease::SendAwaiter {
  LinkEngine* link;
  quint64 id;
  Payload payload;
  int nextTxId;
  bool idle = false;  // idleTick: wait for the slot, send nothing
  WaitList::Node node;
  bool done = false;
  bool ok = false;
  SendAwaiter(LinkEngine* l, quint64 i, Payload p, int n, bool idleTick)
      : link(l), id(i), payload(std::move(p)), nextTxId(n), idle(idleTick) {}
  SendAwaiter(SendAwaiter&&) = delete;
  ~SendAwaiter();
  bool await_ready();
  void await_suspend(std::coroutine_handle<> h);
  bool await_resume() const { return done ? ok : node.result != 0; }
};
struct SlotLease::IdleAwaiter : SlotLease::SendAwaiter {
  using SendAwaiter::SendAwaiter;
};

}  // namespace vt
