#include "Replay.h"

#include "FrameLog.h"

#include <QStringList>

namespace vt::sim {

std::optional<Replay> Replay::fromLog(const QString& text, QString* error) {
  Replay r;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty()) continue;
    // Bad frames summed up in one line stand for nothing the unit would say, nor does a note.
    if (isSummaryLine(line) || isNoteLine(line)) continue;
    const auto frame = parseLogLine(line);
    if (!frame) {
      if (error) *error = QStringLiteral("line %1 is not a line of a frame log: %2").arg(i + 1).arg(line.left(80));
      return std::nullopt;
    }
    if (frame->tx) {
      r.answers_.emplace_back();
    } else if (!r.answers_.empty()) {
      // What came before the first command answered nothing the unit will hear.
      r.answers_.back().insert(r.answers_.back().end(), frame->bytes.begin(), frame->bytes.end());
    }
  }
  if (r.answers_.empty()) {
    if (error) *error = QStringLiteral("the log holds no command sent");
    return std::nullopt;
  }
  return r;
}

std::optional<std::vector<std::uint8_t>> Replay::next() {
  if (answers_.empty()) return std::nullopt;
  std::vector<std::uint8_t> a = std::move(answers_.front());
  answers_.pop_front();
  return a;
}

}  // namespace vt::sim
