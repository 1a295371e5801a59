// The reception fed an arbitrary byte stream in arbitrary chunks: after each
// chunk one receive event per ETX it brought, then as many spurious events as
// the input asks for. RxBuf is a heap block of exactly its size, so a write
// past its end is an AddressSanitizer report; a Good frame must pass an LRC
// check made here, end in its ETX and match its dump.

#include "FuzzInput.h"
#include "Invariant.h"
#include "Reception.h"

#include <deque>
#include <memory>
#include <sstream>

using namespace vt;
using vt::fuzz::check;

namespace {

class ChunkSource final : public ByteSource {
 public:
  int BytesWaiting() override { return int(bytes.size()); }
  int ReadByte() override {
    check(!bytes.empty(), "a byte was read while none was waiting");
    const int b = bytes.front();
    bytes.pop_front();
    return b;
  }
  void DiscardInput() override { bytes.clear(); }
  std::deque<std::uint8_t> bytes;
};

void checkFrame(const RxResult& r, const RxBuffer& rx, std::uint8_t unitId) {
  check(r.length >= 0 && r.length <= kBufSize, "more bytes stored than RxBuf holds");
  if (r.address >= 0) {
    std::istringstream tokens(replyDump(r.address, std::span<const std::uint8_t>(rx.data(), std::size_t(r.length))));
    std::string t;
    int n = 0;
    while (tokens >> t) ++n;
    check(n == r.length + 2, "the dump does not show ACK, address and every stored byte");
  }
  if (r.outcome != RxOutcome::Good) return;
  check(r.length >= 2 && rx[std::size_t(r.length - 1)] == 0x03, "a good frame does not end in its ETX");
  std::uint8_t x = unitId;
  for (int i = 0; i < r.length - 1; ++i) x ^= rx[std::size_t(i)];
  check(x == 0, "a frame whose LRC fails was taken as good");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vt::fuzz::FuzzInput in({data, size});
  const std::uint8_t unitId = in.byte();
  auto rx = std::make_unique<RxBuffer>();
  ChunkSource src;
  while (!in.empty()) {
    const std::uint8_t control = in.byte();
    // Chunks up to 2 KiB, so frames longer than RxBuf come in pieces too.
    const std::size_t len = (control & 0x80) ? std::size_t(in.u16() % 2048) : std::size_t(control & 0x3F);
    const std::vector<std::uint8_t> chunk = in.bytes(len);
    int events = 0;
    for (std::uint8_t b : chunk) {
      src.bytes.push_back(b);
      events += b == 0x03 ? 1 : 0;
    }
    events += (control >> 6) & 1;  // a spurious event
    for (int i = 0; i < events; ++i) {
      const RxResult r = receiveFrame(src, unitId, *rx);
      checkFrame(r, *rx, unitId);
    }
  }
  return 0;
}
