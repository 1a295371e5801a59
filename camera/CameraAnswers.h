#pragma once
// What each camera answered, kept for the operator to look back at: one line
// an answer, its time of arrival before it, the text as the reply line showed
// it. Only the last kMaxAnswers lines of a camera are kept; the oldest goes
// first. The reply line itself shows only the last answer.

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <deque>
#include <functional>

namespace vt {

class CameraAnswers : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxAnswers = 500;
  using Now = std::function<QDateTime()>;

  // now: the time an answer is stamped with; the local time when not given.
  explicit CameraAnswers(Now now = {}, QObject* parent = nullptr);

  const std::deque<QString>& lines(int cam) const { return lines_[idx(cam)]; }  // RXList(i)
  // Every line of the camera, one a line, as RXCopyBut(i) puts it on the clipboard.
  QString copyText(int cam) const;

  // An answer, in the text its reply line shows (hex or characters).
  void add(int cam, const QString& text);
  void clear(int cam);  // RXClearBut(i)

 signals:
  // The line added to the camera's list; droppedFirst: the oldest line went to keep the bound.
  void lineAdded(int cam, const QString& line, bool droppedFirst);
  void cleared(int cam);

 private:
  static std::size_t idx(int cam) { return cam ? 1 : 0; }

  Now now_;
  std::array<std::deque<QString>, 2> lines_;
};

// One line of the list: the time (hours to milliseconds), two blanks, the
// text, a control character in it written as an escape (CR as \r).
QString answerLine(const QDateTime& when, const QString& text);

}  // namespace vt
