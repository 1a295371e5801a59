#pragma once
// What a backup reads from a unit and how it writes it back, described as
// data: a register is one get with the reply that answers it and the fields
// that reply carries; a list register (a tour) is a count and one read an
// item. The station hands the backup its table, built from the subsystems'
// own commands, so this library knows only the link.

#include "UnitRead.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace vt {

// One value of a reply: `width` bytes (1 or 2, low byte first) at `offset`
// after the register's leading bytes, signed or not, then `bits` bits from
// `shift` when bits is above 0. The file shows it divided by `scale` (10 for
// angles in tenths, shown in degrees) and takes it back only within min..max.
struct Field {
  QString name;
  int offset = 0;
  int width = 1;
  bool isSigned = false;
  int shift = 0;
  int bits = 0;
  int min = 0;
  int max = 255;
  int scale = 1;
  bool writable = true;  // a field no command sets is shown, never written
};

using Values = std::vector<int>;  // one a field, in field order, as the unit means them

struct Register {
  QString key;    // its name in the file
  QString label;  // its name for the operator
  UnitRead read;
  std::size_t skip = 1;  // reply bytes before the first field: the opcode, and the index when it names one
  std::vector<Field> fields;
  // The station's own rule for a reply value (a clamp, a mask), if any.
  std::function<int(std::size_t field, int raw)> decode;
  // The commands that write it (each with the reply that answers it); none
  // when no command sets the register.
  std::function<std::vector<UnitRead>(const Values&)> write;
  bool factory = false;   // written only with the Factory tab unlocked
  bool compared = true;   // false for what only identifies the unit (the firmware revision)
  QString notWritten;     // why a writable-looking register is left alone, if it is
  // The key of a register whose write changes how the unit reports this one
  // (the offsets, for the presets and soft limits): when that one is written,
  // this one is written again from the file even where it reads the same now,
  // or, when no command sets it, read again.
  QString rewriteAfter;
};

// A list kept by the unit: a count read first, then one read an item.
struct ListRegister {
  QString key;
  QString label;
  UnitRead count;
  std::size_t countAt = 2;  // the count's byte in its reply
  int maxItems = 64;        // a count above it is not believed
  std::function<UnitRead(int item)> item;
  std::size_t itemSkip = 3;
  std::vector<Field> fields;
  // Everything that makes the unit hold exactly these items.
  std::function<std::vector<UnitRead>(const std::vector<Values>&)> write;
};

struct RegisterTable {
  std::vector<Register> registers;
  std::vector<ListRegister> lists;
  std::size_t firmware = 0;  // the register that names the firmware revision
};

// What was read, one entry a register and a list in table order; empty where
// the read failed (or the file names it as not read).
struct Snapshot {
  std::vector<std::optional<Values>> registers;
  std::vector<std::optional<std::vector<Values>>> lists;
};

// The fields of a reply, after the register's leading bytes.
Values decodeFields(const std::vector<Field>& fields, std::span<const std::uint8_t> reply, std::size_t skip,
                    const std::function<int(std::size_t, int)>& decode = {});

// "pan 12.3, tilt -4.5": the values as the operator reads them.
QString valuesText(const std::vector<Field>& fields, const Values& values);
QString listText(const std::vector<Field>& fields, const std::vector<Values>& items);

// A field's value as the file holds it (degrees for tenths).
double shown(const Field& f, int value);

// The labels of what the snapshot lacks, in table order.
std::vector<QString> missingLabels(const RegisterTable& table, const Snapshot& s);

}  // namespace vt
