// Random frames through the analyzer's decoder: the first byte picks the
// direction and the unit's address, the rest are the wire bytes. Checked: the
// frame's opcode is its payload's first byte, the payload fits the receive
// buffer, and every column decodes; the same bytes as a payload are named and
// decoded both ways; and the bytes as a log's text go through the log decoder.

#include "Frame.h"
#include "FrameRow.h"
#include "Invariant.h"
#include "LogDecoder.h"
#include "Opcodes.h"
#include "WireDecode.h"

using namespace vt;
using vt::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool tx = (data[0] & 0x80) != 0;
  const int unit = (data[0] & 0x7F) == 0x7F ? -1 : data[0] & 0x7F;
  const QByteArray wire(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const FrameEvent e = frameFromWire(tx, wire, unit);
  check(e.payload.size() <= std::size_t(kBufSize), "a payload longer than the receive buffer");
  check(e.payload.empty() ? e.opcode == -1 : e.opcode == e.payload.front(), "the opcode is not the payload's first");
  check(e.wire == wire, "the wire bytes were not kept as they came");
  check(frameRow(e).size() == ColCount, "a column is missing");
  const std::span<const std::uint8_t> payload(data + 1, size - 1);
  frameName(true, payload);
  frameName(false, payload);
  frameFields(true, payload);
  frameFields(false, payload);
  decodeLog(QString::fromLatin1(wire));
  return 0;
}
