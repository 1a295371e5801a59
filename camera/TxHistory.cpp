/*
 * Steps one cursor through the sent entries, saving the box on leaving it and handing it back past
 * the newest.
 */
#include "TxHistory.h"

namespace vt {

void TxHistory::sent(const TxEntry& entry) {
  if (entries_.empty() || entries_.back() != entry) entries_.push_back(entry);
  if (entries_.size() > std::size_t(kMaxSent)) entries_.pop_front();
  // Must follow the trim: 51 entries cut to 50 put the cursor at 50, not 51.
  pos_ = entries_.size();
}

std::optional<TxEntry> TxHistory::older(const TxEntry& box) {
  if (pos_ == 0) return std::nullopt;
  if (pos_ == entries_.size()) draft_ = box;
  return entries_[--pos_];
}

std::optional<TxEntry> TxHistory::newer() {
  if (pos_ >= entries_.size()) return std::nullopt;
  ++pos_;
  return pos_ == entries_.size() ? draft_ : entries_[pos_];
}

}  // namespace vt
