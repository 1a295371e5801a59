// The frame log as vantelor-sim --replay reads it: any text. Checked: a line
// taken as a frame writes out again as a line that reads back the same, and a
// log read for replay has no more answers than it has lines.

#include "FrameLog.h"
#include "Invariant.h"
#include "Replay.h"

#include <QStringList>

using namespace vt;
using vt::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
  const QStringList lines = text.split(QLatin1Char('\n'));
  const QDateTime when(QDate(2026, 12, 21), QTime(13, 50, 1, 123));
  for (const QString& line : lines) {
    const auto frame = parseLogLine(line);
    if (!frame) continue;
    check(!frame->bytes.isEmpty(), "a frame without bytes was read");
    const auto again = parseLogLine(formatLogLine(when, *frame));
    check(again.has_value() && *again == *frame, "a frame written out does not read back the same");
  }
  if (auto replay = sim::Replay::fromLog(text)) {
    check(replay->remaining() <= std::size_t(lines.size()), "more answers than lines");
    while (replay->next()) {
    }
    check(replay->remaining() == 0, "answers left after the last");
  }
  return 0;
}
