#pragma once
// The one way a sequence reads a table row or a setting from the unit: send
// the read, take only the reply that names what was asked (opcode and index),
// leave any other reply to its own handler, and ask again, twice at most,
// when no such reply comes within the reply timeout or a spoiled one does.
// Every table load, the start-up's reading steps and the offset change read
// through it.

#include "LinkEngine.h"
#include "Task.h"

#include <QString>

#include <vector>

namespace vt {

inline constexpr int kReadAttempts = 3;  // asked once, then again twice at most

struct UnitRead {
  Payload command;
  ReplyMatch reply;  // the reply that answers it
};

enum class ReadResult {
  Read,     // its reply came
  Missing,  // no reply of its own after every attempt, though the unit was heard meanwhile
  Silent,   // nothing at all was heard during the attempts: the unit does not answer
  Refused,  // the send was refused: the port is closed or only polls may go out
};

struct ReadOutcome {
  ReadResult result = ReadResult::Refused;
  Payload reply;  // the reply taken (opcode first), when read
};

// Runs on a held slot. While the sequence holds the poll suspended, one poll
// is let through before each new attempt, so that a unit which answers polls
// is told apart from a silent one.
Task readFromUnit(SlotLease& lease, UnitRead read, ReadOutcome& outcome);

// A read with the item it fills, as the status bar names it when missing.
struct NamedRead {
  UnitRead read;
  QString item;
};

// Reads in order and keeps the link's gaps up to date under group and label:
// an item read is no longer missing, an item still missing is marked so. Once
// the unit is found silent, the items left are marked missing without asking.
// Ends early when a send is refused.
Task readEach(SlotLease& lease, std::vector<NamedRead> reads, QString group, QString label);

}  // namespace vt
