#pragma once
// Start and Exit: open the port, prove within 2.5 s that the unit answers,
// read the unit step by step with progress texts, and on Exit send the stop
// bit, wait (bounded) for one answer and close the port. The reading steps
// belong to the subsystems; the station hands them in, so this code never
// calls upward.
//
// Every way the link fails (no answer at start-up, a port that cannot be
// reopened, a port lost while starting or connected) ends in fail(): one
// message, the poll stopped, the port closed, the controls disarmed.

#include "Clock.h"
#include "LinkEngine.h"
#include "PortSettings.h"
#include "Task.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vt {

struct ReadingStep {
  QString text;                      // shown in Label2(1) while the step runs
  std::optional<LinkState> caption;  // a caption state the step sets first
  std::function<Task(SlotLease&)> run;
};

class Connection : public QObject {
  Q_OBJECT
 public:
  Connection(LinkEngine& link, Clock& clock, PortSettings& settings, QObject* parent = nullptr);
  ~Connection() override;

  // Opens the port the station chose; returns OpenPort's result.
  void setPortOpener(std::function<int()> open) { open_ = std::move(open); }
  void setReadingSteps(std::vector<ReadingStep> steps) { steps_ = std::move(steps); }

  Task start();  // StartBut
  Task exit();   // ExitBut

  bool starting() const { return starting_; }
  bool exiting() const { return exiting_; }
  LinkState state() const { return state_; }
  void setState(LinkState s);
  QString label(int i) const { return labels_[i & 1]; }
  QString startCaption() const { return startCaption_; }
  bool busy() const { return busy_; }
  // False until the start-up has read the unit; reply owners clear it while
  // they fill controls, so that click handlers that send stay quiet.
  bool UiArmed() const { return uiArmed_; }
  void setUiArmed(bool on);

 signals:
  void changed();
  void message(const QString& title, const QString& text);
  // The start-up failed because the replies came from another address: the
  // operator is offered to talk to that address.
  void addressOffered(const QString& title, const QString& text, int address);
  void readingDone();  // the unit has been read: the station enables the tabs
  void linkClosed();   // the link failed or was lost: the station disables the tabs
  void exitDone();     // the port is closed; the program ends

 private:
  void setLabels(const QString& a, const QString& b);
  void setBusy(bool on);
  void fail(const QString& title, const QString& text, LinkState caption, int offerAddress = -1);
  void failUnchecked();
  void onFrame(const FrameEvent& event);
  void onPortLost(const QString& reason);

  LinkEngine& link_;
  PortSettings& settings_;
  std::unique_ptr<Timer> initTimer_;  // Timer1
  std::function<int()> open_;
  std::vector<ReadingStep> steps_;
  WaitList initWaiters_;
  bool starting_ = false;
  bool exiting_ = false;
  bool live_ = false;  // the port was opened by Start and has not failed since
  bool heardGood_ = false;  // since the open, a reply passed its check
  int heardAddress_ = -1;   // since the open, the address of a reply sound in itself but for another unit
  LinkState state_ = LinkState::Offline;
  QString labels_[2] = {QStringLiteral("Pan"), QStringLiteral("Tilt")};
  QString startCaption_ = QStringLiteral("Start");
  bool busy_ = false;
  bool uiArmed_ = false;
};

}  // namespace vt
