/*
 * Turns the bytes of a connection into a request in two phases that share one buffer. The buffer
 * first collects the head up to its blank line; the head is split into request line and headers,
 * which also settles the body's length, and the buffer then takes the body. A refusal goes through
 * fail(), which keeps the status and ends the parsing. The splitting works on views into the
 * buffer, so what the request keeps is copied out.
 */
#include "HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace vt::remote {

namespace {

// Empty pieces are kept: "a  b" split at a space gives "a", "" and "b", and an empty s gives one
// empty piece, so the result has a front. The pieces point into s, which must outlive them.
QList<QByteArrayView> splitView(QByteArrayView s, QByteArrayView sep) {
  QList<QByteArrayView> parts;
  for (qsizetype from = 0;;) {
    const qsizetype at = s.indexOf(sep, from);
    if (at < 0) {
      parts.append(s.sliced(from));
      return parts;
    }
    parts.append(s.sliced(from, at - from));
    from = at + sep.size();
  }
}

bool isToken(QByteArrayView s) {
  if (s.isEmpty()) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || QByteArrayView("!#$%&'*+-.^_`|~").contains(c))) return false;
  return true;
}

bool hasControlBytes(QByteArrayView s) {
  for (char c : s)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) return true;
  return false;
}

// A decimal Content-Length, without sign or spaces; -1 when it is none or too long to matter.
qsizetype contentLength(QByteArrayView v) {
  if (v.isEmpty() || v.size() > 9) return -1;
  qsizetype n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

QByteArray HttpRequest::header(QByteArrayView name) const {
  for (const auto& h : headers)
    if (h.first == name) return h.second;
  return {};
}

QByteArray HttpRequest::queryValue(QByteArrayView key) const {
  for (QByteArrayView pair : splitView(query, "&")) {
    const qsizetype eq = pair.indexOf('=');
    const QByteArrayView k = eq < 0 ? pair : pair.first(eq);
    if (k != key) continue;
    QByteArray v = eq < 0 ? QByteArray("") : pair.sliced(eq + 1).toByteArray();
    // Plus signs are replaced before the percent-decoding, so that an encoded one survives:
    // "a+b%2Bc" becomes "a b+c".
    v.replace('+', ' ');
    return QByteArray::fromPercentEncoding(v);
  }
  return {};
}

bool HttpRequest::wantsWebSocket() const {
  return method == "GET" && header("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

HttpRequestParser::State HttpRequestParser::fail(int status) {
  error_ = status;
  buffer_.clear();
  return state_ = State::Failed;
}

HttpRequestParser::State HttpRequestParser::feed(QByteArrayView bytes) {
  if (state_ != State::NeedMore) return state_;
  if (!headDone_) {
    // Only as much as the head may still hold is kept while its end is looked for.
    const qsizetype room = kMaxHeadBytes + 4 - buffer_.size();
    buffer_.append(bytes.first(std::min(room, bytes.size())));
    const qsizetype end = buffer_.indexOf("\r\n\r\n");
    if (end < 0) return buffer_.size() > kMaxHeadBytes ? fail(431) : state_;
    if (end > kMaxHeadBytes) return fail(431);
    // Body bytes may arrive together with the head. With an empty buffer and 9000 bytes whose head
    // ends at 100, room is 8196: rest takes the 8092 bytes from 104 on and the 804 that did not
    // fit.
    const QByteArray rest = buffer_.mid(end + 4) + (room < bytes.size() ? bytes.sliced(room).toByteArray() : QByteArray());
    buffer_.truncate(end);
    // NeedMore here means that the head was accepted, not that more of it is wanted.
    if (parseHead() != State::NeedMore) return state_;
    headDone_ = true;
    buffer_ = rest.left(bodyLength_);
  } else {
    buffer_.append(bytes.first(std::min(bodyLength_ - buffer_.size(), bytes.size())));
  }
  // Without a Content-Length the length is 0, so the request is done as soon as its head is.
  if (buffer_.size() < bodyLength_) return state_;
  request_.body = buffer_;
  buffer_.clear();
  return state_ = State::Done;
}

HttpRequestParser::State HttpRequestParser::parseHead() {
  const QList<QByteArrayView> lines = splitView(buffer_, "\r\n");
  // An unsupported HTTP version has already failed with 505, which a plain 400 must not replace.
  if (!parseRequestLine(lines.front())) return state_ == State::Failed ? state_ : fail(400);
  if (lines.size() - 1 > kMaxHeaders) return fail(431);
  for (qsizetype i = 1; i < lines.size(); ++i)
    if (!parseHeaderLine(lines[i])) return fail(400);
  if (!request_.header("transfer-encoding").isNull()) return fail(501);
  const QByteArray length = request_.header("content-length");
  if (length.isNull()) return state_;
  // Two lengths, or a length that is not a plain number, make the body's end uncertain.
  int lengths = 0;
  for (const auto& h : request_.headers) lengths += h.first == "content-length";
  bodyLength_ = contentLength(length);
  // With a single length, "abc" is a 400; ten digits also give -1 but count as too large, a 413,
  // as does 5000.
  if (lengths > 1 || (bodyLength_ < 0 && length.size() <= 9)) return fail(400);
  if (bodyLength_ < 0 || bodyLength_ > kMaxBodyBytes) return fail(413);
  return state_;
}

bool HttpRequestParser::parseRequestLine(QByteArrayView line) {
  const QList<QByteArrayView> parts = splitView(line, " ");
  if (parts.size() != 3 || !isToken(parts[0]) || !parts[1].startsWith('/') || hasControlBytes(parts[1])) return false;
  if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0") {
    if (parts[2].startsWith("HTTP/")) fail(505);
    return false;
  }
  request_.method = parts[0].toByteArray();
  const qsizetype q = parts[1].indexOf('?');
  request_.path = (q < 0 ? parts[1] : parts[1].first(q)).toByteArray();
  request_.query = q < 0 ? QByteArray() : parts[1].sliced(q + 1).toByteArray();
  return true;
}

bool HttpRequestParser::parseHeaderLine(QByteArrayView line) {
  const qsizetype colon = line.indexOf(':');
  if (colon <= 0) return false;
  const QByteArrayView name = line.first(colon);
  const QByteArrayView value = line.sliced(colon + 1).trimmed();
  // The token check also refuses a space before the colon and a continuation line that starts with
  // one.
  if (!isToken(name) || hasControlBytes(value)) return false;
  request_.headers.append({name.toByteArray().toLower(), value.toByteArray()});
  return true;
}

}  // namespace vt::remote
