#include "Icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <functional>
#include <utility>

namespace vt::icons {

namespace {

// Every picture is drawn on a 64 x 64 canvas and scaled to the size asked for.
constexpr qreal kCanvas = 64.0;

using Drawing = std::function<void(QPainter&)>;

QPixmap render(int size, qreal dpr, const Drawing& draw) {
  QPixmap pm(QSize(size, size) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / kCanvas, size / kCanvas);
  draw(p);
  return pm;
}

QIcon iconOf(const Drawing& draw) {
  QIcon icon;
  for (int size : {16, 20, 24, 32, 40, 48, 64, 96, 128}) icon.addPixmap(render(size, 1.0, draw));
  return icon;
}

QPen outline(const QColor& c, qreal width) { return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void drawPolygon(QPainter& p, std::initializer_list<QPointF> points, const QColor& fill, const QColor& line,
                 qreal width) {
  p.setPen(outline(line, width));
  p.setBrush(fill);
  p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

// --- Picture1: two sleeves meeting in a handshake ------------------------------

void drawCapsule(QPainter& p, QPointF a, QPointF b, qreal width, const QColor& fill, const QColor& line) {
  // A rounded bar from a to b: drawn as a thick outline stroke, then a thinner fill stroke.
  p.setBrush(Qt::NoBrush);
  p.setPen(outline(line, width));
  p.drawLine(a, b);
  p.setPen(outline(fill, width - 3));
  p.drawLine(a, b);
}

void drawHandshake(QPainter& p) {
  const QColor skin(0xf4, 0xc2, 0x8c), skinLine(0x9a, 0x5b, 0x25);
  // Drawn low and flat; centred and enlarged to fill the canvas.
  p.translate(32, 32);
  p.scale(1.15, 1.15);
  p.translate(-32, -38);
  // Sleeves coming in from the lower corners, white cuffs at the wrists.
  drawPolygon(p, {{-2, 47}, {9, 34}, {20, 44}, {9, 57}}, QColor(0x2d, 0x6c, 0xc0), QColor(0x17, 0x3c, 0x70), 2);
  drawPolygon(p, {{66, 47}, {55, 34}, {44, 44}, {55, 57}}, QColor(0x3a, 0x9a, 0x52), QColor(0x1d, 0x55, 0x2b), 2);
  p.setPen(outline(Qt::white, 3.5));
  p.drawLine(QPointF(10.5, 36), QPointF(18.5, 43.5));
  p.drawLine(QPointF(53.5, 36), QPointF(45.5, 43.5));

  // The back hand (from the right) and the palm of the front hand (from the left).
  p.setPen(outline(skinLine, 2));
  p.setBrush(skin);
  QPainterPath back;
  back.moveTo(54, 35);
  back.cubicTo(50, 26, 42, 20, 30, 20);
  back.cubicTo(24, 20, 22, 26, 28, 28);
  back.lineTo(46, 44);
  back.closeSubpath();
  p.drawPath(back);
  QPainterPath front;
  front.moveTo(10, 35);
  front.cubicTo(14, 28, 20, 24, 30, 25);
  front.lineTo(40, 27);
  front.lineTo(38, 44);
  front.cubicTo(30, 46, 24, 46, 19, 43);
  front.closeSubpath();
  p.drawPath(front);

  // The front hand's fingers, curled round the back of the other hand.
  for (int i = 0; i < 4; ++i) {
    const qreal y = 27 + 5 * i;
    drawCapsule(p, QPointF(33 - i, y), QPointF(44 - i * 1.5, y + 1), 6.5, skin, skinLine);
  }
  // Its thumb across the top.
  drawCapsule(p, QPointF(22, 27), QPointF(35, 22.5), 6.5, skin, skinLine);
}

// --- Picture2: a plug pulled out of its socket, with a spark in the gap -------

void drawPlug(QPainter& p) {
  // Cable, body and two prongs, pointing to the right.
  p.setPen(outline(QColor(0x30, 0x30, 0x30), 6));
  p.drawLine(QPointF(-14, 0), QPointF(-4, 0));
  p.setPen(outline(QColor(0x20, 0x20, 0x20), 1.5));
  p.setBrush(QColor(0x55, 0x55, 0x5a));
  p.drawRoundedRect(QRectF(-6, -8, 12, 16), 2.5, 2.5);
  p.setPen(outline(QColor(0xb8, 0xb8, 0xc0), 3));
  p.drawLine(QPointF(7, -4), QPointF(12, -4));
  p.drawLine(QPointF(7, 4), QPointF(12, 4));
}

void drawSocket(QPainter& p) {
  // Cable and body with two holes, facing left.
  p.setPen(outline(QColor(0x30, 0x30, 0x30), 6));
  p.drawLine(QPointF(4, 0), QPointF(14, 0));
  p.setPen(outline(QColor(0x20, 0x20, 0x20), 1.5));
  p.setBrush(QColor(0x55, 0x55, 0x5a));
  p.drawRoundedRect(QRectF(-6, -8, 12, 16), 2.5, 2.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x10, 0x10, 0x10));
  p.drawEllipse(QPointF(-3, -4), 1.6, 1.6);
  p.drawEllipse(QPointF(-3, 4), 1.6, 1.6);
}

void drawBrokenCable(QPainter& p) {
  // Enlarged about the centre: the picture is drawn with room to spare.
  p.translate(32, 32);
  p.scale(1.15, 1.15);
  p.translate(-32, -32);
  p.save();
  p.translate(32, 32);
  p.rotate(-35);
  p.save();
  p.translate(-16, 0);
  drawPlug(p);
  p.restore();
  p.save();
  p.translate(17, 0);
  drawSocket(p);
  p.restore();
  p.restore();

  // The spark across the gap.
  drawPolygon(p, {{30, 15}, {35, 27}, {31, 28}, {36, 41}, {27, 30}, {31, 29}, {25, 18}}, QColor(0xe8, 0x20, 0x20),
              QColor(0x8a, 0x00, 0x00), 1.2);
  p.setPen(outline(QColor(0xe8, 0x20, 0x20), 2));
  p.drawLine(QPointF(20, 40), QPointF(16, 46));
  p.drawLine(QPointF(42, 22), QPointF(47, 17));
  p.drawLine(QPointF(41, 34), QPointF(47, 36));
}

// --- The STOP sign -----------------------------------------------------------

QPolygonF octagon(qreal radius) {
  QPolygonF poly;
  for (int i = 0; i < 8; ++i) {
    const qreal a = qDegreesToRadians(22.5 + 45.0 * i);
    poly << QPointF(32 + radius * qCos(a), 32 + radius * qSin(a));
  }
  return poly;
}

void drawStopSign(QPainter& p) {
  p.setPen(outline(QColor(0x60, 0x00, 0x00), 1));
  p.setBrush(Qt::white);
  p.drawPolygon(octagon(31.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xd2, 0x10, 0x1a));
  p.drawPolygon(octagon(28.5));

  // The word, scaled into the middle of the sign so that any sans font fits.
  QFont font(QStringLiteral("Sans Serif"));
  font.setBold(true);
  font.setPixelSize(40);
  QPainterPath text;
  text.addText(0, 0, font, QStringLiteral("STOP"));
  const QRectF r = text.boundingRect();
  const qreal k = qMin(46 / r.width(), 21 / r.height());
  QTransform t;
  t.translate(32, 32);
  t.scale(k, k);
  t.translate(-r.center().x(), -r.center().y());
  p.setBrush(Qt::white);
  p.drawPath(t.map(text));
}

}  // namespace

QPixmap handshakePixmap(int size, qreal dpr) { return render(size, dpr, drawHandshake); }
QPixmap brokenCablePixmap(int size, qreal dpr) { return render(size, dpr, drawBrokenCable); }
QPixmap stopSignPixmap(int size, qreal dpr) { return render(size, dpr, drawStopSign); }

namespace {

// Each icon is drawn once and then reused: the link icon flips with every
// reply, and a new QIcon each time would cost the drawing and fill Qt's
// pixmap cache with copies. Freed when the application object goes.
struct IconCache {
  QIcon handshake, brokenCable, stopSign, window;
};

IconCache*& iconCache() {
  static IconCache* cache = nullptr;
  return cache;
}

QIcon cached(QIcon IconCache::*slot, const std::function<QIcon()>& make) {
  if (!iconCache()) {
    iconCache() = new IconCache;
    qAddPostRoutine([] { delete std::exchange(iconCache(), nullptr); });
  }
  QIcon& icon = iconCache()->*slot;
  if (icon.isNull()) icon = make();
  return icon;
}

QIcon drawn(QIcon IconCache::*slot, const Drawing& draw) {
  return cached(slot, [&draw] { return iconOf(draw); });
}

// The station's icon: its SVG drawing, rendered at build time at each size the
// icon theme gets, as resources under :/icons.
QIcon rendered() {
  QIcon icon;
  const QDir folder(QStringLiteral(":/icons"));
  for (const QString& name : folder.entryList({QStringLiteral("vantelor-*.png")}, QDir::Files))
    icon.addFile(folder.filePath(name));
  return icon;
}

}  // namespace

QIcon handshake() { return drawn(&IconCache::handshake, drawHandshake); }
QIcon brokenCable() { return drawn(&IconCache::brokenCable, drawBrokenCable); }
QIcon stopSign() { return drawn(&IconCache::stopSign, drawStopSign); }
QIcon window() { return cached(&IconCache::window, rendered); }

}  // namespace vt::icons
