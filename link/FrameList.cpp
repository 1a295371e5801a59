/*
 * Keeps filtered copies of captured frames as table rows and feeds them to views, to the log text
 * and to an export. A new filter rebuilds the rows from the whole ring, while sync only appends
 * what came since nextSeq_. Both leave nextSeq_ at the ring's end, so that no frame is taken in
 * twice.
 */
#include "FrameList.h"

#include "FrameAnalyzer.h"
#include "FrameLog.h"
#include "FrameRow.h"

#include <QSaveFile>

#include <algorithm>

namespace vt {

FrameList::FrameList(FrameAnalyzer& analyzer, QObject* parent) : QAbstractTableModel(parent), analyzer_(analyzer) {
  connect(&analyzer_, &FrameAnalyzer::updated, this, &FrameList::sync);
  rebuild();
}

void FrameList::setFilter(const FrameFilter& filter) {
  // An unchanged filter must not reset the model, which would start the row ids again at 0.
  if (filter == filter_) return;
  filter_ = filter;
  rebuild();
}

void FrameList::setPaused(bool on) {
  paused_ = on;
  if (!on) sync();
}

void FrameList::rebuild() {
  beginResetModel();
  rows_.clear();
  firstRowId_ = 0;
  const FrameHistory& h = analyzer_.history();
  for (quint64 s = h.firstSeq(); s < h.nextSeq(); ++s)
    if (filter_.accepts(*h.at(s))) rows_.push_back(*h.at(s));
  nextSeq_ = h.nextSeq();
  endResetModel();
}

void FrameList::sync() {
  if (paused_) return;
  const FrameHistory& h = analyzer_.history();
  std::vector<const FrameEvent*> fresh;
  // After a long pause the ring may have dropped frames past nextSeq_. Starting at firstSeq then
  // keeps at() from returning nullptr.
  for (quint64 s = std::max(nextSeq_, h.firstSeq()); s < h.nextSeq(); ++s)
    if (filter_.accepts(*h.at(s))) fresh.push_back(h.at(s));
  // Moves on even when the filter refused every new frame, so that they are not examined again.
  nextSeq_ = h.nextSeq();
  if (fresh.empty()) return;
  // The oldest rows make room first, as in the capture itself.
  const std::size_t cap = FrameHistory::kCapacity;
  const std::size_t keep = std::min(fresh.size(), cap);
  const std::size_t total = rows_.size() + keep;
  if (total > cap) {
    // With 9998 rows and 5 fresh frames the total is 10003, so 3 rows go and 10000 remain.
    const int drop = int(std::min(rows_.size(), total - cap));
    if (drop > 0) {
      beginRemoveRows({}, 0, drop - 1);
      rows_.erase(rows_.begin(), rows_.begin() + drop);
      // Moves with the erase, so that the remaining rows keep their ids.
      firstRowId_ += quint64(drop);
      endRemoveRows();
    }
  }
  const int first = int(rows_.size());
  beginInsertRows({}, first, first + int(keep) - 1);
  // When more frames are fresh than the table holds, the newest are kept.
  for (std::size_t i = fresh.size() - keep; i < fresh.size(); ++i) rows_.push_back(*fresh[i]);
  endInsertRows();
}

QString FrameList::logText(const QDateTime& now) const {
  const qint64 nowUs = analyzer_.nowUs();
  QString text;
  for (const FrameEvent& e : rows_) {
    // The link's clock is not wall time, so only the age is used: a frame 2,500,000 us old is
    // stamped 2500 ms before now.
    const QDateTime when = now.addMSecs(-(nowUs - e.timeUs) / 1000);
    text += formatLogLine(when, LoggedFrame{e.tx, e.wire, lrcCheckOf(e.outcome)});
    text += QLatin1Char('\n');
  }
  return text;
}

bool FrameList::exportTo(const QString& path, QString* error) const {
  QSaveFile file(path);
  const QByteArray bytes = logText(QDateTime::currentDateTime()).toLatin1();
  // A short write skips commit, and QSaveFile then drops its temporary file and leaves the old one
  // as it was.
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
  if (error) *error = QStringLiteral("The frames could not be written to %1: %2").arg(path, file.errorString());
  return false;
}

int FrameList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int FrameList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColCount; }

QVariant FrameList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  if (role == Qt::DisplayRole) return columnText(frame(index.row()), index.column());
  // The fields in full, where the column is too narrow for them.
  if (role == Qt::ToolTipRole && index.column() == ColFields) return columnText(frame(index.row()), ColFields);
  if (role == Qt::TextAlignmentRole && columnRightAligned(index.column()))
    return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant FrameList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return columnTitle(section);
}

}  // namespace vt
