#pragma once
// The port session, the one owner of the port: Start opens the port the
// operator chose (PortChoice), proves within 2.5 s that the unit answers,
// reads the unit step by step with progress texts; Exit sends the stop bit,
// waits (bounded) for one answer and closes the port. "Scan For Units"
// borrows the line (or opens the port for itself), and a device that went
// away is watched for and started again when it is back (Replug). The
// reading steps belong to the subsystems; the station hands them in.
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

#include "BusScan.h"
#include "Clock.h"
#include "LinkEngine.h"
#include "PortChoice.h"
#include "Replug.h"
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

class SerialPortCtl;
class NetPortCtl;

// The ports Start may talk to besides the serial and network ports the session opens itself.
struct SessionPorts {
  PortCtl* simulated = nullptr;  // the in-process simulated unit
  PortCtl* injected = nullptr;   // handed in: Start talks to it alone, whatever the choice
};

class LinkSession : public QObject {
  Q_OBJECT
 public:
  LinkSession(LinkEngine& link, Clock& clock, TaskScope& tasks, PortChoice& choice, SessionPorts ports,
              QObject* parent = nullptr);
  ~LinkSession() override;

  void setReadingSteps(std::vector<ReadingStep> steps) { steps_ = std::move(steps); }
  // Link/Replug: reopen a lost device when it comes back.
  void setReplugEnabled(bool on) { replug_.setEnabled(on); }

  // The operator's operations on the port; each one takes the port over
  // (takingOver) and ends any replug watch.
  void start();         // StartBut
  void exit();          // ExitBut
  void scanForUnits();  // MenuScan: nothing while a start-up, a scan or Exit runs

  // What the next Start talks to, and the Port and Baud menus.
  PortChoice& ports() { return choice_; }
  const PortChoice& ports() const { return choice_; }
  // The window's caption: the port in use with its rate and the state,
  // and the next Start's port when the operator has chosen another meanwhile.
  QString caption() const;
  // "Scan For Units": the scan and what it is doing.
  BusScan& busScan() { return busScan_; }
  QString scanStatus() const;
  // What the replug watch is doing, for the status bar; empty when nothing.
  QString replugStatus() const { return replug_.statusText(); }

  SessionState state() const { return state_; }
  bool starting() const { return state_ == SessionState::Opening || state_ == SessionState::Starting; }
  bool exiting() const { return state_ == SessionState::Exiting || state_ == SessionState::Closed; }
  // The unit has been read and the link is up (also while a scan borrows it).
  bool online() const { return state_ == SessionState::Online || scanFrom(SessionState::Online); }
  // The port is open for a scan alone: no start-up owns it.
  bool scanOwnsPort() const { return state_ == SessionState::Scanning && !scanFrom(SessionState::Online); }

  // The caption's state text, which a menu choice while offline clears.
  LinkState captionState() const { return caption_; }
  void setCaptionState(LinkState s);
  QString label(int i) const { return labels_[i & 1]; }
  QString startCaption() const { return startCaption_; }
  bool busy() const { return busy_; }
  // False until the start-up has read the unit; reply owners clear it while
  // they fill controls, so that click handlers that send stay quiet.
  bool UiArmed() const { return uiArmed_; }
  void setUiArmed(bool on);

 signals:
  void stateChanged(vt::SessionState state);
  // What the caption, the Port menu or the status bar show: the caption's
  // state, the port choice, the progress texts, the pointer, UiArmed, the
  // scan's or the replug's status.
  void changed();
  // Start, Exit, a scan or a device come back are about to take the port:
  // nothing may go on moving across it.
  void takingOver(vt::SessionState next);
  void message(const QString& title, const QString& text);
  // The start-up failed because the replies came from another address: the
  // operator is offered to talk to that address.
  void addressOffered(const QString& title, const QString& text, int address);
  void readingDone();  // the unit has been read: the station selects the Jog tab
  void exitDone();     // the port is closed; the program ends

 private:
  Task startUp();
  Task closeDown();
  void setState(SessionState s);
  bool scanFrom(SessionState s) const { return state_ == SessionState::Scanning && scanFrom_ == s; }
  void setLabels(const QString& a, const QString& b);
  void setBusy(bool on);
  void fail(const QString& title, const QString& text, LinkState caption, int offerAddress = -1);
  void failUnchecked();
  void onFrame(const FrameEvent& event);
  void onPortLost(const QString& reason);
  void reportLoss(const QString& reason);
  // The port: opened as the choice says, and what the caption calls it.
  int openPort();
  bool onDevicePort() const;  // a serial device or a network port, which can come back
  void afterChoice(bool portItself);
  // The scan takes the line and gives it back; a scan that Start, Exit or a
  // lost port has overtaken changes nothing on its end.
  Task scanBus();
  void beginScan();
  void endScan();
  // The replug: a lost device watched for, and started when it is back.
  void watchForReturn();
  void forgetReplug();
  Task replugStart(QString path);

  LinkEngine& link_;
  TaskScope& tasks_;
  PortChoice& choice_;
  SessionPorts sessionPorts_;
  std::unique_ptr<SerialPortCtl> serialPort_;
  std::unique_ptr<NetPortCtl> netPort_;
  std::unique_ptr<Timer> initTimer_;  // Timer1
  Replug replug_;
  QString replugDevice_;  // where the lost device came back, when not where it was configured
  BusScan busScan_;
  bool scanned_ = false;  // a scan has run
  QString portInUse_;     // what the caption calls the port Start opened, with its rate
  qint32 baudInUse_ = 0;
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
