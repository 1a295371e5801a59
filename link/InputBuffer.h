#pragma once
// The received bytes of a port adapter, waiting for the reception algorithm.
// It holds at most kLimit bytes: noise without an ETX pushes the oldest bytes
// out (counted, and logged once a run) instead of growing without bound.

#include "Frame.h"

#include <QByteArray>

namespace vt {

class InputBuffer {
 public:
  // A few replies' worth: the longest reply, every byte stuffed, fits twice.
  static constexpr qsizetype kLimit = 4 * kBufSize;

  // Appends what arrived; returns how many ETX bytes it held (one receive event each).
  qsizetype append(const QByteArray& data);
  int waiting() const { return int(in_.size() - pos_); }
  int take();  // the oldest waiting byte, 0 when none waits
  void clear();
  // Bytes pushed out since the buffer was created.
  quint64 dropped() const { return dropped_; }

 private:
  void keepWithinLimit();

  QByteArray in_;
  qsizetype pos_ = 0;
  quint64 dropped_ = 0;
  quint64 droppedSinceEtx_ = 0;  // the current run of noise, logged when a frame ends it
};

}  // namespace vt
