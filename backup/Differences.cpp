/*
 * Compares a unit's snapshot with a file's and plans what a restore does about each difference.
 * findDifferences() goes through the registers, lets addRewrites() add the ones that must be sent
 * again, and then appends the lists. Table and snapshots are matched by position, so registers[i]
 * and lists[i] must mean the same entry in all three. Registers and lists are numbered separately,
 * so an index is meaningful only together with the list flag.
 */
#include "Differences.h"

#include <QStringList>

#include <algorithm>

namespace vt {

namespace {

// The names of the fields that differ and no command sets.
QStringList unwritableDiffering(const Register& r, const Values& unit, const Values& file) {
  // Both value lists need an entry for every field, as they are indexed without a check.
  QStringList names;
  for (std::size_t i = 0; i < r.fields.size(); ++i)
    if (!r.fields[i].writable && unit[i] != file[i]) names << r.fields[i].name;
  return names;
}

// The first matching case decides, so a register that no command sets is never reported as merely
// locked. When no case sets a plan, the one Difference starts with stays.
Difference registerDifference(const Register& r, std::size_t index, const std::optional<Values>& unit,
                              const Values& file, bool factoryUnlocked) {
  Difference d;
  d.label = r.label;
  d.unitText = unit ? valuesText(r.fields, *unit) : QStringLiteral("not read");
  d.fileText = valuesText(r.fields, file);
  d.index = index;
  // Without a reading there is nothing to compare, so no field is named as fixed.
  const QStringList fixed = unit ? unwritableDiffering(r, *unit, file) : QStringList{};
  if (!r.write || !r.notWritten.isEmpty()) {
    d.plan = Plan::CannotWrite;
    d.note = r.notWritten.isEmpty() ? QStringLiteral("no command sets it") : r.notWritten;
  } else if (unit && registerTook(r, *unit, file)) {
    // The writable fields already agree, so a write would change nothing. With unit {5, 1}, file
    // {5, 2} and only the first field writable, the plan is CannotWrite; with unit {4, 1} the
    // register falls through and the note merely names the second field.
    d.plan = Plan::CannotWrite;
    d.note = QStringLiteral("no command sets %1").arg(fixed.join(QStringLiteral(", ")));
  } else if (r.factory && !factoryUnlocked) {
    d.plan = Plan::Locked;
    d.note = QStringLiteral("a factory setting: unlock the Factory tab to write it");
  } else if (!fixed.isEmpty()) {
    d.note = QStringLiteral("%1 cannot be written").arg(fixed.join(QStringLiteral(", ")));
  }
  return d;
}

}  // namespace

// The keys of the registers a restore writes.
QStringList writtenKeys(const RegisterTable& table, const std::vector<Difference>& diffs) {
  QStringList keys;
  // Lists are skipped because their index counts in table.lists and would pick an unrelated
  // register here.
  for (const Difference& d : diffs)
    if (!d.list && d.plan == Plan::Write) keys << table.registers[d.index].key;
  return keys;
}

namespace {

bool listed(const std::vector<Difference>& diffs, std::size_t index) {
  return std::any_of(diffs.begin(), diffs.end(), [&](const Difference& d) { return !d.list && d.index == index; });
}

// Registers reported through one that is written are written again, in table order.
void addRewrites(const RegisterTable& table, const Snapshot& unit, const Snapshot& file, bool factoryUnlocked,
                 std::vector<Difference>& diffs) {
  // Taken once, before anything is added: a register added below does not in turn cause further
  // rewrites.
  const QStringList written = writtenKeys(table, diffs);
  for (std::size_t i = 0; i < table.registers.size(); ++i) {
    const Register& r = table.registers[i];
    const bool writable = r.write && r.notWritten.isEmpty();
    if (!writable || r.rewriteAfter.isEmpty() || !written.contains(r.rewriteAfter) || !file.registers[i] ||
        listed(diffs, i))
      continue;
    // Mostly wanted for its texts. When unit and file agree it comes back as CannotWrite, so plan
    // and note are replaced.
    Difference d = registerDifference(r, i, unit.registers[i], *file.registers[i], factoryUnlocked);
    d.plan = Plan::Write;
    d.note = QStringLiteral("written again: it is reported through the %1").arg(r.rewriteAfter);
    diffs.push_back(d);
  }
  // Additions stand at the end until this sort: indexes 2, 7 and an added 5 become 2, 5, 7.
  std::stable_sort(diffs.begin(), diffs.end(), [](const Difference& a, const Difference& b) {
    return a.list != b.list ? !a.list : a.index < b.index;
  });
}

}  // namespace

// Fields that no command sets are ignored; otherwise a write could never count as taken while such
// a field differs.
bool registerTook(const Register& r, const Values& unit, const Values& file) {
  if (unit.size() != file.size()) return false;
  for (std::size_t i = 0; i < r.fields.size(); ++i)
    if (r.fields[i].writable && unit[i] != file[i]) return false;
  return true;
}

std::vector<Difference> findDifferences(const RegisterTable& table, const Snapshot& unit, const Snapshot& file,
                                        bool factoryUnlocked) {
  std::vector<Difference> out;
  for (std::size_t i = 0; i < table.registers.size(); ++i) {
    const Register& r = table.registers[i];
    const std::optional<Values>& f = file.registers[i];
    const std::optional<Values>& u = unit.registers[i];
    // A register the file lacks is skipped, but one the unit did not answer for is kept as a
    // difference, shown as "not read".
    if (!r.compared || !f || (u && *u == *f)) continue;
    out.push_back(registerDifference(r, i, u, *f, factoryUnlocked));
  }
  addRewrites(table, unit, file, factoryUnlocked, out);
  for (std::size_t i = 0; i < table.lists.size(); ++i) {
    const ListRegister& l = table.lists[i];
    const auto& f = file.lists[i];
    const auto& u = unit.lists[i];
    // A list is compared as a whole, so one differing entry reports all of it. It gets no note,
    // and its plan stays as Difference starts it.
    if (!f || (u && *u == *f)) continue;
    Difference d;
    d.label = l.label;
    d.unitText = u ? listText(l.fields, *u) : QStringLiteral("not read");
    d.fileText = listText(l.fields, *f);
    d.list = true;
    d.index = i;
    out.push_back(d);
  }
  return out;
}

// The switch has no default, so compilers can warn when a plan is added without a text.
// BackupCommand's hint about differences "marked Write" refers to the word returned here.
QString planText(const Difference& d) {
  switch (d.plan) {
    case Plan::Write:
      return QStringLiteral("Write");
    case Plan::Locked:
      return QStringLiteral("Factory tab locked");
    case Plan::CannotWrite:
      break;
  }
  return QStringLiteral("Cannot be written");
}

}  // namespace vt
