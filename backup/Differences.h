#pragma once
// What a restore would change: each register whose file value differs from
// the unit's, with what the restore does about it. Pure code.

#include "Register.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vt {

enum class Plan {
  Write,        // the restore writes the file's value
  Locked,       // a factory register while the Factory tab is locked: shown, not written
  CannotWrite,  // no command sets it (or the part that differs): shown, not written
};

struct Difference {
  QString label;
  QString unitText;  // "not read" when the unit did not report it
  QString fileText;
  Plan plan = Plan::Write;
  QString note;  // why it is not written, for the operator
  bool list = false;
  std::size_t index = 0;  // into the table's registers or lists
};

std::vector<Difference> findDifferences(const RegisterTable& table, const Snapshot& unit, const Snapshot& file,
                                        bool factoryUnlocked);

// Whether the unit now holds the file's value, as far as a command can set it.
bool registerTook(const Register& r, const Values& unit, const Values& file);

// The keys of the registers the differences write.
QStringList writtenKeys(const RegisterTable& table, const std::vector<Difference>& diffs);

// "Write", "Factory tab locked", "Cannot be written": the plan as the list shows it.
QString planText(const Difference& d);

}  // namespace vt
