/*
 * Reads items from the unit over a leased slot, with repeats and a verdict on why a read failed.
 * readFromUnit() runs up to kReadAttempts rounds of send and wait, and readEach() calls it item by
 * item and turns each outcome into an entry in the link's gaps.
 */
#include "UnitRead.h"

namespace vt {

namespace {

// Lets the next poll out while the slot is held, then holds it again as before.
Task letOnePollThrough(SlotLease& lease) {
  if (!lease.holding()) co_return;
  // The interval is fetched before the release so that the poll can be suspended again with the
  // same one.
  const int every = lease.pollEvery();
  lease.holdPending(false);
  co_await lease.link()->nextWrite();
  lease.holdPending(true, every);
}

}  // namespace

Task readFromUnit(SlotLease& lease, UnitRead read, ReadOutcome& outcome) {
  outcome = ReadOutcome{};
  LinkEngine* link = lease.link();
  if (!link) co_return;
  // Compared at the end: if the count has not moved over all the attempts, not even a poll's reply
  // came, and the unit is Silent rather than Missing.
  const quint64 heardBefore = link->receivedFrames();
  qint64 firstSentUs = 0;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    if (attempt > 0) {
      link->noteReadAskedAgain();
      co_await letOnePollThrough(lease);
    }
    // A copy is sent, as a later attempt needs the command again.
    Payload command = read.command;
    const bool sent = co_await lease.send(std::move(command));
    if (!sent) {
      outcome.result = ReadResult::Refused;
      co_return;
    }
    // Kept from the first attempt only, so a late answer to any earlier send is still found.
    if (attempt == 0) firstSentUs = link->nowUs();
    // The answer to an earlier attempt may have come after its wait ended, while this one waited for its tick.
    if (auto late = link->replySince(firstSentUs, read.reply)) {
      outcome = ReadOutcome{ReadResult::Read, std::move(*late)};
      co_return;
    }
    ReplyResult r = co_await link->awaitReply(read.reply);
    if (r.wait == ReplyWait::Taken) {
      outcome = ReadOutcome{ReadResult::Read, std::move(r.reply)};
      co_return;
    }
    if (r.wait == ReplyWait::Closed) {
      outcome.result = ReadResult::Refused;
      co_return;
    }
  }
  outcome.result = link->receivedFrames() == heardBefore ? ReadResult::Silent : ReadResult::Missing;
}

Task readEach(SlotLease& lease, std::vector<NamedRead> reads, QString group, QString label) {
  LinkEngine* link = lease.link();
  if (!link) co_return;
  ReadGaps& gaps = link->readGaps();
  bool silent = false;
  for (NamedRead& r : reads) {
    if (silent) {
      gaps.missing(group, label, r.item);
      continue;
    }
    ReadOutcome outcome;
    co_await readFromUnit(lease, std::move(r.read), outcome);
    // Leaves the gap entries of this item and those after it as they were.
    if (outcome.result == ReadResult::Refused) co_return;
    if (outcome.result == ReadResult::Read) {
      gaps.found(group, label, r.item);
    } else {
      gaps.missing(group, label, r.item);
      silent = outcome.result == ReadResult::Silent;
    }
  }
}

}  // namespace vt
