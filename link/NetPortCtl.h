#pragma once
// PortCtl over TCP, for a unit behind a serial device server: "tcp://HOST:PORT"
// carries the line's bytes as they are, "rfc2217://HOST:PORT" speaks Telnet
// with COM port control (TelnetClient), which sets the line's rate and 8N1
// without flow control at the server.
//
// The open never holds the window: OpenPort starts the connection and returns
// kOpenPending; the outcome follows within kConnectMs (the address looked up
// and the connection made), and for RFC 2217 the option negotiation adds at
// most kSettleMs. Requests the server leaves unanswered then are logged and
// left. Nagle's delay is off, so a frame leaves as it is written. Once open,
// a connection that drops is a lost port (PortLost, once), as a device that
// goes away is. No listening socket is ever opened.

#include "Clock.h"
#include "InputBuffer.h"
#include "NetAddress.h"
#include "PortCtl.h"
#include "TelnetClient.h"

#include <memory>
#include <optional>

class QTcpSocket;

namespace vt {

class NetPortCtl final : public PortCtl {
  Q_OBJECT
 public:
  static constexpr int kConnectMs = 3000;
  static constexpr int kSettleMs = 1000;

  explicit NetPortCtl(Clock& clock, QObject* parent = nullptr);
  ~NetPortCtl() override;

  int OpenPort(const PortConfig& config) override;
  int ClosePort() override;
  bool PortIsOpen() const override { return open_; }
  int BytesWaiting() override { return in_.waiting(); }
  int ReadByte() override { return in_.take(); }
  int WriteByte(int value) override;
  void WriteFrame(const std::uint8_t* data, std::size_t size) override;
  void DiscardInput() override;

  // The address of the last open; nullopt when its text was not a valid one.
  const std::optional<NetAddress>& address() const { return address_; }
  // The requests the server had not answered when the negotiation's bound expired.
  QStringList leftUnanswered() const { return leftUnanswered_; }
  quint64 droppedBytes() const override { return in_.dropped(); }

 private:
  void onConnected();
  void onSocketError();
  void onDisconnected();
  void onSettleTimeout();
  void take(bool notify);
  void send(const char* data, qsizetype size, bool flush);
  void negotiated();
  void failOpen(const QString& reason);
  void lose(const QString& reason);
  void dropConnection();

  QTcpSocket* socket_;
  std::unique_ptr<Timer> connectTimer_;
  std::unique_ptr<Timer> settleTimer_;
  std::optional<NetAddress> address_;
  std::optional<TelnetClient> telnet_;
  InputBuffer in_;
  QStringList leftUnanswered_;
  bool open_ = false;
};

}  // namespace vt
