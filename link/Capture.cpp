#include "Capture.h"

#include "Frame.h"

namespace vt {

void DumpText::set(const QString& text) {
  text_ = text;
  pending_ = false;
}

void DumpText::set(const FrameEvent& frame) {
  frame_ = frame;
  pending_ = true;
}

QString DumpText::text() const {
  if (pending_) {
    text_ = frame_.dump();
    pending_ = false;
  }
  return text_;
}

CaptureModel::CaptureModel(QObject* parent) : QObject(parent) {}

bool CaptureModel::matches(const QString& dump, const QString& opcodeText) {
  if (dump.size() < 6) return false;
  return dump.mid(6, 2).compare(opcodeText, Qt::CaseInsensitive) == 0;
}

// Every dump written counts, also one equal to the last, so that a capture
// opcode chosen again picks up the very next frame.
void CaptureModel::showSent(const QString& dump) {
  tx_.set(dump);
  if (matches(dump, opcodeText_)) capTx_.set(dump);
  emit changed();
}

void CaptureModel::showReceived(const QString& dump) {
  rx_.set(dump);
  if (matches(dump, opcodeText_)) capRx_.set(dump);
  emit changed();
}

void CaptureModel::show(const FrameEvent& frame) {
  if (frame.address < 0) return;  // bytes that held no address have no dump
  (frame.tx ? tx_ : rx_).set(frame);
  if (frame.thirdDumpToken() == kCaptureList[std::size_t(index_)]) (frame.tx ? capTx_ : capRx_).set(frame);
  emit changed();
}

void CaptureModel::select(int index) {
  index_ = index;
  opcodeText_ = QString::fromStdString(hexByte(kCaptureList[std::size_t(index_)]));
  emit changed();
}

void CaptureModel::spinDown() { select(index_ == 0 ? int(kCaptureList.size()) - 1 : index_ - 1); }
void CaptureModel::spinUp() { select(index_ == int(kCaptureList.size()) - 1 ? 0 : index_ + 1); }

}  // namespace vt
