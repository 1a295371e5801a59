#pragma once
// The port session: Start opens the chosen port, proves within 2.5 s that
// the unit answers, reads the unit step by step with progress texts; Exit
// sends the stop bit, waits (bounded) for one answer and closes the port.
// The reading steps belong to the subsystems; the station hands them in.
//
// One state says who has the port and what the session is doing:
//
//   state       meaning                                   goes to
//   Idle        no port open, no start-up tried yet       Opening (Start), Scanning, Exiting
//   Opening     Start: the port is being opened (a        Starting (open), Idle or Failed (refused),
//               network port connects in the background)  Exiting
//   Starting    open: the first poll, the reading steps   Online (read), Failed (no sound answer,
//                                                         lost), Exiting
//   Online      the unit read, the tabs enabled           Opening (Start again), Scanning, Lost,
//                                                         Failed (reopen refused), Exiting
//   Scanning    "Scan For Units" holds the line           the state it came from (scan ended),
//                                                         Opening (Start), Lost, Exiting
//   Failed      a start-up failed: port closed, poll off  Opening, Scanning, Exiting
//   Lost        the port went away under an open link     Replugging (watched), Opening, Scanning,
//                                                         Exiting
//   Replugging  waiting for the lost device to return     Opening (it is back, or Start), Lost (the
//                                                         operator chose another port), Exiting
//   Exiting     Exit: the stop bit, one answer, close     Closed
//   Closed      Exit has closed the port; the program ends
//
// Every way the link fails (no answer at start-up, no reply that passed its
// check, a port that cannot be reopened, a port lost while starting or
// connected) ends in fail(): one message, the poll stopped, the port closed,
// the controls disarmed.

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

enum class SessionState { Idle, Opening, Starting, Online, Scanning, Failed, Lost, Replugging, Exiting, Closed };

struct ReadingStep {
  QString text;                      // shown in Label2(1) while the step runs
  std::optional<LinkState> caption;  // a caption state the step sets first
  std::function<Task(SlotLease&)> run;
};

class LinkSession : public QObject {
  Q_OBJECT
 public:
  LinkSession(LinkEngine& link, Clock& clock, PortSettings& settings, QObject* parent = nullptr);
  ~LinkSession() override;

  // Opens the port the station chose; returns OpenPort's result.
  void setPortOpener(std::function<int()> open) { open_ = std::move(open); }
  void setReadingSteps(std::vector<ReadingStep> steps) { steps_ = std::move(steps); }

  Task start();  // StartBut
  Task exit();   // ExitBut

  SessionState state() const { return state_; }
  bool starting() const { return state_ == SessionState::Opening || state_ == SessionState::Starting; }
  bool exiting() const { return state_ == SessionState::Exiting || state_ == SessionState::Closed; }
  // The unit has been read and the link is up (also while a scan borrows it).
  bool online() const { return state_ == SessionState::Online || scanFrom(SessionState::Online); }
  // The port is open for a scan alone: no start-up owns it.
  bool scanOwnsPort() const { return state_ == SessionState::Scanning && !scanFrom(SessionState::Online); }

  // "Scan For Units" takes the line and gives it back; a scan that Start,
  // Exit or a lost port has overtaken changes nothing on its end.
  void beginScan();
  void endScan();
  // The lost device is being watched for; ends when it is back or the operator takes over.
  void setReplugging(bool on);

  // The caption's state text, which a menu choice while offline clears.
  LinkState caption() const { return caption_; }
  void setCaption(LinkState s);
  QString label(int i) const { return labels_[i & 1]; }
  QString startCaption() const { return startCaption_; }
  bool busy() const { return busy_; }
  // False until the start-up has read the unit; reply owners clear it while
  // they fill controls, so that click handlers that send stay quiet.
  bool UiArmed() const { return uiArmed_; }
  void setUiArmed(bool on);

 signals:
  void stateChanged(vt::SessionState state);
  void changed();  // the caption's state, the progress texts, the pointer or UiArmed
  void message(const QString& title, const QString& text);
  // The start-up failed because the replies came from another address: the
  // operator is offered to talk to that address.
  void addressOffered(const QString& title, const QString& text, int address);
  void readingDone();  // the unit has been read: the station selects the Jog tab
  void exitDone();     // the port is closed; the program ends

 private:
  void setState(SessionState s);
  bool scanFrom(SessionState s) const { return state_ == SessionState::Scanning && scanFrom_ == s; }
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
  SessionState state_ = SessionState::Idle;
  SessionState scanFrom_ = SessionState::Idle;  // what a scan returns to
  bool heardGood_ = false;  // since the open, a reply passed its check
  quint64 starts_ = 0;      // start-ups begun: one that finds a later one begun ends
  int heardAddress_ = -1;   // since the open, the address of a reply sound in itself but for another unit
  LinkState caption_ = LinkState::Offline;
  QString labels_[2] = {QStringLiteral("Pan"), QStringLiteral("Tilt")};
  QString startCaption_ = QStringLiteral("Start");
  bool busy_ = false;
  bool uiArmed_ = false;
};

}  // namespace vt
