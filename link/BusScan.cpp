#include "BusScan.h"

#include "PortOpenError.h"

namespace vt {

namespace {
constexpr std::uint8_t kIdOpcode = 0x9F;
constexpr std::uint8_t kGetId = 0x80;
constexpr int kEventsPerAddress = 4;  // receive events taken per address before it counts as silent

// Built outside the coroutine: GCC cannot keep an initializer list's array in a coroutine frame.
Payload getIdCommand() { return Payload{kIdOpcode, kGetId}; }
}  // namespace

QString describe(const ScanHit& hit) { return QStringLiteral("address %1: ID %2").arg(hit.address).arg(hit.id); }

BusScan::BusScan(LinkEngine& link, QObject* parent) : QObject(parent), link_(link) {}

bool BusScan::answered(const FrameEvent& reply, int address) {
  // The ID reply of this very address, its LRC held: opcode and ID.
  return lrcHeld(reply.outcome) && reply.address == address && reply.payload.size() >= 2 && reply.opcode == kIdOpcode;
}

// Whatever ends a scan (its end, a port lost, a cancellation) puts the link
// back as it was, with the unit the operator chose meanwhile, if any.
class BusScan::Restore {
 public:
  explicit Restore(BusScan& scan)
      : scan_(scan),
        unitId_(scan.link_.UnitID()),
        asked_(unitId_),
        stopPoll_(!scan.link_.polling()),
        linksDown_(scan.link_.linksDown()) {
    scan_.running_ = true;
    scan_.hits_.clear();
  }
  ~Restore() {
    keepChoice();
    scan_.link_.setUnitID(unitId_);
    // The poll the scan started is its own only on the link it started on: a
    // Start that took the port over meanwhile polls for itself.
    if (stopPoll_ && scan_.link_.linksDown() == linksDown_) scan_.link_.stopPolling();
    scan_.running_ = false;
    scan_.asking_ = -1;
  }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

  bool startsPoll() const { return stopPoll_; }
  void ask(int address) {
    keepChoice();
    asked_ = static_cast<std::uint8_t>(address);
    scan_.link_.setUnitID(asked_);
    scan_.asking_ = address;
  }

 private:
  void keepChoice() {
    if (scan_.link_.UnitID() != asked_) unitId_ = scan_.link_.UnitID();
  }
  BusScan& scan_;
  std::uint8_t unitId_;
  std::uint8_t asked_;  // what the scan set UnitID to last
  bool stopPoll_;
  quint64 linksDown_;
};

void BusScan::record(const FrameEvent& reply) {
  hits_.push_back(ScanHit{reply.address, reply.payload[1]});
  emit found(hits_.back());
}

Task BusScan::run() {
  if (running_) co_return;
  {
    Restore restore(*this);
    // The poll runs before the slot is the scan's: a sequence queued ahead of
    // it goes out at the ticks and ends, rather than waiting for a tick that
    // never comes on a port the scan opened for itself.
    if (restore.startsPoll()) link_.startPolling();
    SlotLease lease = co_await link_.acquireSlot();
    lease.holdPending(true);
    for (int a = 0; a <= kLastAddress; ++a) {
      restore.ask(a);
      emit asked(a);
      const bool sent = co_await lease.send(getIdCommand());
      if (!sent) break;  // the port is gone
      for (int events = 0; events < kEventsPerAddress; ++events) {
        const std::optional<FrameEvent> reply = co_await link_.nextFrame();
        if (!reply) break;  // the reply timeout: nobody at this address
        if (!answered(*reply, a)) continue;
        record(*reply);
        break;
      }
    }
  }
  emit finished();
}

ScanCommand::ScanCommand(LinkEngine& link, std::function<void(const QString&)> print, QObject* parent)
    : QObject(parent), link_(link), scan_(link), print_(std::move(print)) {
  connect(&scan_, &BusScan::found, this, [this](const ScanHit& hit) { print_(describe(hit)); });
  connect(&scan_, &BusScan::finished, this, [this] {
    link_.closePort();
    emit done(scan_.hits().empty() ? 1 : 0);
  });
}

bool ScanCommand::start(const PortConfig& port) {
  const int opened = link_.openPort(port);
  if (opened == kOpenPending) {
    tasks_.spawn(scanOnceOpen(port.device));
    return true;
  }
  if (opened < 1) {
    setOpenError(port.device);
    return false;
  }
  tasks_.spawn(scan_.run());
  return true;
}

Task ScanCommand::scanOnceOpen(QString device) {
  // The result is taken into a variable first: GCC 12 skips the coroutine
  // body when a co_await in an if's condition guards another co_await.
  const int opened = co_await link_.port()->openOutcome();
  if (opened < 1) {
    setOpenError(device);
    emit done(2);
    co_return;
  }
  co_await scan_.run();
}

void ScanCommand::setOpenError(const QString& device) {
  error_ = openFailureText(device, link_.port() ? link_.port()->errorText() : QString());
}

}  // namespace vt
