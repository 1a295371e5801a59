// The remote control's request parser and its answers: the input is a
// request as it comes off a socket, cut into pieces where the input says,
// then answered by the API against a station stand-in that records what it
// was asked. Checked: the parser's bounds hold, a refusal carries a status
// the server answers with, every command reaching the station is within its
// range, nothing runs without the token, and a WebSocket message of the same
// bytes is answered with a status.

#include "FuzzInput.h"
#include "HttpRequest.h"
#include "Invariant.h"
#include "ManualClock.h"
#include "RemoteApi.h"
#include "RemoteAuth.h"

#include <QJsonObject>

#include <cmath>

using namespace vt;
using namespace vt::remote;
using vt::fuzz::check;

namespace {

const QString kToken = QStringLiteral("fuzzToken");

// Records each call and checks its values are ones the API may pass on.
struct Target final : RemoteTarget {
  bool online = true;
  int calls = 0;
  RemoteStatus remoteStatus() const override { return {}; }
  bool remoteOnline() const override { return online; }
  void remoteStop() override { ++calls; }
  void remoteFaultReset() override { ++calls; }
  bool remoteHome() override { return ++calls > 0; }
  bool remoteRecall(int preset) override {
    check(preset >= 0 && preset < kRemotePresets, "a preset out of range reached the station");
    return ++calls > 0;
  }
  bool remoteRunTour(int tour) override {
    check(tour >= 1 && tour <= kRemoteTours, "a tour out of range reached the station");
    return ++calls > 0;
  }
  std::optional<MoveSent> remoteMove(const MoveCommand& m) override {
    check(std::isfinite(m.pan) && std::isfinite(m.tilt) && std::abs(m.pan) <= 3276.7 && std::abs(m.tilt) <= 3276.7,
          "a move out of the angle field reached the station");
    ++calls;
    return MoveSent{m.pan, m.tilt};
  }
  void remoteJog(const JogCommand& j) override {
    for (double a : j.axes) check(a >= -1.0 && a <= 1.0, "a jog axis out of -1 ... 1 reached the station");
    ++calls;
  }
  void remoteAnnounce(const QString& text) override {
    check(!text.contains(kToken), "the token was named to the operator");
  }
};

bool answeredStatus(int s) {
  for (int known : {200, 202, 400, 401, 404, 405, 409, 413, 429, 431, 501, 505})
    if (s == known) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in({data, size});
  const std::uint8_t mode = in.byte();
  ManualClock clock;
  Target target;
  target.online = mode & 1;
  RemoteApi api(target, clock, QString());
  api.setToken(kToken);

  HttpRequestParser parser;
  while (!in.empty() && parser.state() == HttpRequestParser::State::NeedMore) {
    const auto piece = in.bytes(std::size_t(in.byte()) * 4 + 1);
    parser.feed(QByteArrayView(reinterpret_cast<const char*>(piece.data()), qsizetype(piece.size())));
  }
  if (parser.state() == HttpRequestParser::State::Failed) {
    check(answeredStatus(parser.errorStatus()), "the parser refused with a status the server does not answer");
    return 0;
  }
  if (parser.state() != HttpRequestParser::State::Done) return 0;
  const HttpRequest& request = parser.request();
  check(request.body.size() <= kMaxBodyBytes, "a body past the bound was taken");
  check(request.path.startsWith('/'), "a path that does not start with / was taken");
  check(request.headers.size() <= kMaxHeaders, "more headers than the bound were taken");

  const HttpReply reply = api.handle(request, QStringLiteral("127.0.0.1"));
  check(answeredStatus(reply.status), "an answer with a status the API does not give");
  if (!authorized(request, kToken)) check(target.calls == 0, "a command ran without the token");
  if (reply.status == 401) check(target.calls == 0, "a refused request ran a command");

  // The same bytes as a WebSocket message.
  const QJsonObject answer = api.message(request.body, QStringLiteral("127.0.0.1")).value(QStringLiteral("reply")).toObject();
  check(answeredStatus(answer.value(QStringLiteral("status")).toInt()), "a message answered without a status");
  clock.advanceMs(kJogLeaseMs + 1);
  return 0;
}
