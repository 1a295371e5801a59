#pragma once
// Remote control switched on and off: where it listens, its token and
// whether it is on are kept in VANTELOR.INI under [Remote] (Enabled,
// Address, Port, Token), each written only when it changes. The token is
// made when remote control is first switched on and kept until renewed.
// Off by default; --remote switches it on for one run without storing that.

#include "Endpoint.h"
#include "RemoteServer.h"

#include <QObject>
#include <QString>

#include <memory>

namespace vt {
class StationConfig;
}

namespace vt::remote {

class RemoteService : public QObject {
  Q_OBJECT
 public:
  RemoteService(StationConfig& config, Clock& clock, RemoteTarget& target, QString webFolder,
                QObject* parent = nullptr);
  ~RemoteService() override;

  // Reads [Remote] and, when it says so and startStored is set, starts listening.
  void load(bool startStored = true);
  // On for this run at e (the command line); the stored choice is left as it is.
  void runAt(const Endpoint& e);
  // The dialog's switch: on at e, or off; stored.
  void setEnabled(bool on, const Endpoint& e);
  // A new token; clients that hold the old one are refused from now on.
  void renewToken();

  bool listening() const { return server_ && server_->isListening(); }
  Endpoint endpoint() const { return endpoint_; }
  QString token() const { return token_; }
  // "Listening on http://127.0.0.1:8080/", "Off", or why it could not listen.
  QString stateText() const;
  RemoteServer* server() const { return server_.get(); }

  // Something the status shows may have changed.
  void statusChanged();

 signals:
  void changed();
  void message(const QString& title, const QString& text);

 private:
  void start(const Endpoint& e);
  void stop();
  void ensureToken();
  void store(const char* key, const QString& value);

  StationConfig& config_;
  Clock& clock_;
  RemoteTarget& target_;
  QString webFolder_;
  std::unique_ptr<RemoteServer> server_;
  Endpoint endpoint_;
  QString token_;
  QString error_;
};

}  // namespace vt::remote
