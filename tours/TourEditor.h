#pragma once
// The three tours stored in the unit: selection and loading of a tour.

#include "LinkEngine.h"
#include "Task.h"

#include <QObject>

namespace vt {

class TourEditor : public QObject {
  Q_OBJECT
 public:
  explicit TourEditor(LinkEngine& link, QObject* parent = nullptr);

  // Tour selection: 56 t for the entry count, then 51 t i for each entry, every answer awaited.
  Task SelectTour(SlotLease& lease, int tour);

  int CurrTour() const { return currTour_; }
  int TourCount() const { return tourCount_; }

 signals:
  void changed();

 private:
  void onCountReply(const RxBuffer& rx);
  LinkEngine& link_;
  int currTour_ = 0;
  int tourCount_ = 0;
};

}  // namespace vt
