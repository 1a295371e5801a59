#include "Capture.h"

#include "Frame.h"

namespace vt {

CaptureModel::CaptureModel(QObject* parent) : QObject(parent) {}

bool CaptureModel::matches(const QString& dump, const QString& opcodeText) {
  if (dump.size() < 6) return false;
  return dump.mid(6, 2).compare(opcodeText, Qt::CaseInsensitive) == 0;
}

void CaptureModel::showSent(const QString& dump) {
  // Every dump written counts, also one equal to the last, so that a capture
  // opcode chosen again picks up the very next frame.
  tx_ = dump;
  if (matches(tx_, opcodeText_)) capTx_ = tx_;
  emit changed();
}

void CaptureModel::showReceived(const QString& dump) {
  rx_ = dump;
  if (matches(rx_, opcodeText_)) capRx_ = rx_;
  emit changed();
}

void CaptureModel::show(const FrameEvent& frame) {
  if (frame.dump.isEmpty()) return;
  if (frame.tx)
    showSent(frame.dump);
  else
    showReceived(frame.dump);
}

void CaptureModel::select(int index) {
  index_ = index;
  opcodeText_ = QString::fromStdString(hexByte(kCaptureList[std::size_t(index_)]));
  emit changed();
}

void CaptureModel::spinDown() { select(index_ == 0 ? int(kCaptureList.size()) - 1 : index_ - 1); }
void CaptureModel::spinUp() { select(index_ == int(kCaptureList.size()) - 1 ? 0 : index_ + 1); }

}  // namespace vt
