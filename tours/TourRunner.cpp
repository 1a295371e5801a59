#include "TourRunner.h"

#include "TourEditor.h"

#include <algorithm>

namespace vt {

namespace {

constexpr std::uint8_t kExecute = 0x37;

QString idleCaption(int tour) { return QStringLiteral("Execute Tour %1").arg(tour + 1); }

}  // namespace

TourRunner::TourRunner(LinkEngine& link, TourEditor& editor, QObject* parent)
    : QObject(parent), link_(link), editor_(editor) {
  link_.dispatch().add(kExecute, [this](const RxBuffer& rx, int n) { onExecuteReply(rx, n); });
  connect(&editor_, &TourEditor::tourSelected, this, [this](int tour) { setCaption(idleCaption(tour)); });
}

void TourRunner::execute() { executeTour(editor_.CurrTour()); }

bool TourRunner::executeTour(int tour) {
  if (tour < 0 || tour >= kTours) return false;
  return link_.command({kExecute, static_cast<std::uint8_t>(tour)});
}

// An empty tour is answered with 255. The selected tour stays CurrTour, so
// that later tour commands do not carry 255 as their tour; a byte that names
// no tour changes nothing either.
void TourRunner::onExecuteReply(const RxBuffer& rx, int length) {
  if (length - 2 < 2) return;
  const int tour = rx[1];
  if (tour == kEmptyTour) {
    emit message(QStringLiteral("Execute Tour"), QStringLiteral("The tour is empty."));
    return;
  }
  if (tour >= kTours) return;
  editor_.setCurrTour(tour);
  running_ = true;
  seenExecuting_ = false;
  runningTour_ = tour;
  currentEntry_ = -1;
  setCaption(QStringLiteral("Executing Tour %1").arg(tour + 1));
  editor_.setLocked(true);
}

void TourRunner::returnToIdle() {
  if (!running_) return;
  setCaption(idleCaption(editor_.CurrTour()));
  running_ = false;
  currentEntry_ = -1;
  editor_.setLocked(false);
  emit changed();
  emit ended();
}

void TourRunner::destinationReported(const std::function<bool(int preset)>& isDestination) {
  // The rows show the running tour only if it is the one loaded in the list.
  if (!running_ || editor_.checkedTour() != runningTour_) return;
  const QList<int>& presets = editor_.rowPresets();
  const int n = int(presets.size());
  const int from = std::max(currentEntry_, 0);
  for (int i = 0; i < n; ++i) {
    const int row = (from + i) % n;
    if (!isDestination(presets[row])) continue;
    if (row != currentEntry_) {
      currentEntry_ = row;
      emit changed();
    }
    return;
  }
}

void TourRunner::executingReported(bool executing) {
  if (!running_) return;
  if (executing)
    seenExecuting_ = true;
  else if (seenExecuting_)
    returnToIdle();  // the unit ended the tour by itself
}

void TourRunner::setCaption(const QString& caption) {
  caption_ = caption;
  emit changed();
}

}  // namespace vt
