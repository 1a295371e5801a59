/*
 * Queues received bytes for take(), with pos_ marking the first byte not yet taken and the oldest
 * bytes given up when too many wait.
 */
#include "InputBuffer.h"

#include <QLoggingCategory>

namespace vt {

Q_LOGGING_CATEGORY(lcInput, "vantelor.link.port")

qsizetype InputBuffer::append(const QByteArray& data) {
  if (data.isEmpty()) return 0;
  in_.append(data);
  keepWithinLimit();
  const qsizetype etx = data.count(char(ETX));
  if (etx > 0 && droppedSinceEtx_ > 0) {
    qCInfo(lcInput) << "dropped" << droppedSinceEtx_ << "bytes before this frame," << dropped_ << "in all";
    droppedSinceEtx_ = 0;
  }
  return etx;
}

// A received 0 looks the same as an empty buffer, so waiting() has to be asked first.
int InputBuffer::take() {
  if (pos_ >= in_.size()) return 0;
  const int b = static_cast<quint8>(in_[pos_++]);
  if (pos_ == in_.size()) clear();
  return b;
}

void InputBuffer::clear() {
  in_.clear();
  pos_ = 0;
}

void InputBuffer::keepWithinLimit() {
  const qsizetype waitingNow = in_.size() - pos_;
  // With 10 bytes more than kLimit waiting, the 10 oldest of them go.
  const qsizetype excess = waitingNow > kLimit ? waitingNow - kLimit : 0;
  // The bytes already taken go too, so that the buffer never holds more than the limit.
  in_.remove(0, pos_ + excess);
  pos_ = 0;
  if (excess == 0) return;
  if (droppedSinceEtx_ == 0) qCInfo(lcInput) << "input buffer full, dropping the oldest bytes (no ETX among them)";
  dropped_ += quint64(excess);
  droppedSinceEtx_ += quint64(excess);
}

}  // namespace vt
