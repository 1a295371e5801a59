#pragma once
// Reads lines from a file descriptor (the program's standard input) as they
// come, without blocking the event loop. At end of input it stops watching
// and stays quiet: the program goes on running.

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace vt::sim {

class ConsoleInput final : public QObject {
  Q_OBJECT
 public:
  explicit ConsoleInput(int fd, QObject* parent = nullptr);
  bool watching() const { return notifier_ != nullptr; }

 signals:
  void lineRead(const QString& line);
  void ended();

 private:
  void onReadable();
  void stop();

  int fd_;
  QSocketNotifier* notifier_ = nullptr;
  QByteArray partial_;
};

}  // namespace vt::sim
