// The three tours: editing entry by entry, the count, and starting one.

#include "Handlers.h"
#include "TourRun.h"

namespace vt::sim {

namespace {

// Gives the tour that byte 1 names, or null when the command is too short or the number is out of
// range. The length test comes first because c[1] may not be read before it. Each caller passes
// its highest byte index plus one, so a non-null result also clears its own later reads, and turns
// null into no answer.
std::vector<TourEntry>* tourOf(SimState& s, const Command& c, std::size_t length) {
  if (!c.has(length) || c[1] >= kTourCount) return nullptr;
  return &s.tours.entries[c[1]];
}

Reply entryReply(const Command& c, std::uint8_t step, TourEntry e) {
  return Answer{{c.opcode(), c[1], step, e.a, e.b}};
}

Reply noEntry(const Command& c) { return entryReply(c, kNoStep, TourEntry{}); }

Reply clearTour(SimState& s, const Command& c) {
  auto* tour = tourOf(s, c, 2);
  if (!tour) return std::nullopt;
  // Ended while its entries still stand, so a blanked video comes back and the axes stop. Clearing
  // a tour that is not the running one leaves the running one alone.
  if (s.tours.running == c[1]) endTour(s);
  tour->clear();
  return Answer{{c.opcode(), c[1]}};
}

Reply readEntry(SimState& s, const Command& c) {
  auto* tour = tourOf(s, c, 3);
  if (!tour) return std::nullopt;
  if (c[2] >= tour->size()) return noEntry(c);
  return entryReply(c, c[2], (*tour)[c[2]]);
}

Reply appendEntry(SimState& s, const Command& c) {
  auto* tour = tourOf(s, c, 4);
  if (!tour) return std::nullopt;
  const TourEntry e{c[2], c[3]};
  // A full tour stays as it is; the answer carries kNoStep with the entry as it was sent.
  if (tour->size() >= std::size_t(kMaxTourEntries)) return entryReply(c, kNoStep, e);
  tour->push_back(e);
  return entryReply(c, static_cast<std::uint8_t>(tour->size() - 1), e);
}

// A step beyond the end appends.
Reply insertEntry(SimState& s, const Command& c) {
  auto* tour = tourOf(s, c, 5);
  if (!tour) return std::nullopt;
  const TourEntry e{c[3], c[4]};
  if (tour->size() >= std::size_t(kMaxTourEntries)) return entryReply(c, kNoStep, e);
  // In a tour of three entries, step 1 pushes the old entries 1 and 2 back by one, while step 9
  // becomes 3, the end. The answer carries the step really used, not the one asked for.
  const std::size_t step = std::min<std::size_t>(c[2], tour->size());
  tour->insert(tour->begin() + std::ptrdiff_t(step), e);
  return entryReply(c, static_cast<std::uint8_t>(step), e);
}

Reply deleteEntry(SimState& s, const Command& c) {
  auto* tour = tourOf(s, c, 3);
  if (!tour) return std::nullopt;
  if (c[2] >= tour->size()) return noEntry(c);
  // Copied before the erase, since the slot then holds the following entry or none, and the answer
  // must show what was deleted.
  const TourEntry e = (*tour)[c[2]];
  tour->erase(tour->begin() + c[2]);
  return entryReply(c, c[2], e);
}

Reply replaceEntry(SimState& s, const Command& c) {
  auto* tour = tourOf(s, c, 5);
  if (!tour) return std::nullopt;
  const TourEntry e{c[3], c[4]};
  // Unlike insert, a step equal to the size is refused too, so replacing never lengthens a tour.
  if (c[2] >= tour->size()) return entryReply(c, kNoStep, e);
  (*tour)[c[2]] = e;
  return entryReply(c, c[2], e);
}

// A corrupt tour reports 255 entries; its entries read as far as they are kept.
Reply tourCount(SimState& s, const Command& c) {
  auto* tour = tourOf(s, c, 2);
  if (!tour) return std::nullopt;
  const std::uint8_t count = s.tours.corrupt[c[1]] ? kCorruptCount : static_cast<std::uint8_t>(tour->size());
  return Answer{{c.opcode(), c[1], count}};
}

// Answers the tour started, or 255 for an empty or unknown tour.
Reply executeTour(SimState& s, const Command& c) {
  if (!c.has(2)) return std::nullopt;
  // startTour checks the number's range and refuses before it ends anything, so a refused request
  // leaves a running tour going.
  if (!startTour(s, c[1])) return Answer{{c.opcode(), kNoTour}};
  return Answer{{c.opcode(), c[1]}};
}

}  // namespace

void addTourHandlers(HandlerTable& t) {
  t[0x50] = &clearTour;
  t[0x51] = &readEntry;
  t[0x52] = &appendEntry;
  t[0x53] = &insertEntry;
  t[0x54] = &deleteEntry;
  t[0x55] = &replaceEntry;
  t[0x56] = &tourCount;
  t[0x37] = &executeTour;
}

}  // namespace vt::sim
