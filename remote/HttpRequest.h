#pragma once
// One HTTP/1.1 request as the remote control reads it from a socket, taken in
// piece by piece and bounded throughout: the request line and the headers
// together at most kMaxHeadBytes, the body at most kMaxBodyBytes, and the
// body only with a Content-Length (no chunked bodies). Anything else is an
// error with the status to answer, found as soon as the bytes show it, so
// that an oversized body is refused before it is read. Pure code.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

namespace vt::remote {

inline constexpr int kMaxHeadBytes = 8192;
inline constexpr int kMaxBodyBytes = 4096;
inline constexpr int kMaxHeaders = 64;

struct HttpRequest {
  QByteArray method;  // "GET", "POST", ...
  QByteArray path;    // the target up to '?', percent-decoding left to the router
  QByteArray query;   // after '?', without it; empty when none
  QList<QPair<QByteArray, QByteArray>> headers;  // names in lower case, values trimmed
  QByteArray body;

  // The value of the first header of that name (lower case), or a null array.
  QByteArray header(QByteArrayView name) const;
  // The value of key in the query string, percent-decoded; a null array when absent.
  QByteArray queryValue(QByteArrayView key) const;
  // A WebSocket handshake: "Upgrade: websocket" on a GET.
  bool wantsWebSocket() const;
};

class HttpRequestParser {
 public:
  enum class State { NeedMore, Done, Failed };

  // Takes the next bytes of the connection; returns the state after them.
  // Bytes after a complete request are ignored (every answer closes the connection).
  State feed(QByteArrayView bytes);
  State state() const { return state_; }
  // Once Done: the request. Once Failed: the status to answer (400, 413, 431, 501, 505).
  const HttpRequest& request() const { return request_; }
  int errorStatus() const { return error_; }

 private:
  State fail(int status);
  State parseHead();
  bool parseRequestLine(QByteArrayView line);
  bool parseHeaderLine(QByteArrayView line);

  State state_ = State::NeedMore;
  QByteArray buffer_;  // the head while it is read, then the body
  bool headDone_ = false;
  qsizetype bodyLength_ = 0;
  HttpRequest request_;
  int error_ = 0;
};

}  // namespace vt::remote
