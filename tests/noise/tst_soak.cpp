// The soak: a day of polling (864,000 polls; VANTELOR_SOAK_POLLS sets another
// length) on a line with bit errors at 1e-4, in virtual time, with the
// operator's operations of the fuzz action table replayed throughout. What it
// must show: memory flat, no wait left hanging, every reply timeout recovered
// from, no frame dispatched whose LRC fails.

#include "BusScan.h"
#include "FrameAnalyzer.h"
#include "FrameWatch.h"
#include "NoisyStation.h"
#include "OperatorActions.h"
#include "TestSupport.h"
#include "UnitIdentity.h"

#include <QLoggingCategory>
#include <QTest>

#include <malloc.h>

#include <map>
#include <random>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VT_ASAN)
// The sanitizer runtime's own count; declared here because GCC's packages do
// not ship the sanitizer headers.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace vt;
using vt::fuzz::NoisyStation;
using vt::test::onReceived;

namespace {

// Bytes the program has allocated and not freed.
std::size_t allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(VT_ASAN)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

std::uint64_t soakPolls() {
  bool ok = false;
  const qint64 n = qEnvironmentVariable("VANTELOR_SOAK_POLLS").toLongLong(&ok);
  return ok && n > 0 ? std::uint64_t(n) : 864'000;
}

}  // namespace

class SoakTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("vantelor.sim.debug=false")); }
  void init() { vt::test::failOnAnyWarning(); }

  void dayOfPolling() {
    constexpr qint64 kActionEveryMs = 30'000;
    constexpr qint64 kLongestWaitMs = 120'000;    // a start-up on the noisy line takes some seconds
    constexpr qint64 kLongestSilenceMs = 10'000;  // from a reply timeout to the next good reply
    const std::uint64_t polls = soakPolls();

    NoisyStation r;
    QVERIFY(r.connect());
    r.setNoise(1e-4);

    std::vector<fuzz::OperatorAction> actions;
    for (const auto& a : fuzz::operatorActions())
      if (!a.endsSession) actions.push_back(a);
    QVERIFY(!actions.empty());
    std::mt19937_64 rng(20240);
    std::map<QString, int> replayed;

    qint64 silentSinceUs = -1;  // first reply timeout not yet followed by a good reply
    std::uint64_t timeouts = 0;
    std::uint64_t dispatched = r.watch->dispatched();
    QObject::connect(&r.link(), &LinkEngine::replyTimedOut, [&] {
      ++timeouts;
      if (silentSinceUs < 0) silentSinceUs = r.clock.nowUs();
    });
    onReceived(r.link(), [&] {
      if (r.watch->dispatched() == dispatched) return;
      dispatched = r.watch->dispatched();
      silentSinceUs = -1;
    });

    // A start-up that heard the unit only at another address offers it; the
    // operator takes it once the box is up (the start-up has ended).
    int offered = -1;
    QObject::connect(r.station.get(), &Station::addressOffered,
                     [&](const QString&, const QString&, int address) { offered = address; });

    const std::uint64_t start = r.polls;
    std::size_t memoryAtTenth = 0;
    std::uint64_t pollsAtTenth = 0;
    qint64 busySinceUs = -1;  // some sequence has been running since
    qint64 nextActionMs = r.clock.nowMs() + kActionEveryMs;
    QString lastAction;
    int readdressed = 0;
    while (r.polls - start < polls) {
      r.clock.advanceMs(1000);
      const qint64 now = r.clock.nowMs();
      // An address choice or an ID change can leave the station talking to an
      // address where no unit listens, or to the broadcast address, which the
      // unit hears but answers from its own; that silence is the operator's
      // choice, not a fault of the link. The operator then picks the unit
      // again, as the status panel's selector lets them.
      // A bus scan asks every address, most of them silent, by the operator's
      // choice too; the silence ends with the scan.
      if (r.station->session().busScan().running()) {
        silentSinceUs = -1;
        continue;
      }
      // A COM item picked is a port choice of its own, of a port this machine
      // may not have: the operator picks the simulated unit again.
      if (!r.station->session().ports().simulated()) {
        r.station->session().ports().chooseSimulated(true);
        silentSinceUs = -1;
      }
      if (offered >= 0) {
        r.station->useOfferedAddress(std::exchange(offered, -1));
        silentSinceUs = -1;
      }
      const int talkingTo = r.station->unitIdentity().currentId();
      if (talkingTo != r.unit().address()) {
        r.station->unitIdentity().selectUnit(r.unit().address());
        silentSinceUs = -1;
        ++readdressed;
      }
      QVERIFY2(!r.watch->fault(), r.watch->fault());
      QVERIFY2(silentSinceUs < 0 || now - silentSinceUs / 1000 < kLongestSilenceMs,
               qPrintable(QStringLiteral("no good reply for %1 ms after a reply timeout, at %2 s, after %3")
                              .arg(now - silentSinceUs / 1000)
                              .arg(now / 1000)
                              .arg(lastAction)));
      const bool busy = r.station->tasks().running() > 0 || r.link().queuedOwners() > 0;
      if (!busy) busySinceUs = -1;
      if (busy && busySinceUs < 0) busySinceUs = r.clock.nowUs();
      QVERIFY2(busySinceUs < 0 || now - busySinceUs / 1000 < kLongestWaitMs,
               qPrintable(QStringLiteral("a wait has been pending for %1 ms, at %2 s, after %3")
                              .arg(now - busySinceUs / 1000)
                              .arg(now / 1000)
                              .arg(lastAction)));
      if (now >= nextActionMs) {
        const fuzz::OperatorAction& a = actions[rng() % actions.size()];
        std::vector<std::uint8_t> args(32);
        for (auto& b : args) b = static_cast<std::uint8_t>(rng());
        fuzz::FuzzInput in(args);
        a.run(*r.station, in);
        lastAction = QString::fromLatin1(a.name);
        ++replayed[QString::fromLatin1(a.name)];
        nextActionMs = now + kActionEveryMs;
      }
      // Measured from the first tenth, and once the analyzer's ring of frames is full: that much it keeps.
      if (!pollsAtTenth && r.polls - start >= polls / 10 &&
          r.station->analyzer().history().size() == FrameHistory::kCapacity) {
        pollsAtTenth = r.polls;
        memoryAtTenth = allocatedBytes();
      }
    }

    // Memory flat: less than half a byte a poll since the first tenth, beside 64 KiB of caches warming up and
    // what an operation keeps from its first run, which in a short run may come after the first tenth (up to
    // 256 bytes an operation: the more operations, the later the last of them first runs).
    const std::size_t memoryAtEnd = allocatedBytes();
    const double grown = double(memoryAtEnd) - double(memoryAtTenth);
    const double allowed = 65536.0 + 256.0 * double(actions.size()) + 0.5 * double(r.polls - pollsAtTenth);
    qInfo("%llu polls, %llu reply timeouts, %llu frames dispatched; heap %zu -> %zu bytes (allowed growth %.0f)",
          static_cast<unsigned long long>(r.polls - start), static_cast<unsigned long long>(timeouts),
          static_cast<unsigned long long>(r.watch->dispatched()), memoryAtTenth, memoryAtEnd, allowed);
    for (const auto& [name, n] : replayed) qInfo("  %s replayed %d times", qPrintable(name), n);
    qInfo("  the unit picked again %d times after an address change", readdressed);
    QVERIFY2(grown < allowed, qPrintable(QStringLiteral("heap grew by %1 bytes").arg(grown)));
    QVERIFY(timeouts > 0);  // the line was noisy enough to lose replies

    // The line clean again: every wait ends, the next poll is answered.
    r.setNoise(0);
    QVERIFY(r.clock.runUntil([&] { return r.station->tasks().running() == 0 && r.link().queuedOwners() == 0; },
                             kLongestWaitMs));
    r.clock.advanceMs(500);
    QVERIFY(!r.link().NoReply());
    QCOMPARE(silentSinceUs, qint64(-1));
  }
};

QTEST_GUILESS_MAIN(SoakTest)
#include "tst_soak.moc"
