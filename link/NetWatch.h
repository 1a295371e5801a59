#pragma once
// Watches for a serial device server whose connection dropped to answer
// again: it tries to connect after a pause that grows with every try that
// fails (1 s, 2 s, 4 s ... up to 30 s), each try bounded as an open is. A
// connection that succeeds is closed at once and reported: the station then
// opens the port as Start does.

#include "Clock.h"
#include "NetAddress.h"

#include <QObject>

#include <memory>

class QTcpSocket;

namespace vt {

class NetWatch : public QObject {
  Q_OBJECT
 public:
  static constexpr int kFirstPauseMs = 1000;
  static constexpr int kLongestPauseMs = 30000;

  explicit NetWatch(Clock& clock, QObject* parent = nullptr);
  ~NetWatch() override;

  // Starts watching; a watch already running is replaced.
  void watch(const NetAddress& address);
  void stop();
  bool watching() const;
  // The pause before the next try.
  int pauseMs() const { return pauseMs_; }

 signals:
  void returned();  // the server accepted a connection; the watch has stopped
  void tryFailed(const QString& reason, int nextPauseMs);

 private:
  void tryNow();
  void tryFailedWith(const QString& reason);
  void dropTry();

  QTcpSocket* socket_;
  std::unique_ptr<Timer> pause_;
  std::unique_ptr<Timer> bound_;
  NetAddress address_;
  int pauseMs_ = kFirstPauseMs;
};

}  // namespace vt
