#include "RingSector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt::ring {

namespace {

// The sector with what every pixel needs worked out once.
class Coverage {
 public:
  explicit Coverage(const Sector& s)
      : cx_(s.centre.x()),
        cy_(s.centre.y()),
        inner_(s.inner),
        outer_(s.outer),
        whole_(s.toDeg - s.fromDeg >= 360),
        wide_(s.toDeg - s.fromDeg > 180) {
    const double a0 = s.fromDeg * std::numbers::pi / 180, a1 = s.toDeg * std::numbers::pi / 180;
    // The directions of the two end edges, from the centre outwards.
    x0_ = std::sin(a0);
    y0_ = -std::cos(a0);
    x1_ = std::sin(a1);
    y1_ = -std::cos(a1);
    // Pixels nearer the centre than this, or further out than that, lie wholly outside.
    const double near = std::max(0.0, inner_ - 0.5), far = outer_ + 0.5;
    near2_ = inner_ > 0 ? near * near : -1;
    far2_ = far * far;
    // Between these every pixel lies wholly within both circles.
    solidIn2_ = inner_ > 0 ? (inner_ + 0.5) * (inner_ + 0.5) : -1;
    solidOut2_ = outer_ >= 0.5 ? (outer_ - 0.5) * (outer_ - 0.5) : -2;
  }

  // How far either side of the centre a row reaches into the ring: out to
  // `outer`, and clear of the hole beyond `inner`; negative where the row
  // misses the ring or the hole.
  struct Row {
    double outer, inner;
  };
  Row row(int y) const {
    const double dy = y + 0.5 - cy_, dy2 = dy * dy;
    return {dy2 < far2_ ? std::sqrt(far2_ - dy2) : -1.0, dy2 < near2_ ? std::sqrt(near2_ - dy2) : -1.0};
  }

  double at(int x, int y) const {
    const double dx = x + 0.5 - cx_, dy = y + 0.5 - cy_;
    const double d2 = dx * dx + dy * dy;
    if (d2 >= far2_ || d2 <= near2_) return 0;
    double c = 1;
    if (d2 < solidIn2_ || d2 > solidOut2_) {
      const double d = std::sqrt(d2);
      c = std::min(1.0, outer_ + 0.5 - d);
      if (inner_ > 0) c *= std::min(1.0, d - inner_ + 0.5);
    }
    if (whole_) return c;
    // Signed distances to the end edges, positive on the sector's side: past
    // the start going clockwise, short of the end.
    const double s0 = x0_ * dy - y0_ * dx, s1 = dx * y1_ - dy * x1_;
    // Up to half a turn the sector is where both sides agree, beyond it
    // where either does.
    const double side = wide_ ? std::max(s0, s1) : std::min(s0, s1);
    return c * std::clamp(side + 0.5, 0.0, 1.0);
  }

 private:
  double cx_, cy_, inner_, outer_;
  bool whole_, wide_;
  double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
  double near2_ = 0, far2_ = 0, solidIn2_ = 0, solidOut2_ = 0;
};

}  // namespace

double cover(const Sector& s, int x, int y) {
  if (!(s.outer > 0) || !(s.toDeg > s.fromDeg)) return 0;
  return Coverage(s).at(x, y);
}

QImage render(const Sector& s, const QColor& color, const QRect& pixels) {
  if (pixels.isEmpty() || !(s.outer > 0) || !(s.toDeg > s.fromDeg)) return {};
  const Coverage coverage(s);
  QImage out(pixels.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(0);
  const QRgb rgb = color.rgb();
  const double alpha = color.alpha();
  const QRgb solid = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), color.alpha()));
  bool any = false;
  const auto paintRun = [&](QRgb* line, int y, int from, int to) {
    for (int x = qMax(from, pixels.left()); x <= qMin(to, pixels.right()); ++x) {
      const double c = coverage.at(x, y);
      const int a = int(alpha * c + 0.5);
      if (!a) continue;
      line[x - pixels.left()] = c == 1 ? solid : qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), a));
      any = true;
    }
  };
  for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
    // Only the columns between the ring's circles on this row are looked at
    // (a column more on each side, for rounding).
    const Coverage::Row row = coverage.row(y);
    if (row.outer < 0) continue;
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y - pixels.top()));
    const double cx = s.centre.x() - 0.5;
    const int left = int(std::floor(cx - row.outer)) - 1, right = int(std::ceil(cx + row.outer)) + 1;
    if (row.inner < 0) {
      paintRun(line, y, left, right);
    } else {
      paintRun(line, y, left, int(std::ceil(cx - row.inner)) + 1);
      paintRun(line, y, int(std::floor(cx + row.inner)) - 1, right);
    }
  }
  return any ? out : QImage();
}

}  // namespace vt::ring
