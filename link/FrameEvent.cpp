#include "FrameEvent.h"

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
    default:
      return LrcCheck::None;
  }
}

}  // namespace vt
