#pragma once
// The movement monitor: on every destination report it sets the previous
// destination beside the last position reported before the new one, and
// keeps the largest and the average absolute difference for pan and tilt.
//
// The list keeps at most kMaxRows rows; beyond that the oldest row goes. The
// count and the averages run over every row recorded since the last restart,
// also those no longer in the list.

#include <QObject>
#include <QString>

#include <deque>

namespace vt {

class MoveMonitor : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxRows = 32767;

  explicit MoveMonitor(QObject* parent = nullptr);

  bool MonRunning() const { return running_; }
  QString buttonCaption() const;                             // MoveMonBut
  const std::deque<QString>& rows() const { return rows_; }  // MoveList
  QString countText() const { return countText_; }           // MoveCountLabel
  QString maxPanText() const { return maxPanText_; }         // Label6
  QString maxTiltText() const { return maxTiltText_; }       // Label16
  QString avgPanText() const { return avgPanText_; }         // Label18
  QString avgTiltText() const { return avgTiltText_; }       // Label19
  qint64 rowsSeen() const { return seen_; }

  // MoveCopyBut: the rows under their headings, for the clipboard.
  QString copyText() const;
  // MoveCsvBut: the rows written to path as comma-separated values; empty
  // when written, else the reason it could not be.
  QString saveCsv(const QString& path) const;

 public slots:
  // From the status decoder, after it has taken the reported angles.
  void positionReported(float panPos, float tiltPos);
  void destinationReported(float panDes, float tiltDes);

  void toggleRunning();  // MoveMonBut
  void restart();        // MoveClearBut

 signals:
  // A row was appended; when the list was full its first row went before.
  void rowAdded(const QString& row, bool droppedFirst);
  void rowsCleared();
  void labelsChanged();
  void runningChanged();

 private:
  void record();

  bool running_ = false;
  float MonPanAng = 0, MonTiltAng = 0;
  float MonPanDes = 0, MonTiltDes = 0;
  float MaxPanDev = 0, MaxTiltDev = 0;
  // Sums in double: over a long session single-precision sums drift visibly.
  double SumPanDev = 0, SumTiltDev = 0;
  qint64 seen_ = 0;  // rows recorded since the last restart
  std::deque<QString> rows_;
  QString countText_;
  QString maxPanText_, maxTiltText_, avgPanText_, avgTiltText_;
};

}  // namespace vt
