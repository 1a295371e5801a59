#include "Connection.h"

#include "PortOpenError.h"

namespace vt {

namespace {
constexpr int kInitTimeoutMs = 2500;
// Results of the wait for the unit's first answer.
constexpr int kInitTimedOut = 0;
constexpr int kInitAnswered = 1;
constexpr int kInitPortLost = 2;
}  // namespace

Connection::Connection(LinkEngine& link, Clock& clock, PortSettings& settings, QObject* parent)
    : QObject(parent), link_(link), settings_(settings), initTimer_(clock.createTimer()) {
  initTimer_->setSingleShot(true);
  initTimer_->setInterval(kInitTimeoutMs);
  initTimer_->onTimeout = [this] { initWaiters_.resumeAll(kInitTimedOut); };
  connect(&link_, &LinkEngine::frameEvent, this, [this](const FrameEvent& e) {
    if (!e.tx) initWaiters_.resumeAll(kInitAnswered);
  });
  connect(&link_, &LinkEngine::portLost, this, &Connection::onPortLost);
}

Connection::~Connection() { initTimer_->stop(); }

void Connection::setState(LinkState s) {
  state_ = s;
  emit changed();
}

void Connection::setLabels(const QString& a, const QString& b) {
  labels_[0] = a;
  labels_[1] = b;
  emit changed();
}

void Connection::setUiArmed(bool on) {
  uiArmed_ = on;
  emit changed();
}

void Connection::setBusy(bool on) {
  busy_ = on;
  emit changed();
}

Task Connection::start() {
  // A second click while a start-up is running, or once Exit has begun, does nothing.
  if (starting_ || exiting_) co_return;
  starting_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{starting_};

  // A click while connected applies the port settings again: the port is reopened.
  const bool wasOpen = link_.portIsOpen();
  if (wasOpen) link_.closePort();
  int opened = open_ ? open_() : 0;
  // A port reached over the network connects in the background, within its own bound.
  if (opened == kOpenPending) {
    setLabels(QStringLiteral("Connecting"), QStringLiteral("To Server"));
    opened = co_await link_.port()->openOutcome();
    setLabels(QStringLiteral("Pan"), QStringLiteral("Tilt"));
  }
  if (exiting_) {
    link_.closePort();
    co_return;
  }
  if (opened < 1) {
    const QString title = QStringLiteral("Could Not Open COM%1").arg(settings_.ComPort());
    const PortCtl* port = link_.port();
    const QString text = port ? openFailureAdvice(port->device(), port->errorText())
                              : QStringLiteral("No port is chosen. Please check your port selection under 'Port'.");
    // A first click changes nothing else; a live link that could not be reopened is gone.
    if (wasOpen)
      fail(title, text, LinkState::InitializingPanTilt);
    else
      emit message(title, text);
    co_return;
  }
  live_ = true;

  setState(LinkState::InitializingPanTilt);
  setLabels(QStringLiteral("Initializing"), QStringLiteral("Pan/Tilt"));
  startCaption_.clear();
  link_.setIcon(LinkIcon::BrokenCable);
  setBusy(true);

  initTimer_->start();
  link_.SendPoll();
  link_.startPolling();

  // Any receive event counts as the unit's answer, also an empty or corrupt one.
  const int answered = co_await WaitOn(initWaiters_);
  initTimer_->stop();
  if (answered == kInitPortLost || !live_) co_return;  // already reported by fail()
  if (answered == kInitTimedOut) {
    fail(QStringLiteral("Could Not Establish Connection"),
         QStringLiteral("There was a problem establishing a connection. Please check your port selection and baud "
                        "rate and try again."),
         LinkState::InitializingPanTilt);
    co_return;
  }

  {
    SlotLease lease = co_await link_.acquireSlot();
    for (const ReadingStep& step : steps_) {
      setLabels(labels_[0], step.text);
      if (step.caption) setState(*step.caption);
      if (step.run) co_await step.run(lease);
      // A lost port (reported, the state set) or Exit ends the start-up here.
      if (!live_ || !link_.portIsOpen()) co_return;
    }
  }

  setBusy(false);
  emit readingDone();
  if (!live_) co_return;  // what the enabled tabs set off may have ended the link
  setState(LinkState::Online);
  setLabels(QStringLiteral("Pan"), QStringLiteral("Tilt"));
  setUiArmed(true);
}

void Connection::fail(const QString& title, const QString& text, LinkState caption) {
  live_ = false;
  initTimer_->stop();
  link_.stopPolling();
  setLabels(QStringLiteral("Pan"), QStringLiteral("Tilt"));
  // The message comes first, then the pointer returns and the port closes.
  emit message(title, text);
  setBusy(false);
  setUiArmed(false);
  setState(caption);
  emit linkClosed();
  // Last: closing refuses the sequences still waiting, which then go on.
  link_.closePort();
}

void Connection::onPortLost(const QString& reason) {
  // Exit closes the port anyway; a loss is reported once.
  if (exiting_ || !live_) return;
  const QString device = link_.port() ? link_.port()->device() : QString();
  const QString text =
      QStringLiteral(
          "Lost the connection through %1 (%2). Please check the cable or adapter and click Start to try "
          "again.")
          .arg(device, reason.isEmpty() ? QStringLiteral("device gone") : reason);
  // During the start-up the failed start-up's state; once connected the link is offline.
  fail(QStringLiteral("Serial Port Lost"), text, starting_ ? LinkState::InitializingPanTilt : LinkState::Offline);
  initWaiters_.resumeAll(kInitPortLost);
}

Task Connection::exit() {
  if (exiting_) co_return;
  exiting_ = true;
  live_ = false;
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
  emit exitDone();
}

}  // namespace vt
