#pragma once
// The analyzer's capture: every frame the link tells of goes into the ring of
// the last frames and into the link counters, whether the analyzer window is
// open or not. While a view watches (setViewing), updated() tells it of what
// changed, at most ten times a second whatever the frame rate.

#include "Clock.h"
#include "FrameHistory.h"
#include "LinkCounters.h"

#include <QObject>

#include <memory>

namespace vt {

class LinkEngine;

class FrameAnalyzer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRefreshMs = 100;

  FrameAnalyzer(LinkEngine& link, Clock& clock, QObject* parent = nullptr);
  ~FrameAnalyzer() override;

  const FrameHistory& history() const { return history_; }
  CounterValues counters() const;
  void resetCounters();
  qint64 nowUs() const { return clock_.nowUs(); }

  void setViewing(bool on);
  bool viewing() const { return viewing_; }

 signals:
  void updated();

 private:
  void changed();
  void onRefresh();
  quint64 droppedBytes() const;

  LinkEngine& link_;
  Clock& clock_;
  FrameHistory history_;
  LinkCounters counters_;
  std::unique_ptr<Timer> refresh_;
  bool viewing_ = false;
  bool dirty_ = false;
};

}  // namespace vt
