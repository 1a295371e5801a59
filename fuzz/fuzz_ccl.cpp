// A camera control list file as the station reads it, and each command text
// of it as the transmit box parses it. Checked: at most 101 commands kept and
// counted, an incomplete record flagged exactly when the fields do not come in
// threes, an accepted transmit text within 80 bytes (81 with the CR), and a
// hex text's normalised form parsing back to the same bytes.

#include "CclParser.h"
#include "Invariant.h"
#include "TxString.h"

#include <QByteArray>

using namespace vt;
using vt::fuzz::check;

namespace {

void checkTx(const QString& text, bool hex, bool cr) {
  const TxString t = parseTxString(text, hex, cr);
  if (!t.ok) {
    check(!t.title.isEmpty() && !t.text.isEmpty(), "a refused text without its message");
    check(t.bytes.empty(), "a refused text with bytes to send");
    return;
  }
  check(t.bytes.size() <= std::size_t(kMaxCameraBytes) + (cr ? 1 : 0), "more than 80 bytes accepted");
  check(!cr || t.bytes.back() == kCarriageReturn, "the CR is missing");
  const std::vector<std::uint8_t> command = CameraPassthroughCommand(1, t.bytes);
  check(command.size() == t.bytes.size() + 2 && command[1] == (0x80 | t.bytes.size()), "a wrong passthrough length");
  if (hex) {
    const TxString again = parseTxString(t.normalised, true, false);
    check(again.ok && again.bytes == t.bytes && again.normalised == t.normalised,
          "the normalised hex text does not parse back to the same bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const CclList list = parseCcl(bytes);
  const qsizetype fields = splitCclFields(decodeCclText(bytes)).size();
  check(list.empty == (fields == 0), "an empty list with fields, or fields without a list");
  check(list.commands.size() <= std::size_t(kMaxCclCommands), "more than 101 commands kept");
  check(list.commands.size() == std::size_t(std::min(list.recordsInFile, kMaxCclCommands)),
        "the kept commands are not the first whole records");
  check(list.empty || list.recordsInFile == (fields - 1) / 3, "records miscounted");
  check(list.incomplete == (!list.empty && (fields - 1) % 3 != 0), "an incomplete record not flagged");
  for (const CclCommand& c : list.commands) {
    checkTx(c.text, c.hex(), false);
    checkTx(c.text, false, true);
  }
  return 0;
}
