/*
 * Carries out the passes over a unit on a slot lease the caller already holds: reading the whole
 * table, writing the planned differences, and reading those back. Each step reports one of two
 * ways to stop early. A refused command ends the pass and sets PassEnd::refused, while a unit that
 * falls silent ends the reading and leaves the remaining entries empty. notTaken then compares
 * what was read back with the file.
 */
#include "UnitSequences.h"

#include <QStringList>

namespace vt {

namespace {

// One register: its values, or nothing when the read failed.
Task readRegister(SlotLease& lease, const Register& r, std::optional<Values>& out, ReadResult& result) {
  ReadOutcome o;
  co_await readFromUnit(lease, r.read, o);
  result = o.result;
  // Clears the old value before the result is known, so a failed second reading cannot pass for a
  // current one.
  out.reset();
  if (o.result != ReadResult::Read) co_return;
  Values v = decodeFields(r.fields, o.reply, r.skip, r.decode);
  // A reply too short to decode leaves the entry empty while result still says Read, so the pass
  // goes on with the next entry.
  if (!v.empty()) out = std::move(v);
}

// A list: its count, then each item; nothing when a read failed or the count is not believed.
Task readList(SlotLease& lease, const ListRegister& l, std::optional<std::vector<Values>>& out, ReadResult& result) {
  out.reset();
  ReadOutcome o;
  co_await readFromUnit(lease, l.count, o);
  result = o.result;
  if (o.result != ReadResult::Read) co_return;
  // The count byte must exist before it is indexed.
  if (o.reply.size() <= l.countAt) co_return;
  const int count = o.reply[l.countAt];
  if (count > l.maxItems) co_return;  // a corrupt list (255) has nothing to keep
  std::vector<Values> items;
  for (int i = 0; i < count; ++i) {
    ReadOutcome item;
    co_await readFromUnit(lease, l.item(i), item);
    // Passes on the latest item's result, so that silence or refusal halfway through a list also
    // stops the whole pass.
    result = item.result;
    if (item.result != ReadResult::Read) co_return;
    Values v = decodeFields(l.fields, item.reply, l.itemSkip);
    if (v.empty()) co_return;
    items.push_back(std::move(v));
  }
  // Assigned only once every item is in; a list cut short stays empty instead of looking like a
  // shorter one.
  out = std::move(items);
}

// Reads one entry of the table (registers first, then lists) and tells whether the pass goes on.
Task readEntry(SlotLease& lease, const RegisterTable& table, bool list, std::size_t i, Snapshot& out, bool& silent,
               PassEnd& end) {
  ReadResult result = ReadResult::Read;
  if (list)
    co_await readList(lease, table.lists[i], out.lists[i], result);
  else
    co_await readRegister(lease, table.registers[i], out.registers[i], result);
  // Both flags are overwritten for each entry, so they describe the last one read.
  end.refused = result == ReadResult::Refused;
  silent = result == ReadResult::Silent;
}

// A command of a write, sent once; its answer is waited for so that the next
// command does not overtake it.
Task exchange(SlotLease& lease, UnitRead command, bool& refused) {
  const bool sent = co_await lease.send(std::move(command.command));
  refused = !sent;
  if (!sent) co_return;
  // The outcome of the wait is not examined. Only a refused send stops the writing; whether a
  // value took is judged by reading it back.
  co_await lease.link()->awaitReply(command.reply);
}

// Valid only for a difference planned as Write: the table entry must have a write function and the
// file must hold a value, as neither is checked here.
std::vector<UnitRead> writesOf(const RegisterTable& table, const Difference& d, const Snapshot& file) {
  if (d.list) return table.lists[d.index].write(*file.lists[d.index]);
  return table.registers[d.index].write(*file.registers[d.index]);
}

}  // namespace

Task readSnapshot(SlotLease& lease, const RegisterTable& table, Snapshot& out, PassEnd& end, Progress progress) {
  // Sizes the snapshot to the table up front, so entries not reached after a silence are present
  // but empty.
  out.registers.assign(table.registers.size(), std::nullopt);
  out.lists.assign(table.lists.size(), std::nullopt);
  end = PassEnd{};
  bool silent = false;
  const std::size_t total = table.registers.size() + table.lists.size();
  for (std::size_t k = 0; k < total && !silent; ++k) {
    // One counter runs over both kinds: with 3 registers and 2 lists, k = 4 is the list at index
    // 1.
    const bool list = k >= table.registers.size();
    const std::size_t i = list ? k - table.registers.size() : k;
    if (progress) progress(list ? table.lists[i].label : table.registers[i].label);
    co_await readEntry(lease, table, list, i, out, silent, end);
    if (end.refused) co_return;
  }
}

Task writeDifferences(SlotLease& lease, const RegisterTable& table, const std::vector<Difference>& diffs,
                      const Snapshot& file, PassEnd& end, Progress progress) {
  end = PassEnd{};
  for (const Difference& d : diffs) {
    if (d.plan != Plan::Write) continue;
    if (progress) progress(d.label);
    std::vector<UnitRead> commands = writesOf(table, d, file);
    for (UnitRead& command : commands) {
      // Sends a difference's commands strictly in the order its write function gave them, and a
      // refusal leaves the later ones unsent.
      co_await exchange(lease, std::move(command), end.refused);
      if (end.refused) co_return;
    }
  }
}

Task readBack(SlotLease& lease, const RegisterTable& table, const std::vector<Difference>& diffs, Snapshot& unit,
              PassEnd& end, Progress progress) {
  end = PassEnd{};
  bool silent = false;
  for (const Difference& d : diffs) {
    if (d.plan != Plan::Write) continue;
    if (progress) progress(d.label);
    // Once the unit is silent, the remaining written entries are emptied without asking. Otherwise
    // their readings from before the write would be compared as if they were new.
    if (silent) {
      if (d.list)
        unit.lists[d.index].reset();
      else
        unit.registers[d.index].reset();
      continue;
    }
    co_await readEntry(lease, table, d.list, d.index, unit, silent, end);
    if (end.refused) co_return;
  }
  // What no command sets but a written register shifts is read again, so
  // that the unit's picture (and the station's) is current.
  const QStringList written = writtenKeys(table, diffs);
  for (std::size_t i = 0; i < table.registers.size() && !silent; ++i) {
    const Register& r = table.registers[i];
    // Takes only registers that have no write and whose rewriteAfter names a key just written. A
    // silence in the loop above skips this one entirely.
    if (r.write || r.rewriteAfter.isEmpty() || !written.contains(r.rewriteAfter)) continue;
    if (progress) progress(r.label);
    co_await readEntry(lease, table, false, i, unit, silent, end);
    if (end.refused) co_return;
  }
}

QStringList notTaken(const RegisterTable& table, const std::vector<Difference>& diffs, const Snapshot& unit,
                     const Snapshot& file) {
  QStringList out;
  for (const Difference& d : diffs) {
    if (d.plan != Plan::Write) continue;
    const bool read = d.list ? unit.lists[d.index].has_value() : unit.registers[d.index].has_value();
    if (!read) {
      out << QStringLiteral("%1 (could not be read back)").arg(d.label);
      continue;
    }
    // A list must match the file exactly, in length and order, while a register is judged by
    // registerTook. The file must hold a value for each written difference, since it is
    // dereferenced unchecked.
    const bool took = d.list ? *unit.lists[d.index] == *file.lists[d.index]
                             : registerTook(table.registers[d.index], *unit.registers[d.index], *file.registers[d.index]);
    if (!took) out << QStringLiteral("%1 (the unit kept another value)").arg(d.label);
  }
  return out;
}

}  // namespace vt
