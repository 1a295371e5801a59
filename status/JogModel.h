#pragma once
// Manual motion: the jog pad drives pan and tilt, four strips drive zoom and
// focus of the two cameras. Dragging sends nothing itself; it sets the six
// jog bytes that every poll carries, and a release sets them back to 0. The
// pad is live only while the Jog tab is selected.
//
// Beyond the release, every way a drag can end without one stops the motion
// too (stopJog): the window or the application losing the input, the mouse
// grab lost, the port failing or closing, Exit.
//
// The keys and the gamepad jog too, on the Jog tab while the main window has
// the input. The mouse, the keys and the gamepad each ask for bytes; the poll
// carries those of the last that started to move (JogOwner).

#include "JogBytes.h"
#include "JogOwner.h"
#include "KeyJog.h"
#include "LinkEngine.h"
#include "Tab.h"

#include <QObject>
#include <QString>

namespace vt {

// The pointer shape a pad or strip event asks for.
enum class Pointer { Unchanged, Arrow, Crosshair };

enum LensStrip { Zoom1Strip, Focus1Strip, Zoom2Strip, Focus2Strip };

class JogModel : public QObject {
  Q_OBJECT
 public:
  explicit JogModel(LinkEngine& link, QObject* parent = nullptr);

  bool JogEnabled() const { return enabled_; }
  bool JogPanAxis() const { return panAxis_; }
  bool JogTiltAxis() const { return tiltAxis_; }
  QString axisCaption() const { return caption_; }  // Label3

  // The pad. leftAlone: the left button and no other is down.
  Pointer padPress(double x, double y, bool rightButton, bool leftAlone);
  Pointer padMove(double x, double y, bool leftAlone);
  void padRelease();

  // A lens strip, which writes only its own byte and works on any tab.
  Pointer lensPress(int strip, double x, double y, bool leftAlone) { return lensDrive(strip, x, y, leftAlone, true); }
  Pointer lensMove(int strip, double x, double y, bool leftAlone) { return lensDrive(strip, x, y, leftAlone, false); }
  void lensRelease(int strip);

  // The keys, as the main window hears them while the Jog tab shows. Each
  // returns whether the key is a jog key, taken whether the Jog tab shows or not.
  bool keyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
  bool keyRelease(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
  void keyModifiers(Qt::KeyboardModifiers modifiers);       // Shift pressed or let go
  int keyJogSpeed() const { return keys_.speedPercent(); }  // "Key Jog Speed", per cent
  void setKeyJogSpeed(int percent);

  // The gamepad's sticks, as bytes. They move the platform only on the Jog
  // tab while the main window has the input; a stick held meanwhile must come
  // back to the centre first.
  void gamepadJog(const JogBytes& sticks);

  // A remote client's jog: it moves the platform on any tab and whether the
  // window has the input or not, under the same one-owner rule; all zeros
  // lets it go.
  void remoteJog(const JogBytes& wanted);

  // The main window gained or lost the input. Losing it forgets the held keys
  // and takes the bytes from the gamepad.
  void setInputActive(bool active);
  bool inputActive() const { return active_; }

  // Who drives the bytes now, if anyone.
  std::optional<JogSource> owner() const { return owner_.owner(); }

  // All six bytes back to 0, from every source; none resumes while still held.
  void stopJog();
  // Tab switching: leaving the Jog tab switches the pad off, selecting it switches it on with both axes.
  void tabChanged(int previous, int current);

  bool lowSpeed() const { return link_.lowSpeedJog(); }  // SloCheck
  void setLowSpeed(bool on);

  bool moving() const;  // any jog byte is not 0

 signals:
  void changed();       // the caption, the axes or the low-speed choice
  void bytesChanged();  // any jog byte
  void keyJogSpeedChanged();

 private:
  Pointer padDrive(double x, double y, bool leftAlone, bool fresh);
  void setPad(PadBytes b, bool fresh = false);
  void setLens(int strip, std::uint8_t b, bool fresh = false);
  void askMouse(const JogBytes& wanted, bool fresh);
  void askKeys();
  void forgetKeys();
  void carry(bool changed);
  void setCaption(const QString& c);
  Pointer lensDrive(int strip, double x, double y, bool leftAlone, bool fresh);

  LinkEngine& link_;
  JogOwner owner_;
  KeyJog keys_;
  bool active_ = false;
  bool enabled_ = false;
  bool panAxis_ = false;
  bool tiltAxis_ = false;
  QString caption_ = QStringLiteral("Jog Disabled");
};

}  // namespace vt
