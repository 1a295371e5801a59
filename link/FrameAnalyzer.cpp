/*
 * Feeds the link's frames, timeouts and repeated reads into the history and counters, then marks
 * the data dirty. While viewing is on, a single-shot timer gathers the changes of one interval
 * into one updated() signal. While it is off, capture goes on and only the signal is held back.
 */
#include "FrameAnalyzer.h"

#include "LinkEngine.h"

namespace vt {

FrameAnalyzer::FrameAnalyzer(LinkEngine& link, Clock& clock, QObject* parent)
    : QObject(parent), link_(link), clock_(clock), refresh_(clock.createTimer()) {
  refresh_->setSingleShot(true);
  refresh_->setInterval(kRefreshMs);
  refresh_->onTimeout = [this] { onRefresh(); };
  connect(&link_, &LinkEngine::frameEvent, this, [this](const FrameEvent& e) {
    history_.add(e);
    counters_.countFrame(e);
    changed();
  });
  connect(&link_, &LinkEngine::replyTimedOut, this, [this] {
    counters_.countTimeout();
    changed();
  });
  connect(&link_, &LinkEngine::readAskedAgain, this, [this] {
    counters_.countReadAskedAgain();
    changed();
  });
  counters_.reset(clock_.nowUs(), 0);
}

FrameAnalyzer::~FrameAnalyzer() { refresh_->stop(); }

quint64 FrameAnalyzer::droppedBytes() const { return link_.port() ? link_.port()->droppedBytes() : 0; }

CounterValues FrameAnalyzer::counters() const { return counters_.values(clock_.nowUs(), droppedBytes()); }

void FrameAnalyzer::resetCounters() {
  counters_.reset(clock_.nowUs(), droppedBytes());
  changed();
}

// Switching on counts as a change, so a new view gets an updated() even when no frame arrives.
void FrameAnalyzer::setViewing(bool on) {
  viewing_ = on;
  if (!on)
    refresh_->stop();
  else
    changed();
}

// The first change after a quiet spell is shown at the next refresh; those
// that follow before it are shown with it.
void FrameAnalyzer::changed() {
  dirty_ = true;
  // A running timer is left alone: restarting it on each frame would postpone the refresh for as
  // long as traffic kept coming.
  if (viewing_ && !refresh_->isActive()) refresh_->start();
}

void FrameAnalyzer::onRefresh() {
  if (!dirty_ || !viewing_) return;
  dirty_ = false;
  emit updated();
}

}  // namespace vt
