#include "Connection.h"

namespace vt {

namespace {
constexpr int kInitTimeoutMs = 2500;
}

Connection::Connection(LinkEngine& link, Clock& clock, PortSettings& settings, QObject* parent)
    : QObject(parent), link_(link), settings_(settings), initTimer_(clock.createTimer()) {
  initTimer_->setSingleShot(true);
  initTimer_->setInterval(kInitTimeoutMs);
  initTimer_->onTimeout = [this] { initWaiters_.resumeAll(0); };
  connect(&link_, &LinkEngine::receiveEvent, this, [this] { initWaiters_.resumeAll(1); });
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
  if (link_.portIsOpen()) link_.closePort();
  const int opened = open_ ? open_() : 0;
  if (opened < 1) {
    emit message(QStringLiteral("Could Not Open COM%1").arg(settings_.ComPort()),
                 QStringLiteral("There was a problem opening the serial port. Please check your port selection under "
                                "'Port' and try again."));
    co_return;
  }

  setState(LinkState::InitializingPanTilt);
  setLabels(QStringLiteral("Initializing"), QStringLiteral("Pan/Tilt"));
  startCaption_.clear();
  link_.setIcon(LinkIcon::BrokenCable);
  setBusy(true);

  initTimer_->start();
  link_.SendPoll();
  link_.startPolling();

  // Any receive event counts as the unit's answer, also an empty or corrupt one;
  // the start-up timeout resumes the wait with 0.
  const int answered = co_await WaitOn(initWaiters_);
  if (!answered || !link_.portIsOpen()) {
    initTimer_->stop();
    link_.stopPolling();
    setLabels(QStringLiteral("Pan"), QStringLiteral("Tilt"));
    setBusy(false);
    link_.closePort();
    if (!exiting_)
      emit message(QStringLiteral("Could Not Establish Connection"),
                   QStringLiteral("There was a problem establishing a connection. Please check your port selection "
                                  "and baud rate and try again."));
    co_return;
  }

  initTimer_->stop();
  {
    SlotLease lease = co_await link_.acquireSlot();
    for (const ReadingStep& step : steps_) {
      setLabels(labels_[0], step.text);
      if (step.caption) setState(*step.caption);
      if (step.run) co_await step.run(lease);
    }
  }

  setBusy(false);
  if (!link_.portIsOpen()) {
    // The port was lost while reading: the tabs stay as they were and Start can try again.
    setLabels(QStringLiteral("Pan"), QStringLiteral("Tilt"));
    co_return;
  }
  emit readingDone();
  setState(LinkState::Online);
  setLabels(QStringLiteral("Pan"), QStringLiteral("Tilt"));
  setUiArmed(true);
}

Task Connection::exit() {
  if (exiting_) co_return;
  exiting_ = true;
  if (link_.portIsOpen()) {
    link_.Stop();
    // Let the poll carrying the stop bit go out and be answered, unless the unit
    // is silent. The wait starts once the next frame is written, so an answer
    // already on its way to an earlier frame does not close the port before the
    // stop bit has gone out.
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
