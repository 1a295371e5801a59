#include "JogModel.h"

namespace vt {

namespace {

std::uint8_t& lensByteOf(JogBytes& j, int strip) {
  switch (strip) {
    case Zoom1Strip:
      return j.zoom1;
    case Focus1Strip:
      return j.focus1;
    case Zoom2Strip:
      return j.zoom2;
    default:
      return j.focus2;
  }
}

LensKind kindOf(int strip) { return strip == Zoom1Strip || strip == Zoom2Strip ? LensKind::Zoom : LensKind::Focus; }

}  // namespace

JogModel::JogModel(LinkEngine& link, QObject* parent) : QObject(parent), link_(link) {
  // A port that fails takes the motion with it: nothing runs on when it comes back.
  connect(&link_, &LinkEngine::portLost, this, &JogModel::stopJog);
}

bool JogModel::moving() const {
  const JogBytes& j = link_.jog;
  return j.pan || j.tilt || j.zoom1 || j.focus1 || j.zoom2 || j.focus2;
}

void JogModel::setPad(PadBytes b) {
  if (link_.jog.pan == b.pan && link_.jog.tilt == b.tilt) return;
  link_.jog.pan = b.pan;
  link_.jog.tilt = b.tilt;
  emit bytesChanged();
}

void JogModel::setLens(int strip, std::uint8_t b) {
  std::uint8_t& byte = lensByteOf(link_.jog, strip);
  if (byte == b) return;
  byte = b;
  emit bytesChanged();
}

void JogModel::setCaption(const QString& c) {
  caption_ = c;
  emit changed();
}

Pointer JogModel::padPress(double x, double y, bool rightButton, bool leftAlone) {
  if (!enabled_) {
    setPad({});
    return Pointer::Unchanged;
  }
  if (!rightButton) return padDrive(x, y, leftAlone);
  // The right button steps the axis combination: both, pan only, tilt only, both.
  if (panAxis_ && tiltAxis_) {
    tiltAxis_ = false;
    setCaption(QStringLiteral("Jog Pan Only"));
  } else if (panAxis_) {
    panAxis_ = false;
    tiltAxis_ = true;
    setCaption(QStringLiteral("Jog Tilt Only"));
  } else {
    panAxis_ = tiltAxis_ = true;
    setCaption(QStringLiteral("Jog Pan And Tilt"));
  }
  return Pointer::Unchanged;
}

Pointer JogModel::padMove(double x, double y, bool leftAlone) {
  if (!enabled_) {
    setPad({});
    return Pointer::Unchanged;
  }
  return padDrive(x, y, leftAlone);
}

Pointer JogModel::padDrive(double x, double y, bool leftAlone) {
  if (!leftAlone || !padPositionValid(x, y)) {
    setPad({});
    return Pointer::Arrow;
  }
  const PadBytes b = padBytes(x, y);
  setPad({panAxis_ ? b.pan : std::uint8_t(0), tiltAxis_ ? b.tilt : std::uint8_t(0)});
  return Pointer::Crosshair;
}

void JogModel::padRelease() { setPad({}); }

Pointer JogModel::lensMove(int strip, double x, double y, bool leftAlone) {
  if (!leftAlone || !lensPositionValid(x, y)) {
    setLens(strip, 0);
    return Pointer::Unchanged;
  }
  setLens(strip, lensByte(kindOf(strip), y));
  return Pointer::Crosshair;
}

void JogModel::lensRelease(int strip) { setLens(strip, 0); }

void JogModel::stopJog() {
  if (!moving()) return;
  link_.jog = JogBytes{};
  emit bytesChanged();
}

void JogModel::tabChanged(int previous, int current) {
  if (previous == kJogTab) {
    enabled_ = false;
    setPad({});
  }
  if (current == kJogTab) {
    enabled_ = true;
    setPad({});
    panAxis_ = tiltAxis_ = true;
    setCaption(QStringLiteral("Jog Pan And Tilt"));
  }
  emit changed();
}

void JogModel::setLowSpeed(bool on) {
  if (link_.lowSpeedJog == on) return;
  link_.lowSpeedJog = on;
  emit changed();
}

}  // namespace vt
