/*
 * Each wake-up of the notifier does one read, whose bytes join partial_ until a newline completes
 * a line and lineRead carries it off.
 */
#include "ConsoleInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace vt::sim {

ConsoleInput::ConsoleInput(int fd, QObject* parent) : QObject(parent), fd_(fd) {
  if (::fcntl(fd_, F_GETFD) < 0) return;  // no such descriptor: nothing to read
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &ConsoleInput::onReadable);
}

void ConsoleInput::onReadable() {
  char buf[256];
  const ssize_t n = ::read(fd_, buf, sizeof buf);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  // End of input or a lasting read error: a last line without a newline still goes out, ahead of
  // ended().
  if (n <= 0) {
    if (!partial_.isEmpty()) emit lineRead(QString::fromLocal8Bit(partial_));
    partial_.clear();
    stop();
    emit ended();
    return;
  }
  partial_.append(buf, n);
  qsizetype nl;
  while ((nl = partial_.indexOf('\n')) >= 0) {
    const QByteArray line = partial_.left(nl);
    partial_.remove(0, nl + 1);
    emit lineRead(QString::fromLocal8Bit(line));
  }
}

void ConsoleInput::stop() {
  if (!notifier_) return;
  notifier_->setEnabled(false);
  // Deletion is deferred because stop() runs inside this notifier's own activated signal.
  notifier_->deleteLater();
  notifier_ = nullptr;
}

}  // namespace vt::sim
