#include "LinkSession.h"

#include "NetPortCtl.h"
#include "PortOpenError.h"
#include "SerialPortCtl.h"

namespace vt {

namespace {
constexpr int kInitTimeoutMs = 2500;
// Results of the wait for the unit's first answer.
constexpr int kInitTimedOut = 0;
constexpr int kInitAnswered = 1;
constexpr int kInitPortLost = 2;
}  // namespace

LinkSession::LinkSession(LinkEngine& link, Clock& clock, TaskScope& tasks, PortChoice& choice, SessionPorts ports,
                         QObject* parent)
    : QObject(parent),
      link_(link),
      tasks_(tasks),
      choice_(choice),
      sessionPorts_(ports),
      serialPort_(std::make_unique<SerialPortCtl>()),
      netPort_(std::make_unique<NetPortCtl>(clock)),
      initTimer_(clock.createTimer()),
      replug_(clock),
      busScan_(link) {
  initTimer_->setSingleShot(true);
  initTimer_->setInterval(kInitTimeoutMs);
  initTimer_->onTimeout = [this] { initWaiters_.resumeAll(kInitTimedOut); };
  connect(&link_, &LinkEngine::frameEvent, this, &LinkSession::onFrame);
  connect(&link_, &LinkEngine::portLost, this, &LinkSession::onPortLost);
  connect(&choice_, &PortChoice::chosen, this, &LinkSession::afterChoice);
  connect(&choice_, &PortChoice::refreshed, this, &LinkSession::changed);
  connect(&choice_, &PortChoice::message, this, &LinkSession::message);
  connect(&replug_, &Replug::returned, this, [this](const QString& path) { tasks_.spawn(replugStart(path)); });
  connect(&replug_, &Replug::statusChanged, this, &LinkSession::changed);
}

// Any frame received ends the wait for the first answer, also an empty or corrupt one.
void LinkSession::onFrame(const FrameEvent& event) {
  if (event.tx) return;
  if (event.outcome == FrameOutcome::Good || event.outcome == FrameOutcome::Late) heardGood_ = true;
  if (event.outcome == FrameOutcome::WrongAddress) heardAddress_ = event.address;
  initWaiters_.resumeAll(kInitAnswered);
}

LinkSession::~LinkSession() { initTimer_->stop(); }

void LinkSession::setState(SessionState s) {
  if (state_ == s) return;
  state_ = s;
  emit stateChanged(s);
}

void LinkSession::setCaptionState(LinkState s) {
  caption_ = s;
  emit changed();
}

void LinkSession::setLabels(const QString& a, const QString& b) {
  labels_[0] = a;
  labels_[1] = b;
  emit changed();
}

void LinkSession::setUiArmed(bool on) {
  uiArmed_ = on;
  emit changed();
}

void LinkSession::setBusy(bool on) {
  busy_ = on;
  emit changed();
}

// Start reopens the port and Exit closes it: no jog runs on across either.
void LinkSession::start() {
  replug_.cancel();  // the operator takes over; a scan under way ends as the start-up reopens the port
  emit takingOver(SessionState::Opening);
  tasks_.spawn(startUp());
}

void LinkSession::exit() {
  replug_.cancel();
  emit takingOver(SessionState::Exiting);
  tasks_.spawn(closeDown());
}

Task LinkSession::startUp() {
  // A second click while a start-up is running, or once Exit has begun, does nothing.
  if (starting() || exiting()) co_return;
  // A refused open leaves the state as it was, unless it ended a live link.
  const SessionState before = state_ == SessionState::Scanning ? scanFrom_ : state_;
  setState(SessionState::Opening);

  // A click while connected applies the port settings again: the port is reopened.
  const bool wasOpen = link_.portIsOpen();
  if (wasOpen) {
    link_.closePort();
    setCaptionState(LinkState::None);  // no longer online while the port is reopened
  }
  int opened = openPort();
  // A port reached over the network connects in the background, within its own bound.
  if (opened == kOpenPending) {
    setLabels(QStringLiteral("Connecting"), QStringLiteral("To Server"));
    opened = co_await link_.port()->openOutcome();
    setLabels(QStringLiteral("Pan"), QStringLiteral("Tilt"));
  }
  if (state_ != SessionState::Opening) {  // Exit meanwhile
    link_.closePort();
    co_return;
  }
  if (opened < 1) {
    const QString title = QStringLiteral("Could Not Open COM%1").arg(choice_.checkedComPort());
    const PortCtl* port = link_.port();
    const QString text = port ? openFailureAdvice(port->device(), port->errorText())
                              : QStringLiteral("No port is chosen. Please check your port selection under 'Port'.");
    // A first click changes nothing else; a live link that could not be reopened is gone.
    if (wasOpen) {
      fail(title, text, LinkState::InitializingPanTilt);
    } else {
      setState(before == SessionState::Online ? SessionState::Failed : before);
      emit message(title, text);
    }
    co_return;
  }
  setState(SessionState::Starting);
  const quint64 run = ++starts_;
  heardGood_ = false;
  heardAddress_ = -1;

  setCaptionState(LinkState::InitializingPanTilt);
  setLabels(QStringLiteral("Initializing"), QStringLiteral("Pan/Tilt"));
  startCaption_.clear();
  link_.setAnswer(LinkAnswer::NotAnswering);
  setBusy(true);

  initTimer_->start();
  link_.SendPoll();
  link_.startPolling();

  // Any receive event counts as the unit's answer, also an empty or corrupt one.
  const int answered = co_await WaitOn(initWaiters_);
  initTimer_->stop();
  if (answered == kInitPortLost || state_ != SessionState::Starting) co_return;  // already reported by fail()
  if (answered == kInitTimedOut) {
    fail(QStringLiteral("Could Not Establish Connection"),
         QStringLiteral("There was a problem establishing a connection. Please check your port selection and baud "
                        "rate and try again."),
         LinkState::InitializingPanTilt);
    co_return;
  }

  {
    SlotLease lease = co_await link_.acquireSlot();
    // The slot may come after the link this start-up opened has gone and a later Start has begun.
    if (run != starts_) co_return;
    for (const ReadingStep& step : steps_) {
      setLabels(labels_[0], step.text);
      if (step.caption) setCaptionState(*step.caption);
      if (step.run) co_await step.run(lease);
      // A lost port (reported, the state set), Exit or a later Start ends the start-up here.
      if (state_ != SessionState::Starting || !link_.portIsOpen() || run != starts_) co_return;
      // Any frame ends the first wait; a unit that was heard but never
      // passed a check is not one the station can talk to.
      if (!heardGood_) {
        failUnchecked();
        co_return;
      }
    }
  }

  setBusy(false);
  setState(SessionState::Online);
  emit readingDone();
  if (state_ != SessionState::Online) co_return;  // what the enabled tabs set off may have ended the link
  setCaptionState(LinkState::Online);
  setLabels(QStringLiteral("Pan"), QStringLiteral("Tilt"));
  setUiArmed(true);
}

// Replies were heard, none passed its check: what was heard is said, and a
// unit at another address is offered.
void LinkSession::failUnchecked() {
  if (heardAddress_ >= 0) {
    const QString text = QStringLiteral(
                             "Replies come from address %1; the station talks to address %2. Use address %1 and "
                             "start again?")
                             .arg(heardAddress_)
                             .arg(link_.pollAddress());
    fail(QStringLiteral("Unit At Another Address"), text, LinkState::InitializingPanTilt, heardAddress_);
    return;
  }
  fail(QStringLiteral("Could Not Establish Connection"),
       QStringLiteral("Replies were heard, but none passed its check. Please check your baud rate and the line and "
                      "try again."),
       LinkState::InitializingPanTilt);
}

void LinkSession::fail(const QString& title, const QString& text, LinkState caption, int offerAddress) {
  // Once read, a link that goes is lost; a start-up that does not end is failed.
  setState(online() ? SessionState::Lost : SessionState::Failed);
  initTimer_->stop();
  link_.stopPolling();
  setLabels(QStringLiteral("Pan"), QStringLiteral("Tilt"));
  // The message comes first, then the pointer returns and the port closes.
  if (offerAddress >= 0)
    emit addressOffered(title, text, offerAddress);
  else
    emit message(title, text);
  setBusy(false);
  setUiArmed(false);
  setCaptionState(caption);
  // Last: closing refuses the sequences still waiting, which then go on; a
  // start-up still waiting for the unit's first answer ends too.
  link_.closePort();
  initWaiters_.resumeAll(kInitPortLost);
}

// Told first, then watched for: the operator hears of the loss before the replug's status.
void LinkSession::onPortLost(const QString& reason) {
  reportLoss(reason);
  watchForReturn();
}

void LinkSession::reportLoss(const QString& reason) {
  // Exit closes the port anyway; a loss is reported once, and a port opened
  // for a scan alone was not one the operator started.
  const bool live = state_ == SessionState::Starting || online();
  if (!live) return;
  const QString device = link_.port() ? link_.port()->device() : QString();
  const QString text =
      QStringLiteral(
          "Lost the connection through %1 (%2). Please check the cable or adapter and click Start to try "
          "again.")
          .arg(device, reason.isEmpty() ? QStringLiteral("device gone") : reason);
  // During the start-up the failed start-up's state; once connected the link is offline.
  fail(QStringLiteral("Serial Port Lost"), text,
       state_ == SessionState::Starting ? LinkState::InitializingPanTilt : LinkState::Offline);
}

Task LinkSession::closeDown() {
  if (exiting()) co_return;
  setState(SessionState::Exiting);
  if (link_.portIsOpen()) {
    // The running sequences end: their sends are refused from now on. The
    // next frame out is the poll carrying the stop bit; a one-shot command
    // would clear the bit without carrying it.
    link_.pollsOnly();
    link_.Stop();
    if (!link_.polling()) link_.startPolling();
    // Let that poll go out and be answered, unless the unit is silent. The
    // wait starts once the next frame is written, so an answer already on its
    // way to an earlier frame does not close the port before the stop bit has
    // gone out.
    if (!link_.NoReply()) {
      // The result is taken into a variable first: GCC 12 skips the coroutine
      // body when a co_await in an if's condition guards another co_await.
      const int written = co_await link_.nextWrite();
      if (written) co_await link_.nextFrame();
    }
    link_.closePort();
  }
  setState(SessionState::Closed);
  emit exitDone();
}

}  // namespace vt
