#pragma once
// A port that is always open and answers every read with the bytes a test put
// in its input, so a test can flood the link with frames of its choosing.

#include "PortCtl.h"

#include <QByteArray>

#include <cstdint>

namespace vt::test {

class FloodPort final : public PortCtl {
 public:
  QByteArray input;
  int OpenPort(const PortConfig&) override { return 1; }
  int ClosePort() override { return 1; }
  bool PortIsOpen() const override { return true; }
  int BytesWaiting() override { return int(input.size()); }
  int ReadByte() override {
    const int b = std::uint8_t(input.front());
    input.remove(0, 1);
    return b;
  }
  int WriteByte(int) override { return 1; }
  void DiscardInput() override { input.clear(); }
};

}  // namespace vt::test
