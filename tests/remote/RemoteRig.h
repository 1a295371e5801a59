#pragma once
// A station against its simulated unit in virtual time with the remote
// control's answers wired to it (no sockets): raw request bytes in, the
// answer out, and what went on the wire meanwhile.

#include "CommandLog.h"
#include "FrameWatch.h"
#include "HttpRequest.h"
#include "LinkEngine.h"
#include "RemoteApi.h"
#include "RemoteBridge.h"
#include "SimStation.h"

#include <QTest>

namespace vt::test {

inline const QString kToken = QStringLiteral("Zm9vYmFyYmF6cXV4cXV1eGNvcmdlZ3JhdWx0Z2FycGx5");

// What the polls carried: every control flag set and the largest pan and tilt jog bytes.
struct PollWatch {
  std::uint8_t flags = 0;
  std::uint8_t pan = 0, tilt = 0;
  void watch(LinkEngine& link, QObject* context) {
    onWritten(link, context, [this, &link](std::uint8_t, bool poll) {
      if (!poll) return;
      flags |= link.TxBuf()[1];
      pan = std::max(pan, link.TxBuf()[2]);
      tilt = std::max(tilt, link.TxBuf()[3]);
    });
  }
  void clear() { *this = {}; }
};

struct RemoteRig : SimStation {
  RemoteBridge bridge{*station};
  remote::RemoteApi api{bridge, clock, QString()};
  CommandLog log;
  PollWatch polls;
  QObject context;

  explicit RemoteRig(bool online = true) {
    station->load();
    api.setToken(kToken);
    log.watch(*station);
    polls.watch(station->link(), &context);
    if (!online) return;
    station->session().start();
    QVERIFY(clock.runUntil([this] { return station->tabsEnabled(); }, 20000));
    log.commands.clear();
    polls.clear();
  }

  // The answer to raw, as the server gives it: the parser's refusal, or the API's.
  remote::HttpReply send(const QByteArray& raw, const QString& peer = QStringLiteral("127.0.0.1")) {
    remote::HttpRequestParser parser;
    if (parser.feed(raw) == remote::HttpRequestParser::State::Failed)
      return remote::HttpReply::error(parser.errorStatus(), QString());
    if (parser.state() != remote::HttpRequestParser::State::Done) return remote::HttpReply::error(0, QString());
    return api.handle(parser.request(), peer);
  }
};

inline QByteArray request(const QByteArray& method, const QByteArray& path, const QByteArray& body,
                          const QByteArray& token) {
  QByteArray r = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!token.isEmpty()) r += "Authorization: Bearer " + token + "\r\n";
  if (!body.isEmpty() || method == "POST") r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  return r + "\r\n" + body;
}

}  // namespace vt::test
