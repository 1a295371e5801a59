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

bool BusScan::answered(int address) const {
  // The ID reply of this very address: opcode, ID, LRC and ETX.
  return link_.lastRxOutcome() == RxOutcome::Good && link_.lastRxAddress() == address && link_.lastRxLength() >= 4 &&
         link_.RxBuf()[0] == kIdOpcode;
}

// Whatever ends a scan (its end, a port lost, a cancellation) puts the link
// back as it was, with the unit the operator chose meanwhile, if any.
class BusScan::Restore {
 public:
  explicit Restore(BusScan& scan)
      : scan_(scan), unitId_(scan.link_.UnitID), asked_(unitId_), stopPoll_(!scan.link_.polling()) {
    scan_.running_ = true;
    scan_.hits_.clear();
  }
  ~Restore() {
    keepChoice();
    scan_.link_.UnitID = unitId_;
    if (stopPoll_) scan_.link_.stopPolling();
    scan_.running_ = false;
    scan_.asking_ = -1;
  }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

  bool startsPoll() const { return stopPoll_; }
  void ask(int address) {
    keepChoice();
    asked_ = static_cast<std::uint8_t>(address);
    scan_.link_.UnitID = asked_;
    scan_.asking_ = address;
  }

 private:
  void keepChoice() {
    if (scan_.link_.UnitID != asked_) unitId_ = scan_.link_.UnitID;
  }
  BusScan& scan_;
  std::uint8_t unitId_;
  std::uint8_t asked_;  // what the scan set UnitID to last
  bool stopPoll_;
};

void BusScan::record(int address) {
  hits_.push_back(ScanHit{address, link_.RxBuf()[1]});
  emit found(hits_.back());
}

Task BusScan::run() {
  if (running_) co_return;
  {
    Restore restore(*this);
    SlotLease lease = co_await link_.acquireSlot();
    lease.holdPending(true);
    if (restore.startsPoll()) link_.startPolling();
    for (int a = 0; a <= kLastAddress; ++a) {
      restore.ask(a);
      emit asked(a);
      const bool sent = co_await lease.send(getIdCommand());
      if (!sent) break;  // the port is gone
      for (int events = 0; events < kEventsPerAddress; ++events) {
        const bool received = co_await link_.nextFrame();
        if (!received) break;  // the reply timeout: nobody at this address
        if (!answered(a)) continue;
        record(a);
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
  if (link_.openPort(port) < 1) {
    error_ = openFailureText(port.device, link_.port() ? link_.port()->errorText() : QString());
    return false;
  }
  tasks_.spawn(scan_.run());
  return true;
}

}  // namespace vt
