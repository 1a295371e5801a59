/*
 * Turns pad, strip, key, gamepad and remote input into wanted jog bytes, asks JogOwner on behalf
 * of one source, and copies the bytes it settles on to the link through carry(). The pad and the
 * strips share the Mouse source, so each setter edits a copy of its wanted bytes and asks with the
 * whole set. The fresh flag lets a source that lost the bytes take them back while still
 * deflected. The strips and the remote client heed neither enabled_ nor active_.
 */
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
  const JogBytes& j = link_.jog();
  return j.pan || j.tilt || j.zoom1 || j.focus1 || j.zoom2 || j.focus2;
}

// The argument is the owner's answer, but a link whose bytes differ is brought into line even when
// the owner reports no change.
void JogModel::carry(bool changed) {
  // The link clears its bytes when it goes down; they follow the owner again from here.
  if (!changed && link_.jog() == owner_.bytes()) return;
  link_.setJog(owner_.bytes());
  emit bytesChanged();
}

void JogModel::askMouse(const JogBytes& wanted, bool fresh) { carry(owner_.ask(JogSource::Mouse, wanted, fresh)); }

void JogModel::setPad(PadBytes b, bool fresh) {
  JogBytes m = owner_.wanted(JogSource::Mouse);
  // A press goes on even with equal bytes: after stopJog the old ones are still noted, and without
  // fresh they would have to return to rest first.
  if (m.pan == b.pan && m.tilt == b.tilt && !fresh) return;
  m.pan = b.pan;
  m.tilt = b.tilt;
  askMouse(m, fresh);
}

void JogModel::setLens(int strip, std::uint8_t b, bool fresh) {
  JogBytes m = owner_.wanted(JogSource::Mouse);
  std::uint8_t& byte = lensByteOf(m, strip);
  if (byte == b && !fresh) return;
  byte = b;
  askMouse(m, fresh);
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
  if (!rightButton) return padDrive(x, y, leftAlone, true);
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
  return padDrive(x, y, leftAlone, false);
}

Pointer JogModel::padDrive(double x, double y, bool leftAlone, bool fresh) {
  // A second button or a pointer outside the picture stops pan and tilt; back inside, the same
  // drag starts from rest and moves again without a new press.
  if (!leftAlone || !padPositionValid(x, y)) {
    setPad({});
    return Pointer::Arrow;
  }
  const PadBytes b = padBytes(x, y);
  // An axis switched off gets 0, direction bit included: with tilt only, pan 0x81 and tilt 0x41
  // become 0 and 0x41.
  setPad({panAxis_ ? b.pan : std::uint8_t(0), tiltAxis_ ? b.tilt : std::uint8_t(0)}, fresh);
  return Pointer::Crosshair;
}

void JogModel::padRelease() { setPad({}); }

Pointer JogModel::lensDrive(int strip, double x, double y, bool leftAlone, bool fresh) {
  if (!leftAlone || !lensPositionValid(x, y)) {
    setLens(strip, 0);
    return Pointer::Unchanged;
  }
  setLens(strip, lensByte(kindOf(strip), y), fresh);
  return Pointer::Crosshair;
}

void JogModel::lensRelease(int strip) { setLens(strip, 0); }

// --- the keys ---------------------------------------------------------------------

void JogModel::askKeys() { carry(owner_.ask(JogSource::Keys, keys_.bytes(panAxis_, tiltAxis_), true)); }

bool JogModel::keyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  if (!keyJogRow(key, modifiers)) return false;
  // The key is taken but not noted, so one held since before the Jog tab was selected moves
  // nothing.
  if (!enabled_) return true;
  const bool wasHolding = keys_.holding();
  const JogBytes before = keys_.bytes(panAxis_, tiltAxis_);
  keys_.press(key, modifiers, autoRepeat);
  // Only a new key (or a new speed) changes anything: repeats leave the motion as it is.
  if (keys_.bytes(panAxis_, tiltAxis_) == before && wasHolding == keys_.holding()) return true;
  askKeys();
  return true;
}

bool JogModel::keyRelease(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  if (!keys_.release(key, modifiers, autoRepeat)) return false;
  // Not fresh: with Left and Up held while the gamepad drives, letting go of Up does not take the
  // motion back for Left.
  carry(owner_.ask(JogSource::Keys, keys_.bytes(panAxis_, tiltAxis_), false));
  return true;
}

void JogModel::keyModifiers(Qt::KeyboardModifiers modifiers) {
  keys_.modifiersChanged(modifiers);
  if (keys_.holding()) carry(owner_.ask(JogSource::Keys, keys_.bytes(panAxis_, tiltAxis_), false));
}

void JogModel::setKeyJogSpeed(int percent) {
  if (keys_.speedPercent() == percent) return;
  keys_.setSpeedPercent(percent);
  if (keys_.holding()) carry(owner_.ask(JogSource::Keys, keys_.bytes(panAxis_, tiltAxis_), false));
  emit changed();
  emit keyJogSpeedChanged();
}

void JogModel::forgetKeys() {
  keys_.clear();
  carry(owner_.ask(JogSource::Keys, {}, false));
}

// --- the gamepad ------------------------------------------------------------------

void JogModel::gamepadJog(const JogBytes& sticks) {
  // The pad's axis combination applies to the left stick as to the arrows.
  JogBytes wanted = sticks;
  if (!panAxis_) wanted.pan = 0;
  if (!tiltAxis_) wanted.tilt = 0;
  // A refused deflection is still noted, so a stick held while the tab or the input returns does
  // not count as coming from rest.
  if (enabled_ && active_)
    carry(owner_.ask(JogSource::Gamepad, wanted, false));
  else
    carry(owner_.refuse(JogSource::Gamepad, wanted));
}

// Not fresh, so a client that lost the bytes must send rest once before it can drive again.
void JogModel::remoteJog(const JogBytes& wanted) { carry(owner_.ask(JogSource::Remote, wanted, false)); }

void JogModel::setInputActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (active) return;
  forgetKeys();
  carry(owner_.stop(JogSource::Gamepad));
}

void JogModel::stopJog() {
  keys_.clear();
  owner_.ask(JogSource::Keys, {}, false);
  // The ask above may already have zeroed the owner's bytes, so stopAll can report no change;
  // carry still sends the zeros because the link differs.
  carry(owner_.stopAll());
}

void JogModel::tabChanged(int previous, int current) {
  if (previous == TabJog) {
    enabled_ = false;
    // Clears pan and tilt only; a strip being dragged keeps its lens byte.
    setPad({});
    forgetKeys();
    carry(owner_.stop(JogSource::Gamepad));
  }
  if (current == TabJog) {
    enabled_ = true;
    setPad({});
    panAxis_ = tiltAxis_ = true;
    setCaption(QStringLiteral("Jog Pan And Tilt"));
  }
  emit changed();
}

void JogModel::setLowSpeed(bool on) {
  if (link_.lowSpeedJog() == on) return;
  link_.setLowSpeedJog(on);
  emit changed();
}

}  // namespace vt
