#pragma once
// The station's side of a Telnet connection to a serial device server with
// the COM port control option: a pure codec, bytes in and bytes out, no
// timers and no sockets, so that every case can be fed to it from a table.
//
// It offers and asks for binary transmission (so that CR and NUL pass as they
// are) and suppressed go-ahead, offers COM port control and, once the server
// agrees, sets the line's rate, 8 data bits, no parity, one stop bit and no
// flow control, then the modem-line outputs DTR and RTS off. The line's bytes
// pass with the IAC byte (0xFF, which the unit's payloads carry) doubled on
// the way out and undoubled on the way in. Option negotiation keeps one
// state an option and a side (RFC 1143), so that it never loops, and every
// other option the server proposes is refused.
//
// A request the server leaves unanswered stays pending: the caller waits for
// settled() a bounded time and then calls leaveUnanswered(). The modem lines
// are not part of settled(): a server in front of a line without them (a
// pseudo-terminal) never answers those, and the line works without them.

#include <QByteArray>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace vt {

namespace telnet {
inline constexpr std::uint8_t SE = 240, SB = 250, WILL = 251, WONT = 252, DO = 253, DONT = 254, IAC = 255;
inline constexpr std::uint8_t kBinary = 0, kEcho = 1, kSuppressGoAhead = 3, kComPort = 44;
// COM port control commands of the client; the server answers each with its code plus 100.
inline constexpr std::uint8_t kSetBaudRate = 1, kSetDataSize = 2, kSetParity = 3, kSetStopSize = 4, kSetControl = 5;
inline constexpr std::uint8_t kServerReply = 100;
// Values of the commands above.
inline constexpr std::uint8_t kParityNone = 1, kStopOne = 1;
inline constexpr std::uint8_t kNoFlowControl = 1, kDtrOff = 9, kRtsOff = 12;
// The longest subnegotiation the station takes in; longer ones are dropped.
inline constexpr int kMaxSubnegotiation = 64;
}  // namespace telnet

class TelnetClient {
 public:
  explicit TelnetClient(std::int32_t baud = 9600);

  // What the station sends once connected: its offers and requests.
  QByteArray greeting();

  // Takes bytes received from the server: the line's bytes are appended to
  // data, what the station must answer to reply.
  void receive(const char* in, qsizetype size, QByteArray& data, QByteArray& reply);
  void receive(const QByteArray& in, QByteArray& data, QByteArray& reply) { receive(in.data(), in.size(), data, reply); }

  // The line's bytes as they go on the socket.
  QByteArray encode(const char* data, qsizetype size) const;
  QByteArray encode(const QByteArray& data) const { return encode(data.data(), data.size()); }

  // The server has answered the options and every line setting (or refused COM port control).
  bool settled() const;
  // What is still unanswered, in words ("DTR off"), the modem lines included.
  QStringList unanswered() const;
  // The bound has expired: the unanswered requests are given up; returns them.
  QStringList leaveUnanswered();

  bool comPortControl() const { return state_[telnet::kComPort].us == Side::Yes; }
  bool binaryOut() const { return state_[telnet::kBinary].us == Side::Yes; }
  bool binaryIn() const { return state_[telnet::kBinary].him == Side::Yes; }
  // The line's rate as the server last reported it (0 until it has).
  std::int32_t serverBaud() const { return serverBaud_; }

 private:
  enum class Side : std::uint8_t { No, Yes, WantYes };
  struct OptionState {
    Side us = Side::No;   // the station performs the option
    Side him = Side::No;  // the server performs it
  };
  struct Request {
    std::uint8_t command;
    std::uint8_t value;
    bool line;  // part of the line's framing, which settled() waits for
  };
  enum class Parse : std::uint8_t { Data, Iac, Verb, SbOption, SbData, SbIac };

  void command(std::uint8_t verb, std::uint8_t option, QByteArray& reply);
  // Returns true when the side has just been enabled.
  static bool askedToEnable(Side& side, bool wanted, std::uint8_t agree, std::uint8_t refuse, std::uint8_t option,
                            QByteArray& reply);
  static void askedToDisable(Side& side, std::uint8_t confirm, std::uint8_t option, QByteArray& reply);
  void subnegotiation();
  void answered(std::uint8_t command, std::uint8_t value);
  void dataByte(std::uint8_t b, QByteArray& data);
  void sendLineSettings(QByteArray& reply);
  static void ask(QByteArray& out, std::uint8_t verb, std::uint8_t option);

  std::int32_t baud_;
  std::int32_t serverBaud_ = 0;
  std::array<OptionState, 256> state_{};
  std::vector<Request> pending_;
  Parse parse_ = Parse::Data;
  std::uint8_t verb_ = 0;
  bool crSeen_ = false;  // a CR arrived outside binary mode: a NUL after it is dropped
  std::vector<std::uint8_t> sb_;
  bool sbOverflow_ = false;
};

}  // namespace vt
