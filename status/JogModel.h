#pragma once
// Manual motion: the jog pad drives pan and tilt, four strips drive zoom and
// focus of the two cameras. Dragging sends nothing itself; it sets the six
// jog bytes that every poll carries, and a release sets them back to 0. The
// pad is live only while the Jog tab is selected.
//
// Beyond the release, every way a drag can end without one stops the motion
// too (stopJog): the window or the application losing the input, the mouse
// grab lost, the port failing or closing, Exit.

#include "JogBytes.h"
#include "LinkEngine.h"

#include <QObject>
#include <QString>

namespace vt {

inline constexpr int kJogTab = 0;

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
  Pointer lensPress(int strip, double x, double y, bool leftAlone) { return lensMove(strip, x, y, leftAlone); }
  Pointer lensMove(int strip, double x, double y, bool leftAlone);
  void lensRelease(int strip);

  // All six bytes back to 0.
  void stopJog();
  // Tab switching: leaving the Jog tab switches the pad off, selecting it switches it on with both axes.
  void tabChanged(int previous, int current);

  bool lowSpeed() const { return link_.lowSpeedJog; }  // SloCheck
  void setLowSpeed(bool on);

  bool moving() const;  // any jog byte is not 0

 signals:
  void changed();       // the caption, the axes or the low-speed choice
  void bytesChanged();  // any jog byte

 private:
  Pointer padDrive(double x, double y, bool leftAlone);
  void setPad(PadBytes b);
  void setLens(int strip, std::uint8_t b);
  void setCaption(const QString& c);

  LinkEngine& link_;
  bool enabled_ = false;
  bool panAxis_ = false;
  bool tiltAxis_ = false;
  QString caption_ = QStringLiteral("Jog Disabled");
};

}  // namespace vt
