/*
 * Pairs each destination with the last position reported before the next one, as text rows and
 * running deviation statistics. Position reports only overwrite the held angles; a destination
 * report first has record() close the previous move and then stores the new target, so reports
 * must be passed on in the order they arrive. record() updates its state before it emits, and
 * copying or saving works on the rows still held.
 */
#include "MoveMonitor.h"

#include "MoveRow.h"
#include "SaveFile.h"

#include <algorithm>
#include <cmath>

namespace vt {

MoveMonitor::MoveMonitor(QObject* parent)
    : QObject(parent),
      countText_(QStringLiteral("Moves")),
      maxPanText_(QStringLiteral("Max Pan")),
      maxTiltText_(QStringLiteral("Max Tilt")),
      avgPanText_(QStringLiteral("Avg Pan")),
      avgTiltText_(QStringLiteral("Avg Tilt")) {}

QString MoveMonitor::buttonCaption() const {
  return running_ ? QStringLiteral("Stop Monitor") : QStringLiteral("Start Monitor");
}

void MoveMonitor::positionReported(float panPos, float tiltPos) {
  MonPanAng = panPos;
  MonTiltAng = tiltPos;
}

void MoveMonitor::destinationReported(float panDes, float tiltDes) {
  // Recording must come before the overwrite: with destination 30.0, last position 29.8 and a new
  // destination 50.0, the row compares 30.0 with 29.8. While stopped the destination is still
  // stored, so a later start has the current one.
  if (running_) record();
  MonPanDes = panDes;
  MonTiltDes = tiltDes;
}

void MoveMonitor::record() {
  // The first row after a restart compares the destination with itself.
  if (seen_ == 0) {
    MonPanAng = MonPanDes;
    MonTiltAng = MonTiltDes;
  }
  const QString row = MoveRow(MonPanDes, MonPanAng, MonTiltDes, MonTiltAng);
  const bool full = rows_.size() >= std::size_t(kMaxRows);
  if (full) rows_.pop_front();
  rows_.push_back(row);
  ++seen_;
  countText_ = QString::number(seen_) + QStringLiteral(" Moves");

  const float dp = std::fabs(MonPanDes - MonPanAng);
  const float dt = std::fabs(MonTiltDes - MonTiltAng);
  MaxPanDev = std::max(MaxPanDev, dp);
  MaxTiltDev = std::max(MaxTiltDev, dt);
  SumPanDev += dp;
  SumTiltDev += dt;
  maxPanText_ = MaxDevText(MaxPanDev);
  maxTiltText_ = MaxDevText(MaxTiltDev);
  // seen_ is at least 1 here, so the division is defined. The zero deviation of the first row
  // counts too: 0 and 0.2 average to 0.1.
  avgPanText_ = AvgDevText(float(std::fabs(SumPanDev / double(seen_))));
  avgTiltText_ = AvgDevText(float(std::fabs(SumTiltDev / double(seen_))));
  emit rowAdded(row, full);
  emit labelsChanged();
}

QString MoveMonitor::copyText() const { return MoveRowsText(rows_); }

QString MoveMonitor::saveCsv(const QString& path) const { return saveFile(path, MoveRowsCsv(rows_).toUtf8()); }

void MoveMonitor::toggleRunning() {
  running_ = !running_;
  // A new start measures its own maxima; rows, sums and labels stay until the next row.
  if (running_) MaxPanDev = MaxTiltDev = 0;
  emit runningChanged();
}

void MoveMonitor::restart() {
  rows_.clear();
  seen_ = 0;
  MaxPanDev = MaxTiltDev = 0;
  SumPanDev = SumTiltDev = 0;
  maxPanText_ = maxTiltText_ = MaxDevText(0);
  avgPanText_ = avgTiltText_ = AvgDevText(0);
  emit rowsCleared();
  emit labelsChanged();
}

}  // namespace vt
