#pragma once
// A frame log played back: the unit answers each command it hears with what
// the log shows was received after the next logged command (nothing, when
// nothing came then), in the order of the log, so that a problem met in the
// field can be replayed at the desk. Once the log is used up the unit is silent.

#include <QString>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace vt::sim {

class Replay {
 public:
  // Reads the text of a frame log. Blank lines and the lines that sum up
  // bad frames are skipped (silence); any other line that is not a frame is
  // refused with its number in error.
  static std::optional<Replay> fromLog(const QString& text, QString* error = nullptr);

  // The answer to the next command heard, in wire bytes (empty: no answer);
  // nullopt once every logged command has been answered.
  std::optional<std::vector<std::uint8_t>> next();
  std::size_t remaining() const { return answers_.size(); }

 private:
  std::deque<std::vector<std::uint8_t>> answers_;
};

}  // namespace vt::sim
