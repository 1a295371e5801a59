// The remote control's API against the station and its simulated unit in
// virtual time: each endpoint with a good request, a bad value, no token, a
// wrong token, the station offline, a body too large and requests too fast,
// with what each put on the wire; the soft limits on a move; the jog's
// dead-man and the local Stop over a remote jog; the request parser's bounds.

#include "CommandRunner.h"
#include "GamepadJog.h"
#include "JogModel.h"
#include "KeyJog.h"
#include "MoveCommands.h"
#include "RemoteAuth.h"
#include "RemoteRig.h"
#include "SoftLimits.h"
#include "StatusPush.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace vt;
using namespace vt::test;
using vt::remote::HttpRequestParser;

namespace {

// Wrong is a token of the right length, None sends no Authorization header at all.
enum class Auth { Good, None, Wrong };
// Offline loads the station but never starts it. Flood spends the peer's whole request allowance
// before the request under test.
enum class Case { Plain, Offline, Flood };

// The wrong token differs from the good one in its last character alone, so neither a length check
// nor a comparison of the beginning is enough to refuse it.
QByteArray tokenFor(Auth a) {
  switch (a) {
    case Auth::Good:
      return kToken.toLatin1();
    case Auth::None:
      return {};
    case Auth::Wrong:
      return kToken.toLatin1().chopped(1) + 'x';
  }
  // Reached only by a value outside the enumerators; each case above returns.
  return {};
}

// A body that is not a JSON object gives an empty object, so a check on a missing value fails by
// comparison and needs no handling here.
QJsonObject bodyOf(const remote::HttpReply& r) { return QJsonDocument::fromJson(r.body).object(); }

}  // namespace

// The data table keeps its columns as QVariant, so both enums must be known as metatypes before
// addColumn and QFETCH name them.
Q_DECLARE_METATYPE(Auth)
Q_DECLARE_METATYPE(Case)

class RemoteApiTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before every data row too, so the warning check is set anew for each one.
  void init() { failOnAnyWarning(); }

  // Multiplies each endpoint by the ways a request can go wrong. A refused row expects an empty
  // wire, which endpoints() checks as strictly as the commands that do go out.
  void endpoints_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Auth>("auth");
    QTest::addColumn<Case>("when");
    QTest::addColumn<int>("status");
    // The one-shot command written ("32 03"), "stop"/"reset" for the poll's
    // flag, "jog" for a pan jog byte in the polls, or nothing at all.
    QTest::addColumn<QString>("wire");

    // One byte over the limit. request() states the true length, so the parser refuses from the
    // head and send() returns its 413 without asking the API, for the GET as well.
    const QByteArray big(remote::kMaxBodyBytes + 1, ' ');
    // An empty badPath or badBody means no such row. A bad path goes with the good body, and a bad
    // body with the good path.
    struct Endpoint {
      const char* name;
      QByteArray method, path, body, badPath, badBody;
      QString wire;
    };
    // Moves are written in tenths, low byte first: pan 10 is 100, sent as 64 00, and pan -1.5 is
    // -15, or FFF1, sent as F1 FF. A preset keeps its number on the wire, while tour 2 is sent as
    // 01. Stop, fault reset and home take no values, yet a body that is not a JSON object is still
    // refused.
    const Endpoint endpoints[] = {
        {"status", "GET", "/api/status", {}, {}, {}, {}},
        {"stop", "POST", "/api/stop", {}, {}, "[1]", "stop"},
        {"fault-reset", "POST", "/api/fault-reset", {}, {}, "nonsense", "reset"},
        {"preset", "POST", "/api/preset/3/recall", {}, "/api/preset/32/recall", {}, "32 03"},
        {"home", "POST", "/api/home", {}, {}, "{", "36"},
        {"move",
         "POST",
         "/api/move",
         R"({"pan":10,"tilt":5,"mode":"absolute"})",
         {},
         R"({"pan":"10","tilt":5})",
         "33 64 00 32 00"},
        {"move delta",
         "POST",
         "/api/move",
         R"({"pan":-1.5,"tilt":0.5,"mode":"delta"})",
         {},
         R"({"pan":1,"tilt":1,"mode":"sideways"})",
         "34 F1 FF 05 00"},
        {"tour", "POST", "/api/tour/2/run", {}, "/api/tour/4/run", {}, "37 01"},
        {"jog", "POST", "/api/jog", R"({"pan":1})", {}, R"({"pan":1.5})", "jog"},
    };
    for (const Endpoint& e : endpoints) {
      // The name is built from both parts. No endpoint has both a bad path and a bad body, so the
      // two "bad value" rows below never clash.
      const auto row = [&e](const char* what) -> QTestData& { return QTest::addRow("%s: %s", e.name, what); };
      const bool command = e.method == "POST";
      // A command is answered with 202, the status with 200; endpoints() relies on 200 meaning a
      // status body.
      row("good") << e.method << e.path << e.body << Auth::Good << Case::Plain << (command ? 202 : 200) << e.wire;
      if (!e.badPath.isEmpty())
        row("bad value") << e.method << e.badPath << e.body << Auth::Good << Case::Plain << 400 << QString();
      if (!e.badBody.isEmpty())
        row("bad value") << e.method << e.path << e.badBody << Auth::Good << Case::Plain << 400 << QString();
      row("no token") << e.method << e.path << e.body << Auth::None << Case::Plain << 401 << QString();
      row("wrong token") << e.method << e.path << e.body << Auth::Wrong << Case::Plain << 401 << QString();
      // The status answers offline too, saying so.
      row("offline") << e.method << e.path << e.body << Auth::Good << Case::Offline << (command ? 409 : 200)
                     << QString();
      row("too large") << e.method << e.path << big << Auth::Good << Case::Plain << 413 << QString();
      row("too fast") << e.method << e.path << e.body << Auth::Good << Case::Flood << 429 << QString();
    }
    // This row and the next carry a good token, so the answer is about the path or the method and
    // not about access.
    QTest::addRow("no such path") << QByteArray("POST") << QByteArray("/api/reboot") << QByteArray() << Auth::Good
                                  << Case::Plain << 404 << QString();
    QTest::addRow("a command is a POST") << QByteArray("GET") << QByteArray("/api/stop") << QByteArray() << Auth::Good
                                         << Case::Plain << 405 << QString();
  }

  // Each row builds its own rig, so neither the request allowance nor the recorded wire traffic
  // carries over from the row before.
  void endpoints() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(Auth, auth);
    QFETCH(Case, when);
    QFETCH(int, status);
    QFETCH(QString, wire);

    RemoteRig r(when != Case::Offline);
    // Virtual time stands still in this loop and all requests come from the default peer, so the
    // request under test is the first one over the limit.
    if (when == Case::Flood) {
      // A wrong token counts too: guessing is no faster than asking.
      for (int i = 0; i < remote::kRequestsPerSecond; ++i)
        r.send(request("GET", "/api/status", {}, i % 2 ? tokenFor(Auth::Wrong) : tokenFor(Auth::Good)));
    }
    const remote::HttpReply reply = r.send(request(method, path, body, tokenFor(auth)));
    QCOMPARE(reply.status, status);
    // Time for a command and several polls to be written. This outlasts the jog's 300 ms, but
    // PollWatch keeps the largest byte seen, so the jog still shows afterwards.
    r.clock.advanceMs(400);

    // Stop, fault reset and jog travel inside the polls, so the log of one-shot commands must stay
    // empty for them.
    const QStringList expected =
        wire.isEmpty() || wire == "stop" || wire == "reset" || wire == "jog" ? QStringList() : QStringList{wire};
    QCOMPARE(r.log.commands, expected);
    // These three compare both ways: the expected mark must be there, and every other row must
    // leave it clear.
    QCOMPARE(BitIsSet(r.polls.flags, kFlagStop), wire == "stop");
    QCOMPARE(BitIsSet(r.polls.flags, kFlagFaultReset), wire == "reset");
    QCOMPARE(r.polls.pan, wire == "jog" ? std::uint8_t(0xFF) : std::uint8_t(0));
    if (status == 401) QVERIFY(reply.body.contains("token"));
    // Only the status endpoint answers 200, online or offline, and its body has the same parts in
    // both cases.
    if (status == 200) {
      const QJsonObject s = bodyOf(reply);
      QCOMPARE(s.value("link").toString(),
               when == Case::Offline ? QStringLiteral("offline") : QStringLiteral("answering"));
      // Pins the number of lamps in the answer; adding or removing one means changing it here.
      QCOMPARE(s.value("lamps").toObject().size(), 13);
      QVERIFY(s.value("position").toObject().contains("pan"));
    }
  }

  // The move's values are bounded as the Move To tab's spinners bound them, and the answer says what was sent.
  void moveKeepsTheSoftLimits() {
    // An out-of-range number is brought to the limit and accepted, unlike a value of the wrong
    // type, which endpoints() expects to be refused.
    RemoteRig r;
    const float tiltMin = r.station->softLimits().TiltMinLimit();
    const remote::HttpReply reply =
        r.send(request("POST", "/api/move", R"({"pan":0,"tilt":-3000})", kToken.toLatin1()));
    QCOMPARE(reply.status, 202);
    // The answer carries hundredths. The limit is a float, and widening it to double brings in
    // stray digits (0.1f becomes 0.100000001...), so it is rounded the same way before comparing.
    QCOMPARE(bodyOf(reply).value("tilt").toDouble(), std::round(double(tiltMin) * 100) / 100);
    r.clock.advanceMs(300);
    // The request names no mode, so this also checks that absolute is the default.
    const Payload sent = MoveAbsoluteCommand(0, tiltMin, false, false);
    QStringList bytes;
    // Two upper-case hex digits a byte, as the command log writes them: 5 becomes 05 and 100
    // becomes 64.
    for (auto b : sent) bytes << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    QCOMPARE(r.log.commands, QStringList{bytes.join(' ')});
  }

  // Every command run is named to the operator with the peer; the token never is.
  void commandsAreNamed() {
    // Logging goes on before the first request, so that its note reaches the file.
    RemoteRig r;
    r.station->setFrameLogging(true);
    r.send(request("POST", "/api/preset/3/recall", {}, kToken.toLatin1()), QStringLiteral("192.0.2.7"));
    QCOMPARE(r.station->remoteNote(), QStringLiteral("remote 192.0.2.7: preset 3"));
    // Sent from the default peer, so a note written for the refused move would differ from the one
    // checked next.
    r.send(request("POST", "/api/move", R"({"pan":1})", kToken.toLatin1()));  // refused: tilt missing
    QCOMPARE(r.station->remoteNote(), QStringLiteral("remote 192.0.2.7: preset 3"));
    r.station->setFrameLogging(false);
    QFile log(r.station->frameLogPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    QVERIFY(text.contains(" -- remote 192.0.2.7: preset 3\n"));
    // Both requests carried the token in their header while logging was on, so its absence means
    // something.
    QVERIFY(!text.contains(kToken.toLatin1()));
  }

  // The remote's jog lasts 300 ms after its last renewal, whatever the client does.
  void jogLetsGoWithoutRenewal() {
    RemoteRig r;
    const QByteArray jog = request("POST", "/api/jog", R"({"pan":1})", kToken.toLatin1());
    QCOMPARE(r.send(jog).status, 202);
    const qint64 start = r.clock.nowMs();
    // Each check comes just before a renewal, when the last one is 200 ms old and still within the
    // 300 ms.
    for (int i = 0; i < 5; ++i) {  // renewed every 200 ms for a second
      r.clock.advanceMs(200);
      QCOMPARE(r.station->link().jog().pan, std::uint8_t(0xFF));
      r.send(jog);
    }
    const qint64 lastRenewal = r.clock.nowMs();
    QVERIFY(r.clock.runUntil([&] { return r.station->link().jog().pan == 0; }, 2000));
    // Measured from the last renewal and exact, as the clock is virtual: the jog ends at about
    // 1300 ms from the start, not 300.
    QCOMPARE(r.clock.nowMs() - lastRenewal, qint64(remote::kJogLeaseMs));
    QVERIFY(r.clock.nowMs() - start >= 1000 + remote::kJogLeaseMs);
    // The watch keeps maxima, so the 0xFF of the earlier polls must be cleared before asking what
    // the later ones carry.
    r.polls.clear();
    r.clock.advanceMs(300);
    QCOMPARE(r.polls.pan, std::uint8_t(0));
    QCOMPARE(r.station->remoteNote(), QStringLiteral("remote 127.0.0.1: jog ended, not renewed"));
  }

  // Half deflection lands on the gamepad's curve; the direction bit means clockwise, up, out and far.
  void jogFollowsTheGamepadCurve() {
    RemoteRig r;
    r.send(request("POST", "/api/jog", R"({"pan":0.5,"tilt":-0.5,"zoom1":0.5,"focus2":-1})", kToken.toLatin1()));
    // 16384 is half of a stick's 32768, matching the 0.5 in the request.
    const int half = stickSpeed(16384);
    QVERIFY(half > 0 && half < 64);  // the square curve: well under half speed
    // A reference to the live jog, read without moving the clock, so the jog cannot run out
    // between the checks.
    const JogBytes& b = r.station->link().jog();
    QCOMPARE(b.pan, jogByte(half, true));
    QCOMPARE(b.tilt, jogByte(half, false));
    // The direction bit means out for the zoom, so a positive value leaves it clear, whereas a
    // positive pan sets it.
    QCOMPARE(b.zoom1, jogByte(half, false));  // in
    QCOMPARE(b.focus2, jogByte(kFullJogSpeed, false));
    // An axis the request does not name stays at rest.
    QCOMPARE(b.zoom2, std::uint8_t(0));
  }

  // A rest lets go at once; the local Stop ends a remote jog, and renewals do not bring it back until it rests.
  void localStopWins() {
    RemoteRig r;
    const QByteArray jog = request("POST", "/api/jog", R"({"pan":1})", kToken.toLatin1());
    const QByteArray rest = request("POST", "/api/jog", "{}", kToken.toLatin1());
    r.send(jog);
    r.clock.advanceMs(100);
    QCOMPARE(r.station->link().jog().pan, std::uint8_t(0xFF));
    // The clock does not move between the rest and the check: letting go waits neither for a poll
    // nor for the 300 ms.
    r.send(rest);
    QCOMPARE(r.station->link().jog().pan, std::uint8_t(0));

    r.send(jog);
    r.station->stopClicked();
    // The renewals go on at 100 ms, as from a client still holding its stick; none may move the
    // head after Stop.
    for (int i = 0; i < 3; ++i) {
      r.send(jog);
      r.clock.advanceMs(100);
      QCOMPARE(r.station->link().jog().pan, std::uint8_t(0));
    }
    // An empty object rests every axis, which lifts the block, and the next jog takes hold at
    // once.
    r.send(rest);
    r.send(jog);
    QCOMPARE(r.station->link().jog().pan, std::uint8_t(0xFF));
  }

  // The push: at most one every 100 ms while the status changes all the time, and the last change always goes out.
  void pushRate() {
    ManualClock clock;
    int state = 0;
    QList<qint64> sent;
    QByteArray last;
    // The first function makes the status text, the second takes what is pushed and notes when.
    remote::StatusPush push(
        clock, [&] { return QByteArray::number(state); },
        [&](const QByteArray& s) {
          sent << clock.nowMs();
          last = s;
        });
    // A hundred changes in one second, ten for each push interval.
    for (int t = 0; t < 1000; t += 10) {
      ++state;
      push.changed();
      clock.advanceMs(10);
    }
    // Lets a push still held back by the interval go out; the last text must then be 100, the
    // final state.
    clock.advanceMs(200);
    QCOMPARE(last, QByteArray::number(state));
    QVERIFY2(sent.size() <= 11, qPrintable(QString::number(sent.size())));
    QVERIFY(sent.size() >= 10);
    for (qsizetype i = 1; i < sent.size(); ++i) QVERIFY(sent[i] - sent[i - 1] >= remote::kPushIntervalMs);
    // Nothing changed: nothing sent.
    const auto before = sent.size();
    // changed() is called although the text is the same, so the push has to compare it with what
    // it last sent.
    push.changed();
    clock.advanceMs(200);
    QCOMPARE(sent.size(), before);
  }

  // All requests of peer a fall at one instant, so its allowance returns after exactly one second:
  // refused at 999 ms, admitted at 1000. Peer b is counted apart.
  void rateIsPerPeerAndRecovers() {
    ManualClock clock;
    remote::RateLimit limit(clock);
    for (int i = 0; i < remote::kRequestsPerSecond; ++i) QVERIFY(limit.admit(QStringLiteral("a")));
    QVERIFY(!limit.admit(QStringLiteral("a")));
    QVERIFY(limit.admit(QStringLiteral("b")));
    clock.advanceMs(999);
    QVERIFY(!limit.admit(QStringLiteral("a")));
    clock.advanceMs(1);
    QVERIFY(limit.admit(QStringLiteral("a")));
  }

  void parser_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status");  // 0: a request, else the refusal
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("get") << QByteArray("GET /api/status?x=1 HTTP/1.1\r\nHost: a\r\n\r\n") << 0 << QByteArray();
    // The two trailing spaces count towards the length and must be kept; the parser takes the body
    // as bytes and does not judge its JSON.
    QTest::newRow("post with a body") << QByteArray("POST /api/move HTTP/1.1\r\nContent-Length: 4\r\n\r\n{}  ") << 0
                                      << QByteArray("{}  ");
    // No body byte follows, so the refusal must come from the head alone. The length is written
    // out here and does not follow remote::kMaxBodyBytes if that is raised.
    QTest::newRow("refused before the body comes")
        << QByteArray("POST /api/move HTTP/1.1\r\nContent-Length: 4097\r\n\r\n") << 413 << QByteArray();
    // Too big for 32 bits; it must count as too large, neither wrapping to a small length nor
    // passing for a malformed one.
    QTest::newRow("a length of many digits")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n") << 413 << QByteArray();
    QTest::newRow("a length that is no number")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 400 << QByteArray();
    // With two lengths the end of the body is ambiguous, so the request is refused rather than one
    // of them chosen.
    QTest::newRow("two lengths") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab")
                                 << 400 << QByteArray();
    QTest::newRow("chunked") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n") << 501
                             << QByteArray();
    // The filler alone is as long as the whole head may be, so the request line and header name
    // push it over.
    QTest::newRow("head too large") << "GET / HTTP/1.1\r\nX: " + QByteArray(remote::kMaxHeadBytes, 'a') + "\r\n\r\n"
                                    << 431 << QByteArray();
    QTest::newRow("no path") << QByteArray("GET api HTTP/1.1\r\n\r\n") << 400 << QByteArray();
    QTest::newRow("another version") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 505 << QByteArray();
    QTest::newRow("a header without a colon") << QByteArray("GET / HTTP/1.1\r\nHost\r\n\r\n") << 400 << QByteArray();
    QTest::newRow("a control byte in the path") << QByteArray("GET /a\x01 HTTP/1.1\r\n\r\n") << 400 << QByteArray();
  }

  // Whole, and split at every offset: the same outcome.
  void parser() {
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // Cuts 0 and raw.size() feed everything in one piece and an empty one beside it. Only the
    // oversized head is longer than 200 bytes, and it is cut every 997 bytes to keep the run
    // short.
    for (qsizetype cut = 0; cut <= raw.size(); cut += (raw.size() > 200 ? 997 : 1)) {
      HttpRequestParser p;
      p.feed(raw.first(cut));
      // When the first piece was already refused, this one must not change the outcome or its
      // status.
      p.feed(raw.sliced(cut));
      QCOMPARE(p.state(), status ? HttpRequestParser::State::Failed : HttpRequestParser::State::Done);
      QCOMPARE(p.errorStatus(), status);
      if (!status) QCOMPARE(p.request().body, body);
    }
  }

  // Covers a difference in the last character, a token that is only the beginning of the other,
  // and an empty one.
  void tokensAreCompared() {
    QVERIFY(remote::tokensEqual("abc", "abc"));
    QVERIFY(!remote::tokensEqual("abc", "abd"));
    QVERIFY(!remote::tokensEqual("abc", "abcd"));
    QVERIFY(!remote::tokensEqual("", "a"));
    const QString a = remote::makeToken(), b = remote::makeToken();
    QCOMPARE(a.size(), 43);
    QVERIFY(a != b);
  }
};

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(RemoteApiTest)
#include "tst_remote_api.moc"
