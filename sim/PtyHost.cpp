/*
 * Joins a simulated unit to a pseudo-terminal and paces its traffic at line speed. A read on the
 * master passes bytes one at a time to hear(), which gives each a computed arrival time and queues
 * the unit's replies with the time they are complete. One single-shot timer then writes the queue
 * out in order. open() starts with a full closeAll(), and hangup() and the destructor use the same
 * cleanup.
 */
#include "PtyHost.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

#include "SimUnit.h"

namespace vt::sim {

Q_LOGGING_CATEGORY(lcPty, "vantelor.sim.pty")

namespace {

constexpr qint64 kBitsPerByte = 10;

QString systemError(const char* what) {
  return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

PtyHost::PtyHost(SimUnit& unit, QObject* parent) : QObject(parent), unit_(unit), writer_(clock_.createTimer()) {
  writer_->setSingleShot(true);
  writer_->onTimeout = [this] { writeDue(); };
}

PtyHost::~PtyHost() { closeAll(); }

void PtyHost::setBaud(qint32 baud) {
  if (baud > 0) baud_ = baud;
  unit_.setByteTimeUs(wireUs(1));
}

// Rounds up: one byte at 9600 baud takes 1041.67 us and counts as 1042. setBaud() ignores zero and
// negative rates, so the divisor stays positive.
qint64 PtyHost::wireUs(std::size_t bytes) const {
  return (qint64(bytes) * kBitsPerByte * 1'000'000 + baud_ - 1) / baud_;
}

bool PtyHost::open() {
  closeAll();
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    error_ = systemError("openpty");
    return false;
  }
  termios t{};
  if (::tcgetattr(slave, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
  }
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  const char* name = ::ttyname(slave);
  slavePath_ = name ? QString::fromLocal8Bit(name) : QString();
  master_ = master;
  slave_ = slave;
  inboundFreeUs_ = outboundFreeUs_ = clock_.nowUs();
  notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &PtyHost::onReadable);
  error_.clear();
  return true;
}

// Notes the state first, because closeAll() resets it, and emits last, so a slot finds the host
// already closed and may call open().
void PtyHost::hangup() {
  const bool wasOpen = isOpen();
  closeAll();
  if (wasOpen) emit hungUp();
}

void PtyHost::closeAll() {
  writer_->stop();
  pending_.clear();
  if (notifier_) {
    notifier_->setEnabled(false);
    // This may run inside the notifier's own activated signal, through onReadable() and hangup(),
    // so the object must outlive the call.
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
}

void PtyHost::onReadable() {
  std::uint8_t buf[512];
  const ssize_t n = ::read(master_, buf, sizeof buf);
  if (n > 0) {
    for (ssize_t i = 0; i < n; ++i) hear(buf[i]);
    return;
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  // End of file or an error on the master: nothing more will come; stop
  // watching rather than be woken for it again and again.
  qCInfo(lcPty) << "pseudo-terminal closed:" << (n == 0 ? QStringLiteral("end of file") : systemError("read"));
  hangup();
}

void PtyHost::hear(std::uint8_t byte) {
  // The byte has arrived one byte time after the line towards the unit was free.
  const qint64 heardUs = std::max(clock_.nowUs(), inboundFreeUs_) + wireUs(1);
  // A burst read at one moment is spread out: on a free line at 9600 baud, three bytes are heard
  // 1042, 2084 and 3126 us after the read.
  inboundFreeUs_ = heardUs;
  unit_.setNowUs(heardUs);
  for (Emission& e : unit_.feed(byte)) {
    const qint64 start = std::max(heardUs + e.delayUs, outboundFreeUs_);
    outboundFreeUs_ = start + wireUs(e.bytes.size());
    pending_.push_back({outboundFreeUs_, std::move(e.bytes)});
  }
  armWriter();
}

void PtyHost::armWriter() {
  // Due times never decrease along the queue, so a running timer already waits for the front
  // entry.
  if (writer_->isActive() || pending_.empty() || master_ < 0) return;
  writer_->setIntervalUs(std::max<qint64>(pending_.front().atUs - clock_.nowUs(), 0));
  writer_->start();
}

void PtyHost::writeDue() {
  const qint64 now = clock_.nowUs();
  while (master_ >= 0 && !pending_.empty() && pending_.front().atUs <= now) {
    const auto& bytes = pending_.front().bytes;
    // A full buffer means nobody reads the port; the reply is lost, as on a line.
    if (::write(master_, bytes.data(), bytes.size()) < 0 && errno != EAGAIN)
      qCInfo(lcPty) << "write failed:" << systemError("write");
    pending_.pop_front();
  }
  armWriter();
}

}  // namespace vt::sim
