#pragma once
// A round dial with up to three scales, eight needles and eight coloured
// bands, all addressed by index. Each needle and band belongs to one scale and
// stands at a value of it. The operator can drag a needle (when it is
// draggable); on release the gauge raises needleMoved() with the value under
// the pointer.
//
// Radii and band extents are in percent of the dial's radius, so the gauge
// looks the same at any size. A band is drawn between its inner and outer
// extent; one whose outer extent lies below its inner extent is not drawn.
// Indices out of range are ignored by setters and read as 0 or false.

#include "DialGeometry.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <utility>

namespace vt {

class AngularGauge : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QList<double> NeedleValues READ NeedleValues NOTIFY NeedleValuesChanged)
  Q_PROPERTY(QList<bool> NeedlesVisible READ NeedlesVisible NOTIFY ShownChanged)
  Q_PROPERTY(QList<bool> BandsDrawn READ BandsDrawn NOTIFY ShownChanged)

 public:
  static constexpr int kScales = 3;
  static constexpr int kNeedles = 8;
  static constexpr int kBands = 8;

  explicit AngularGauge(QWidget* parent = nullptr);

  // Scales. The range is what the needles and bands are placed in; the labels
  // run from `first` to `last` one label step apart.
  void setScaleRange(int scale, double min, double max);
  double scaleMin(int scale) const;
  double scaleMax(int scale) const;
  void setScaleLabels(int scale, double first, double last);
  double scaleLabelFirst(int scale) const;
  double scaleLabelLast(int scale) const;
  // Where the scale lies: its arc (clock angles, 0 at twelve, clockwise) and
  // the radius of its tick ring.
  void setScaleArc(int scale, double startDeg, double sweepDeg);
  void setScaleRadius(int scale, int percent);
  // Labelled ticks every `labelStep`, small ticks every `minorStep` (0: none).
  void setScaleSteps(int scale, double labelStep, double minorStep);
  void setScaleVisible(int scale, bool visible);
  // A caption drawn inside the dial at a clock angle and radius.
  void setScaleCaption(int scale, const QString& caption, double clockDeg, int radiusPercent);

  // Needles.
  void setNeedleValue(int needle, double value);
  double needleValue(int needle) const;
  void setNeedleVisible(int needle, bool visible);
  bool needleVisible(int needle) const;
  void setNeedleScale(int needle, int scale);
  int needleScale(int needle) const;
  void setNeedleDraggable(int needle, bool draggable);
  bool needleDraggable(int needle) const;
  void setNeedleColor(int needle, const QColor& color);
  // The stroke runs from `inner` to `outer` percent of the radius.
  void setNeedleReach(int needle, int inner, int outer);

  // Bands.
  void setBandRange(int band, double start, double end);
  double bandStart(int band) const;
  double bandEnd(int band) const;
  void setBandOuterExtent(int band, int extent);
  int bandOuterExtent(int band) const;
  void setBandInnerExtent(int band, int extent);
  int bandInnerExtent(int band) const;
  void setBandScale(int band, int scale);
  void setBandColor(int band, const QColor& color);
  // A live band changes often (with every reply while the platform moves):
  // it is drawn at each paint instead of being kept in the face picture,
  // which would otherwise be redrawn whole for each change.
  void setBandLive(int band, bool live);
  bool bandDrawn(int band) const;

  QList<double> NeedleValues() const;
  QList<bool> NeedlesVisible() const;
  QList<bool> BandsDrawn() const;

  // Where a needle's tip stands in widget coordinates (for tests and tools
  // that drive the gauge like an operator).
  QPointF needleTip(int needle) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return width; }

 signals:
  // The operator has dragged `needle` to `value` and let go.
  void needleMoved(int needle, double value);
  void NeedleValuesChanged();
  void ShownChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Scale {
    dial::ScaleArc arc;
    double labelFirst = 0, labelLast = 100;
    double labelStep = 10, minorStep = 5;
    int radius = 88;
    bool visible = true;
    QString caption;
    double captionDeg = 270;
    int captionRadius = 40;
  };
  struct Needle {
    double value = 0;
    int scale = 0;
    bool visible = true;
    bool draggable = true;
    QColor color{Qt::white};
    int inner = 0, outer = 90;
  };
  struct Band {
    double start = 0, end = 0;
    int inner = 80, outer = 88;
    int scale = 0;
    QColor color{Qt::green};
    bool live = false;
  };

  QPointF centre() const;
  double radius() const;  // of the dial, in pixels
  double needleAngle(int needle) const;
  dial::NeedleStroke stroke(int needle) const;
  double needleHalfWidth() const;
  // The parts of the widget a needle or a band covers, soft edges included;
  // a sector is the band's ring between two clock angles.
  QRect needleBounds(int needle) const;
  QRect sectorBounds(int band, double fromDeg, double toDeg) const;
  QList<dial::NeedleStroke> strokes() const;
  void changed(bool shown);
  void restyle();             // the scales changed: redraw both cached layers
  void redrawBand(int band);  // a band changed: redraw the face with its bands, unless it is live
  void setBandExtent(int band, int Band::*edge, int extent);

  void drawFace(QPainter& p) const;
  std::pair<double, double> bandAngles(int band) const;  // clock angles, the lower first
  // The part of a band that lies in `area`.
  void drawBand(QPainter& p, int band, const QRegion& area) const;
  void drawScale(QPainter& p, int scale) const;
  void drawNeedle(QPainter& p, int needle) const;

  // A needle as a picture of its own, drawn again only when its angle (or
  // the gauge's size or pixel ratio) changed: a paint copies the needles
  // that stand still instead of filling their outlines again.
  struct Sprite {
    QPixmap picture;
    QPointF origin;  // where the picture goes, on a whole device pixel
    double clockDeg = 0;
    qreal dpr = 0;
    QSize widgetSize;
  };
  const Sprite& needleSprite(int needle, qreal dpr);

  std::array<Scale, kScales> scales_{};
  std::array<Needle, kNeedles> needles_{};
  std::array<Band, kBands> bands_{};
  // The face with its bands, and the scales (ticks, labels, captions), change
  // far less often than the needles and cost most of a paint, so they are
  // kept as pictures at the device's pixel ratio; the needles go on top.
  QPixmap face_, scaleLayer_;
  std::array<Sprite, kNeedles> sprites_{};
  QPixmap hub_;  // the cap over the needles' roots
  bool bandsValid_ = false, scalesValid_ = false;
  int dragged_ = -1;
  bool dragMoved_ = false;
};

}  // namespace vt
