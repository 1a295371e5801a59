#pragma once
// When to push the status to the WebSocket clients: whenever something shown
// changes, but at most once every kPushIntervalMs; a change within that time
// goes out when it ends, folded with any later ones, and a status equal to
// the last one pushed is not pushed again.

#include "Clock.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace vt::remote {

inline constexpr int kPushIntervalMs = 100;

class StatusPush {
 public:
  // render: the status as it is now; send: hands it to every client.
  StatusPush(Clock& clock, std::function<QByteArray()> render, std::function<void(const QByteArray&)> send);
  ~StatusPush();
  // Something shown may have changed.
  void changed();
  // A new client starts from the status as it was last pushed.
  const QByteArray& last() const { return last_; }
  void reset() { last_.clear(); }

 private:
  void pushNow();
  Clock& clock_;
  std::function<QByteArray()> render_;
  std::function<void(const QByteArray&)> send_;
  std::unique_ptr<Timer> timer_;
  QByteArray last_;
  qint64 lastPushUs_ = 0;
  bool pushedOnce_ = false;
};

}  // namespace vt::remote
