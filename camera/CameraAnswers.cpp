#include "CameraAnswers.h"

namespace vt {

namespace {

// Control characters as escapes (CR as \r, others as \x1B), so that an
// answer stays on one line of the list and its line ends can be seen.
QString visible(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\r')
      shown += QStringLiteral("\\r");
    else if (u == u'\n')
      shown += QStringLiteral("\\n");
    else if (u < 0x20 || u == 0x7F)
      shown += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    else
      shown += c;
  }
  return shown;
}

}  // namespace

QString answerLine(const QDateTime& when, const QString& text) {
  return when.toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral("  ") + visible(text);
}

CameraAnswers::CameraAnswers(Now now, QObject* parent)
    : QObject(parent), now_(now ? std::move(now) : Now([] { return QDateTime::currentDateTime(); })) {}

QString CameraAnswers::copyText(int cam) const {
  QString text;
  for (const QString& line : lines(cam)) text += line + QLatin1Char('\n');
  return text;
}

void CameraAnswers::add(int cam, const QString& text) {
  std::deque<QString>& lines = lines_[idx(cam)];
  const bool full = lines.size() >= std::size_t(kMaxAnswers);
  if (full) lines.pop_front();
  lines.push_back(answerLine(now_(), text));
  emit lineAdded(cam ? 1 : 0, lines.back(), full);
}

void CameraAnswers::clear(int cam) {
  lines_[idx(cam)].clear();
  emit cleared(cam ? 1 : 0);
}

}  // namespace vt
