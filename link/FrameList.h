#pragma once
// The rows of the analyzer's frame table: the captured frames the filter
// lets through, oldest first, at most FrameHistory::kCapacity of them. It
// takes in new frames when the analyzer reports them, unless paused: a paused
// list keeps what it shows while the capture goes on, and catches up when
// resumed. Decoding is done for the rows a view asks for, not for every frame.

#include "FrameEvent.h"
#include "FrameFilter.h"

#include <QAbstractTableModel>
#include <QDateTime>

#include <deque>

namespace vt {

class FrameAnalyzer;

class FrameList : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit FrameList(FrameAnalyzer& analyzer, QObject* parent = nullptr);

  void setFilter(const FrameFilter& filter);
  const FrameFilter& filter() const { return filter_; }
  void setPaused(bool on);
  bool paused() const { return paused_; }
  // Takes in the frames captured since the last time (nothing while paused).
  void sync();

  const FrameEvent& frame(int row) const { return rows_[std::size_t(row)]; }
  // A row's frame keeps its id while older rows make room and newer ones come;
  // ids start again at 0 when the model is reset (a new filter).
  quint64 firstRowId() const { return firstRowId_; }
  quint64 rowId(int row) const { return firstRowId_ + quint64(row); }

  // The rows in the frame log's format, each stamped with the wall time it
  // crossed the wire (now, less its age on the link's clock).
  QString logText(const QDateTime& now) const;
  // Writes logText() to path, whole or not at all. False with the reason in error.
  bool exportTo(const QString& path, QString* error) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  void rebuild();

  FrameAnalyzer& analyzer_;
  FrameFilter filter_;
  bool paused_ = false;
  std::deque<FrameEvent> rows_;
  quint64 firstRowId_ = 0;
  quint64 nextSeq_ = 0;  // the first captured frame not yet looked at
};

}  // namespace vt
