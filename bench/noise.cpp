// The station on a noisy line, in virtual time: at each bit-error rate, the
// share of polls answered, the corrupt frames the XOR LRC let through (a frame
// dispatched that differs from what the unit sent), the corrupt commands the
// unit took for another command, and the polls until the first good reply
// after a 50 ms burst.

#include "noise.h"

#include "NoisyStation.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>

using namespace vt;

namespace {

struct Figures {
  std::uint64_t polls = 0;
  std::uint64_t answered = 0;
  std::uint64_t letThrough = 0;
  int otherCommands = 0;
  double meanPollsAfterBurst = 0;
  std::uint64_t maxPollsAfterBurst = 0;
};

Figures measure(double ber, int polls, int bursts) {
  fuzz::NoisyStation r;
  Figures f;
  if (!r.connect()) return f;
  std::vector<std::uint8_t> lastSent;
  r.unit().replySent = [&](const std::vector<std::uint8_t>& payload, bool) { lastSent = payload; };
  r.clock.advanceMs(1000);  // the last answers of the start-up arrive
  std::uint64_t dispatched = r.watch->dispatched();
  QObject::connect(&r.link(), &LinkEngine::frameEvent, [&](const FrameEvent& e) {
    if (e.tx || r.watch->dispatched() == dispatched) return;
    dispatched = r.watch->dispatched();
    ++f.answered;
    if (r.watch->lastPayload() != lastSent) ++f.letThrough;
  });
  const int heardPollsBefore = r.unit().framesHeard(0x31);
  int heardAllBefore = 0;
  for (int op = 0; op < 256; ++op) heardAllBefore += r.unit().framesHeard(std::uint8_t(op));

  r.setNoise(ber);
  const std::uint64_t polls0 = r.polls;
  r.clock.runUntil([&] { return r.polls - polls0 >= std::uint64_t(polls); }, qint64(polls) * 200);
  f.polls = r.polls - polls0;
  const std::uint64_t answeredPolls = f.answered;
  int heardAll = 0;
  for (int op = 0; op < 256; ++op) heardAll += r.unit().framesHeard(std::uint8_t(op));
  f.otherCommands = (heardAll - heardAllBefore) - (r.unit().framesHeard(0x31) - heardPollsBefore);

  std::uint64_t total = 0;
  for (int b = 0; b < bursts; ++b) {
    const qint64 from = r.clock.nowUs() + 100'000 + (b * 7'919) % 100'000;
    r.unit().line().burst(from, from + 50'000);
    r.clock.advanceUs(from + 50'000 - r.clock.nowUs());
    const std::uint64_t pollsAtEnd = r.polls, answeredAtEnd = f.answered;
    r.clock.runUntil([&] { return f.answered > answeredAtEnd; }, 60'000);
    const std::uint64_t n = r.polls - pollsAtEnd;
    total += n;
    f.maxPollsAfterBurst = std::max(f.maxPollsAfterBurst, n);
  }
  f.meanPollsAfterBurst = bursts ? double(total) / bursts : 0;
  f.answered = answeredPolls;
  return f;
}

}  // namespace

void printNoiseFigures(int polls) {
  QLoggingCategory::setFilterRules(QStringLiteral("vantelor.sim.debug=false"));
  constexpr int kBursts = 200;
  std::printf("noisy line (virtual time, 9600 baud, %d polls a rate, then %d bursts of 50 ms):\n", polls, kBursts);
  for (double ber : {1e-5, 1e-4, 1e-3}) {
    const Figures f = measure(ber, polls, kBursts);
    std::printf(
        "  BER %.0e: %.4f%% of polls answered; %llu corrupt frames let through by the LRC (%.2e a reply); %d corrupt "
        "commands taken for another by the unit; polls until the first good reply after a burst: mean %.2f, max "
        "%llu\n",
        ber, f.polls ? 100.0 * double(f.answered) / double(f.polls) : 0.0,
        static_cast<unsigned long long>(f.letThrough), f.answered ? double(f.letThrough) / double(f.answered) : 0.0,
        f.otherCommands, f.meanPollsAfterBurst, static_cast<unsigned long long>(f.maxPollsAfterBurst));
  }
}
