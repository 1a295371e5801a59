#pragma once
// The unit's nonvolatile memory kept in a file, so that what an operator
// stored outlives a run of vantelor-sim: the 32 presets with their lens
// positions, the angle offsets and the soft limits, all in the mechanical
// frame in tenths of a degree; the camera side: the stored power-up
// video/power state (the unit powers up in it), the camera ports' settings,
// their response timeouts and the lens configuration; the unit's registers:
// its ID, the motion profile, the communication timeout, the heater mode, the
// step rates, the encoder setup, the resolvers' centre readings and the
// direction bits; and the three tours. JSON, written whole through a
// temporary file. A file from before a part was kept still loads: what it
// lacks keeps the unit's own.

#include <QByteArray>
#include <QString>

#include "SimState.h"

namespace vt::sim {

// The largest state file read; the unit's kept state takes some ten kilobytes.
inline constexpr qint64 kMaxStateFileBytes = 1024 * 1024;

// The kept parts of the state as the file holds them.
QByteArray encodeKeptState(const SimState& s);
// Takes the kept parts from the file's contents; on a malformed file the
// state is left as it was and error says what is wrong.
bool decodeKeptState(const QByteArray& contents, SimState& s, QString* error);

class StateFile {
 public:
  explicit StateFile(QString path) : path_(std::move(path)) {}

  // Reads the file into the state. A file that does not exist yet leaves the
  // state as it is and counts as read; it is created at the first change.
  bool load(SimState& s);
  // Writes the kept parts when they differ from what the file holds.
  bool save(const SimState& s);
  QString errorText() const { return error_; }

 private:
  QString path_;
  QByteArray written_;
  QString error_;
};

}  // namespace vt::sim
