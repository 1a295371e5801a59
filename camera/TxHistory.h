#pragma once
// The strings a camera's transmit box has sent, for Up and Down to bring back
// as a shell does: Up goes to the one sent before, Down to the one sent after,
// and Down past the last sent brings back what was in the box before the first
// Up. The last kMaxSent are kept, a string sent twice in a row once. Kept in
// memory only: they last until the station closes.

#include <QString>

#include <deque>
#include <optional>

namespace vt {

// A box as it was sent: its text and the format it was parsed in.
struct TxEntry {
  QString text;
  bool hex = true;
  bool cr = false;
  friend bool operator==(const TxEntry&, const TxEntry&) = default;
};

class TxHistory {
 public:
  static constexpr int kMaxSent = 50;

  // A string was sent: it becomes the newest, and recalling starts again from the box.
  void sent(const TxEntry& entry);
  // Up: the entry to show instead of `box`, or none when there is nothing older.
  std::optional<TxEntry> older(const TxEntry& box);
  // Down: the entry to show, or none when the box already shows what it held before Up.
  std::optional<TxEntry> newer();

  const std::deque<TxEntry>& entries() const { return entries_; }

 private:
  std::deque<TxEntry> entries_;  // oldest first
  std::size_t pos_ = 0;          // the entry shown; entries_.size() while the box shows its own text
  TxEntry draft_;                // the box before the first Up
};

}  // namespace vt
