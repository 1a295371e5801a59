#pragma once
// What the status bar says while the unit does not answer: "No reply from
// unit N for S s", S counting up once a second from the last good reply (or
// from the first frame when none came), and, when replies come from another
// address, which one. Empty while the unit answers and while the port is
// closed or lost (the port's own messages tell those).

#include "Clock.h"
#include "LinkEngine.h"

#include <QObject>
#include <QString>

#include <memory>

namespace vt {

class SilenceNote : public QObject {
  Q_OBJECT
 public:
  SilenceNote(LinkEngine& link, Clock& clock, QObject* parent = nullptr);
  ~SilenceNote() override;

  QString text() const { return text_; }
  // The address other replies came from since the last good one; -1 when none.
  int heardAddress() const { return heardAddress_; }

 signals:
  void changed();

 private:
  void onHealth(LinkHealth health);
  void onFrame(const FrameEvent& event);
  void render();

  LinkEngine& link_;
  Clock& clock_;
  std::unique_ptr<Timer> tick_;
  int heardAddress_ = -1;
  QString text_;
};

}  // namespace vt
