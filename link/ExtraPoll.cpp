#include "ExtraPoll.h"

namespace vt {

ExtraPollDecision extraPollWhen(qint64 nowMs, qint64 lastPollMs, bool frameUnanswered, bool fastLink) {
  if (!fastLink) return {ExtraPollWhen::AtTick, 0};
  // Never two frames on the line at once.
  if (frameUnanswered) return {ExtraPollWhen::AfterAnswer, 0};
  if (lastPollMs >= 0 && nowMs - lastPollMs < kExtraPollSpacingMs)
    return {ExtraPollWhen::At, lastPollMs + kExtraPollSpacingMs};
  return {ExtraPollWhen::Now, nowMs};
}

}  // namespace vt
