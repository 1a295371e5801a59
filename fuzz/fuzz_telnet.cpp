// The Telnet layer of a network port fed what a server might send, in
// arbitrary chunks, between the station's own requests: it never reads past
// what it was given, never makes the line's bytes grow, answers a chunk with
// a bounded reply, and is always settled once the unanswered requests are
// left. Every byte string the station writes comes back unchanged through the
// decoder, in and outside binary mode, split anywhere.

#include "FuzzInput.h"
#include "Invariant.h"
#include "TelnetClient.h"

using namespace vt;
using vt::fuzz::check;

namespace {

QByteArray asBytes(const std::vector<std::uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// The station's bytes through its encoder and a decoder in the same mode, cut at cut.
void roundTrip(const QByteArray& data, bool binary, std::size_t cut) {
  TelnetClient out, in;
  if (binary) {
    QByteArray ignored, reply;
    const QByteArray agree = QByteArray::fromHex("FFFD00FFFB00");
    out.receive(agree, ignored, reply);
    in.receive(agree, ignored, reply);
  }
  const QByteArray wire = out.encode(data);
  const qsizetype at = wire.isEmpty() ? 0 : qsizetype(cut % std::size_t(wire.size() + 1));
  QByteArray got, reply;
  in.receive(wire.left(at), got, reply);
  in.receive(wire.mid(at), got, reply);
  check(got == data, "the line's bytes did not come back through encode and receive");
  check(reply.isEmpty(), "the station's own bytes were answered as commands");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vt::fuzz::FuzzInput in({data, size});
  TelnetClient t(std::int32_t(in.u16()) * 4);
  if (in.flag()) (void)t.greeting();
  while (!in.empty()) {
    const std::uint8_t control = in.byte();
    const QByteArray chunk = asBytes(in.bytes(control & 0x3F));
    switch (control >> 6) {
      case 0:
      case 1: {
        QByteArray line, reply;
        t.receive(chunk, line, reply);
        check(line.size() <= chunk.size(), "the line's bytes grew in decoding");
        // A command is answered by one of its size; an agreement to COM port control brings the line settings.
        check(reply.size() <= 10 * chunk.size() + 64, "a reply out of proportion to what came in");
        break;
      }
      case 2:
        roundTrip(chunk, (control & 1) != 0, in.byte());
        break;
      default:
        (void)t.leaveUnanswered();
        check(t.settled() && t.unanswered().isEmpty(), "unsettled after the requests were left");
        break;
    }
  }
  return 0;
}
