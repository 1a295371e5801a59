/*
 * Derives from a frame event's raw fields what is shown or logged of it. The dump is rebuilt from
 * address, payload and tail on each call. thirdDumpToken reads one token from the same fields
 * without building the text, so its cases must follow the layout that commandDump gives a command.
 */
#include "FrameEvent.h"

#include "Frame.h"
#include "Reception.h"

namespace vt {

QString outcomeText(FrameOutcome o) {
  switch (o) {
    case FrameOutcome::Sent:
      break;
    case FrameOutcome::Good:
      return QStringLiteral("good");
    case FrameOutcome::Late:
      return QStringLiteral("late");
    case FrameOutcome::BadLrc:
      return QStringLiteral("bad LRC");
    case FrameOutcome::WrongAddress:
      return QStringLiteral("wrong address");
    case FrameOutcome::Overrun:
      return QStringLiteral("overrun");
    case FrameOutcome::Noise:
      return QStringLiteral("noise");
  }
  return {};
}

LrcCheck lrcCheckOf(FrameOutcome o) {
  switch (o) {
    case FrameOutcome::Good:
    case FrameOutcome::Late:
      return LrcCheck::Held;
    case FrameOutcome::BadLrc:
    case FrameOutcome::WrongAddress:
      return LrcCheck::Failed;
    // Sent, Overrun and Noise end here: none of them has a checked LRC.
    default:
      return LrcCheck::None;
  }
}

QString FrameEvent::dump() const {
  if (address < 0) return {};
  std::vector<std::uint8_t> bytes;
  bytes.reserve(payload.size() + std::size_t(tailSize));
  bytes.assign(payload.begin(), payload.end());
  // Just the first tailSize entries of the fixed array belong to the frame.
  bytes.insert(bytes.end(), tail.begin(), tail.begin() + tailSize);
  return QString::fromStdString(tx ? commandDump(std::uint8_t(address), bytes, poll ? DumpStyle::Poll : DumpStyle::OneShot)
                                   : replyDump(address, bytes));
}

int FrameEvent::thirdDumpToken() const {
  if (address < 0) return -1;
  // A reply: 06, the address, the first byte stored.
  if (!tx) return !payload.empty() ? payload.front() : tailSize > 0 ? tail.front() : -1;
  // A command: 02, 1B and the address when it is stuffed; else the address and the first byte after it.
  if (isReserved(std::uint8_t(address))) return address;
  // Nothing follows the address, so the closing ETX is the third token.
  if (payload.empty() && tailSize == 0) return ETX;
  const std::uint8_t first = !payload.empty() ? payload.front() : tail.front();
  // After address 01, a first byte 31 gives 31, while 03 gives the 1B shown before it.
  return isReserved(first) ? ESC : first;
}

}  // namespace vt
