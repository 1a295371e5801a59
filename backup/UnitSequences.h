#pragma once
// The backup's exchanges with the unit, on a held slot: read every register
// of the table through the one retrying read, write what a restore changes,
// and read it back.

#include "Differences.h"
#include "Register.h"
#include "Task.h"
#include "UnitRead.h"

#include <functional>

namespace vt {

// Called before each read with what is read next, for the progress shown.
using Progress = std::function<void(const QString& label)>;

// How a pass over the unit ended: completely, or cut short because the port
// closed or only polls may go out (what was not reached is left empty).
struct PassEnd {
  bool refused = false;
};

// Reads every register and list. A read that still fails leaves its entry
// empty; once the unit is found silent the rest are left empty unasked.
Task readSnapshot(SlotLease& lease, const RegisterTable& table, Snapshot& out, PassEnd& end, Progress progress);

// Writes each difference planned for writing, the file's value, each command
// once with a wait for its answer (bounded by the reply timeout); what did
// not take is found by the read back, not by asking again.
Task writeDifferences(SlotLease& lease, const RegisterTable& table, const std::vector<Difference>& diffs,
                      const Snapshot& file, PassEnd& end, Progress progress);

// Reads back the written registers into `unit`, and the unwritable ones a
// written register shifts (the soft limits after the offsets); entries of the
// others are left as they are.
Task readBack(SlotLease& lease, const RegisterTable& table, const std::vector<Difference>& diffs, Snapshot& unit,
              PassEnd& end, Progress progress);

// The labels of the written differences the unit does not hold now, each
// with the reason.
QStringList notTaken(const RegisterTable& table, const std::vector<Difference>& diffs, const Snapshot& unit,
                     const Snapshot& file);

}  // namespace vt
