#pragma once
// Fixtures for the link's pure code: hex text to bytes and back, and the
// port's input buffer as an in-memory ByteSource.

#include "PortCtl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

namespace vt::test {

// "02 01 31" -> {0x02, 0x01, 0x31}; spaces are ignored.
inline std::vector<std::uint8_t> hex(const QString& text) {
  const QByteArray raw = QByteArray::fromHex(text.toLatin1());
  return {raw.begin(), raw.end()};
}

// {0x02, 0x01, 0x31} -> "02 01 31"
inline QString hexText(std::span<const std::uint8_t> bytes) {
  QStringList tokens;
  for (std::uint8_t b : bytes) tokens << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  return tokens.join(QLatin1Char(' '));
}

// The bytes waiting in the port's input buffer at a receive event. Reading
// past the waiting bytes is a fault of the reader and is recorded.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::vector<std::uint8_t> waiting = {}) : data_(std::move(waiting)) {}

  int BytesWaiting() override { return int(data_.size() - pos_); }
  int ReadByte() override {
    if (pos_ >= data_.size()) {
      overRead = true;
      return 0;
    }
    return data_[pos_++];
  }
  void DiscardInput() override {
    pos_ = data_.size();
    ++discards;
  }

  // More bytes come in after the event.
  void arrive(std::span<const std::uint8_t> bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }

  bool overRead = false;
  int discards = 0;

 private:
  std::vector<std::uint8_t> data_;
  std::size_t pos_ = 0;
};

}  // namespace vt::test
