/*
 * Keeps a bounded deque of frames; a sequence number becomes an index by subtracting firstSeq(),
 * which advances with each eviction.
 */
#include "FrameHistory.h"

namespace vt {

void FrameHistory::add(FrameEvent e) {
  if (capacity_ == 0) return;
  if (frames_.size() == capacity_) frames_.pop_front();
  frames_.push_back(std::move(e));
  ++nextSeq_;
}

const FrameEvent* FrameHistory::at(quint64 seq) const {
  if (seq < firstSeq() || seq >= nextSeq_) return nullptr;
  return &frames_[std::size_t(seq - firstSeq())];
}

}  // namespace vt
