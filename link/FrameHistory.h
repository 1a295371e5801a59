#pragma once
// The frames since the station started, as a ring: the last kCapacity frames,
// the oldest going first. Each frame keeps its sequence number (0 for the
// first frame ever), so that a reader can tell what is new and what has gone.

#include "FrameEvent.h"

#include <deque>

namespace vt {

class FrameHistory {
 public:
  static constexpr std::size_t kCapacity = 10000;

  explicit FrameHistory(std::size_t capacity = kCapacity) : capacity_(capacity) {}

  void add(FrameEvent e);
  std::size_t size() const { return frames_.size(); }
  quint64 firstSeq() const { return nextSeq_ - frames_.size(); }
  quint64 nextSeq() const { return nextSeq_; }  // the sequence number the next frame gets
  // The frame of sequence number seq; nullptr when it has gone or has not come.
  const FrameEvent* at(quint64 seq) const;

 private:
  std::size_t capacity_;
  std::deque<FrameEvent> frames_;
  quint64 nextSeq_ = 0;
};

}  // namespace vt
