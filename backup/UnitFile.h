#pragma once
// The file a unit's configuration is saved to: JSON with the firmware
// revision, the date of the save, one entry a register (its fields by name)
// and the list of what could not be read. The file is outside input: reading
// it checks every value against its field's range before anything can become
// a frame, and a malformed file is refused with a message saying what is wrong.

#include "Register.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vt {

inline constexpr const char* kUnitFileKind = "unit configuration";
inline constexpr int kUnitFileFormat = 1;

QByteArray unitFileJson(const RegisterTable& table, const Snapshot& snapshot, const QDateTime& saved);

struct UnitFile {
  Snapshot snapshot;
  QDateTime saved;
};

// The file's contents, or nullopt with the reason in `error`.
std::optional<UnitFile> readUnitFile(const RegisterTable& table, const QByteArray& json, QString& error);

// "2.15, built 2023-03-14", from the firmware register's values; empty when not read.
QString revisionText(const RegisterTable& table, const Snapshot& snapshot);

}  // namespace vt
