#pragma once
// Where the remote control listens: "[ADDRESS:]PORT", the address a literal
// IPv4 or IPv6 address (IPv6 in brackets when a port follows) and
// 127.0.0.1 when none is given, so that only this computer reaches the
// station unless the operator names another address.

#include <QHostAddress>
#include <QString>

#include <optional>

namespace vt::remote {

inline constexpr char kDefaultAddress[] = "127.0.0.1";
inline constexpr quint16 kDefaultPort = 8080;

struct Endpoint {
  QHostAddress address{QString::fromLatin1(kDefaultAddress)};
  quint16 port = kDefaultPort;
  QString addressText() const;  // as typed back: "127.0.0.1", "::1"
  QString url() const;          // "http://127.0.0.1:8080/"
};

// nullopt when text is not of that form or the port is not 1-65535.
std::optional<Endpoint> parseEndpoint(const QString& text);
std::optional<QHostAddress> parseAddress(const QString& text);

}  // namespace vt::remote
