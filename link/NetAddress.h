#pragma once
// Where a port reached over the network is: "tcp://HOST:PORT" (raw TCP, the
// bytes on the socket are the bytes on the line) or "rfc2217://HOST:PORT"
// (Telnet with the COM port control option, which sets the line's rate and
// framing). HOST is a name, an IPv4 address or an IPv6 address in brackets.
// Such a text stands wherever a device path does: --port, a COM mapping.

#include <QString>

#include <optional>

namespace vt {

enum class NetKind { Raw, Rfc2217 };

struct NetAddress {
  NetKind kind = NetKind::Raw;
  QString host;  // without brackets
  quint16 port = 0;

  // "tcp://10.1.2.3:4001", "rfc2217://[::1]:2000"
  QString url() const;
  // "10.1.2.3 port 4001", for the operator's messages.
  QString hostAndPort() const;
};

// True for a text that names a network port (its scheme), whether or not the rest is valid.
bool isNetworkMapping(const QString& text);
// The address a valid network port text stands for; nullopt for anything else.
std::optional<NetAddress> parseNetAddress(const QString& text);

}  // namespace vt
