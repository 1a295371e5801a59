#pragma once
// A numeric LED display: a number drawn in seven-segment digits, a sign cell,
// at least three integer digits (more when the number needs them) and two
// decimals. Value() returns exactly the last value written, whatever the
// display rounds it to, because callers step a value by reading it back and
// writing it again.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QPainter;

namespace vt {

// The text the display shows for a value: an optional "-", the integer part
// without leading zeros and two decimals ("-12.34", "0.50"). A value that
// rounds to zero shows no sign; a value too large for the digits, or one
// that is not a number, shows as dashes ("--").
QString ledText(double value);

class LedDisplay : public QWidget {
  Q_OBJECT
  Q_PROPERTY(double Value READ Value WRITE setValue NOTIFY ValueChanged)
  Q_PROPERTY(QString Text READ Text NOTIFY ValueChanged)
  Q_PROPERTY(int IntegerDigits READ IntegerDigits WRITE setIntegerDigits)
  Q_PROPERTY(QColor LitColor READ LitColor WRITE setLitColor)
  Q_PROPERTY(bool Dimmed READ Dimmed WRITE setDimmed NOTIFY DimmedChanged)
  Q_PROPERTY(QString Unit READ Unit WRITE setUnit)

 public:
  explicit LedDisplay(QWidget* parent = nullptr);

  double Value() const { return value_; }
  void setValue(double value);

  // What the digits show, as ledText(Value()).
  QString Text() const { return text_; }

  // The integer digit cells drawn even when the number needs fewer (at least 1).
  int IntegerDigits() const { return integerDigits_; }
  void setIntegerDigits(int digits);

  QColor LitColor() const { return lit_; }
  void setLitColor(const QColor& color);

  // Dimmed: the digits are drawn faint, for a value that is not current (an
  // old target, a reading from before the unit fell silent).
  bool Dimmed() const { return dimmed_; }
  void setDimmed(bool dimmed);

  // Unit: a short sign drawn small after the digits ("°"), part of the face.
  QString Unit() const { return unit_; }
  void setUnit(const QString& unit);

  // The horizontal centre of a digit cell, counted from the right (0 the
  // hundredths, 2 the units), in this widget's coordinates.
  double digitCentre(int fromRight) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Drops the digit pictures that all displays share; each is drawn again
  // when next shown.
  static void dropSharedPictures();

 signals:
  void ValueChanged(double value);
  void DimmedChanged(bool dimmed);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Where the cells stand for a number of cells at the present size.
  struct Layout {
    double margin = 0, digitH = 0, pitch = 0, cellW = 0, thickness = 0, firstX = 0;
  };
  // One digit position: the character it shows and whether the decimal point
  // after it is lit.
  struct Cell {
    QChar ch;
    bool point = false;
    bool operator==(const Cell&) const = default;
  };
  // The cells for a text of ledText(), padded to `digits` integer digits.
  static QList<Cell> cellsFor(QStringView text, int digits);

  // What the kept pictures were drawn for.
  struct PictureKey {
    QSize size;
    qreal dpr = 0;
    int cells = 0;
    bool operator==(const PictureKey&) const = default;
  };

  int cellCount() const { return int(cells_.size()); }
  QColor shownLit() const;
  Layout layoutFor(int cells) const;
  void drawFace(QPainter& p) const;
  double unitCells() const { return unit_.isEmpty() ? 0.0 : 0.8; }
  void drawCell(QPainter& p, const Layout& l, int index, QChar ch, bool point) const;
  QPointF glyphOrigin(const Layout& l, int index, qreal dpr) const;
  double glyphRight(const Layout& l, int index) const;
  // What cell `index`'s picture covers, in this widget's pixels, rounded out.
  QRect cellRect(const Layout& l, int index) const;
  // The picture of cell `index` showing `ch`, drawn on first use.
  const QImage& glyph(const Layout& l, int index, QChar ch, bool point, qreal dpr);

  double value_ = 0;
  QString text_;
  int integerDigits_ = 3;
  QList<Cell> cells_;  // cellsFor(text_, integerDigits_), kept: every paint and change reads them
  QColor lit_{255, 64, 40};
  bool dimmed_ = false;
  QString unit_;
  PictureKey pictureKey_;
  QPixmap face_;
};

}  // namespace vt
