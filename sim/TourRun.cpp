/*
 * Runs a tour as a small state machine advanced by stepTour, which alternates between travelling
 * to an entry's preset and dwelling there. tours.running holds the tour's number, or -1 when idle,
 * and tours.progress holds the step, the phase and the video selection to put back. beginMove
 * opens each entry and arrive starts its dwell once the axes have stopped executing. Whatever ends
 * a tour goes through endTour, so blanked video is restored there.
 */
#include "TourRun.h"

#include "Motion.h"

namespace vt::sim {

namespace {

constexpr std::uint8_t kVideoBits = 0x03;  // video select: bit 0 camera 1, bit 1 camera 2, none = blanked

// An entry packs four values into two bytes. With a = 0x85 and b = 0x8A it means camera 2, preset
// 5, video blanked on the way and a dwell of 10 seconds.
int cameraOf(const TourEntry& e) { return e.a >> 6; }
int presetOf(const TourEntry& e) { return e.a & 0x3F; }
bool blanks(const TourEntry& e) { return (e.b & 0x80) != 0; }
qint64 dwellUs(const TourEntry& e) { return qint64(e.b & 0x7F) * 1'000'000; }

void setVideo(SimState& s, std::uint8_t select) {
  std::uint8_t& vp = s.cameras.videoPower;
  vp = static_cast<std::uint8_t>((vp & ~kVideoBits) | (select & kVideoBits));
}

void unblank(SimState& s) {
  TourProgress& p = s.tours.progress;
  if (!p.blanked) return;
  setVideo(s, p.videoBefore);
  p.blanked = false;
}

// Sets off to the entry's preset. An entry naming no stored preset dwells where the platform stands.
void beginMove(SimState& s) {
  TourProgress& p = s.tours.progress;
  const TourEntry& e = s.tours.entries[std::size_t(s.tours.running)][p.step];
  p.dwelling = false;
  if (blanks(e)) {
    p.videoBefore = s.cameras.videoPower & kVideoBits;
    p.blanked = true;
    setVideo(s, 0);
  }
  if (presetOf(e) < kPresetCount) {
    travelToPreset(s, s.presets[std::size_t(presetOf(e))]);
    p.destinationUnreported = true;
  } else {
    // With no travel under way, a later stepTour that finds nothing executing still calls arrive,
    // so the entry's camera and dwell apply.
    stopTravel(s);
  }
}

void arrive(SimState& s, qint64 atUs) {
  TourProgress& p = s.tours.progress;
  const TourEntry& e = s.tours.entries[std::size_t(s.tours.running)][p.step];
  // Must come before the camera choice, or the restored selection would overwrite it. Camera
  // values 0 and 3 keep the selection as it was.
  unblank(s);
  if (cameraOf(e) == 1) setVideo(s, 0x01);
  if (cameraOf(e) == 2) setVideo(s, 0x02);
  p.dwelling = true;
  p.dwellEndUs = atUs + dwellUs(e);
}

bool limitOrFault(const SimState& s) {
  for (Axis a : {Pan, Tilt})
    if (s.platform.faultBits[a] != 0 || limitBits(s, a) != 0) return true;
  return false;
}

}  // namespace

bool startTour(SimState& s, int tour) {
  if (tour < 0 || tour >= kTourCount || s.tours.entries[std::size_t(tour)].empty()) return false;
  // A tour already running, even this same one, is closed first, because resetting progress would
  // lose the video selection it has to restore.
  endTour(s);
  s.tours.running = tour;
  s.tours.progress = TourProgress{};
  beginMove(s);
  return true;
}

void endTour(SimState& s) {
  if (s.tours.running < 0) return;
  unblank(s);
  s.tours.running = -1;
  stopTravel(s);
}

void stepTour(SimState& s, qint64 atUs) {
  if (s.tours.running < 0) return;
  const auto& entries = s.tours.entries[std::size_t(s.tours.running)];
  TourProgress& p = s.tours.progress;
  // Entries deleted under a running tour: it goes on from the first.
  if (entries.empty() || limitOrFault(s)) {
    endTour(s);
    return;
  }
  if (p.step >= entries.size()) {
    p.step = 0;
    beginMove(s);
    return;
  }
  if (!p.dwelling) {
    if (!executing(s)) arrive(s, atUs);
    return;
  }
  if (atUs < p.dwellEndUs) return;
  // Wraps to the first entry; a tour with one entry gives (0 + 1) % 1 = 0 and travels to the same
  // preset again.
  p.step = (p.step + 1) % entries.size();
  beginMove(s);
}

}  // namespace vt::sim
