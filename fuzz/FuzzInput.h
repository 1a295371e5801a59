#pragma once
// Reads a fuzzer's input front to back: bytes, little-endian numbers and runs
// of bytes. Past the end every read yields zeros, so a consumer never needs to
// check before it reads; empty() says when to stop.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vt::fuzz {

class FuzzInput {
 public:
  explicit FuzzInput(std::span<const std::uint8_t> data) : data_(data) {}

  bool empty() const { return pos_ >= data_.size(); }
  std::size_t remaining() const { return empty() ? 0 : data_.size() - pos_; }

  std::uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
  std::uint16_t u16() {
    const std::uint16_t lo = byte();
    return static_cast<std::uint16_t>(lo | (std::uint16_t(byte()) << 8));
  }
  bool flag() { return (byte() & 1) != 0; }

  // Up to n bytes; fewer when the input runs out.
  std::vector<std::uint8_t> bytes(std::size_t n) {
    const std::size_t k = std::min(n, remaining());
    std::vector<std::uint8_t> out(data_.begin() + std::ptrdiff_t(pos_), data_.begin() + std::ptrdiff_t(pos_ + k));
    pos_ += k;
    return out;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
};

}  // namespace vt::fuzz
