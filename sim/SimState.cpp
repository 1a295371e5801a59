/*
 * Builds the default state of a unit by filling a fresh SimState part by part. Each helper writes
 * one part and reads no other, so their order is free. Whatever they leave alone keeps its zero or
 * empty initial value, such as the fault bits and the second and third tours.
 */
#include "SimState.h"

namespace vt::sim {

namespace {

Preset preset(int pan, int tilt, LensPositions lens) { return Preset{{pan, tilt}, lens}; }

void factoryPlatform(Platform& p) {
  p.position = {123, -45};  // parked at 12.3 / -4.5 degrees
  p.destination = p.position;
  p.offset = {0, 0};
  p.softLimits = {1700, -1700, 900, -300};  // pan -170..170, tilt -30..90
  p.lens = {128, 96, 64, 32};
}

// Five of the 32 slots are filled; the others stay at angle 0/0 with all lens positions 0, since a
// Preset has no mark for being unused.
void factoryPresets(std::array<Preset, kPresetCount>& presets) {
  presets[0] = preset(0, 0, {128, 128, 128, 128});
  presets[1] = preset(450, 100, {64, 200, 0, 0});
  presets[2] = preset(-900, -155, {255, 17, 30, 3});
  presets[3] = preset(1205, 450, {0, 0, 80, 90});
  presets[kHomePreset] = preset(150, -50, {100, 100, 100, 100});
}

void factoryTours(Tours& t) {
  t.entries[0] = {
      {0x01, 5},     // preset 1, 5 s, default camera
      {0x42, 0x8A},  // preset 2, 10 s, camera 1, blanked
      {0x83, 3},     // preset 3, 3 s, camera 2
  };
}

void factoryCameras(Cameras& c) {
  c.portSettings = {0x01, 0x01};  // 9600 baud, RS-232
  c.timeouts = {10, 10};          // 90 ms
  c.videoPower = 0x0D;            // camera 1 video, both cameras powered
  c.powerUpVideoPower = c.videoPower;
  c.aux = 0;
  // 0x48 sets bits 6 and 3, so lensSetup() finds both drives enabled and neither reversed nor
  // inverted.
  c.lensConfig = {0x48, 10, 8, 0x48, 10, 8};  // zoom and focus drives enabled
}

void factorySetup(Setup& s) {
  s.motionProfile = {20, 50, 10, 15, 18, 40, 8, 12};
  s.commTimeout = 30;
  s.heaterMode = 1;
  s.stepRates = {StepRates{200, 12000}, StepRates{200, 9000}};
  s.encoderFlags = 0x03;
  s.encoderValues = {2000, 2000, 3600, 1500, 1500};
  s.centreReading = {2048, -512};
  s.indexReading = {312, -45};
  s.firmware = Firmware{2, 15, 14, 3, 23};  // 2.15 of 14 March 2023
}

}  // namespace

SimState factoryState(std::uint8_t address) {
  SimState s;
  s.address = address;
  factoryPlatform(s.platform);
  factoryPresets(s.presets);
  factoryTours(s.tours);
  factoryCameras(s.cameras);
  factorySetup(s.setup);
  return s;
}

}  // namespace vt::sim
