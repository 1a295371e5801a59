#include "StatusPanel.h"

#include "AngularGauge.h"
#include "LampColours.h"
#include "LedDisplay.h"
#include "PanGauge.h"
#include "ShapeLed.h"
#include "SoftLimits.h"
#include "StatusModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

namespace {

constexpr int kGaugeSize = 236;

QLabel* caption(const QString& text, bool bold = false) {
  auto* l = new QLabel(text);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

LedDisplay* display(const char* name, const QString& tip) {
  auto* d = new LedDisplay;
  d->setObjectName(QLatin1String(name));
  d->setToolTip(tip);
  d->setUnit(QStringLiteral("\u00B0"));
  return d;
}

// The width of the column the lamps under a position display stand in (at
// its right edge): fixed, so the lamps keep their place whatever width the
// headings, the displays or the captions take.
constexpr int kLampColumn = 56;

// A lamp in its column of a grid and what it stands for in the next one.
void placeLamp(QGridLayout* grid, int row, int column, ShapeLed* led, QWidget* beside, Qt::Alignment ledAlign) {
  grid->addWidget(led, row, column, ledAlign | Qt::AlignVCenter);
  grid->addWidget(beside, row, column + 1, Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

StatusPanel::StatusPanel(StatusModel& status, SoftLimits& limits, std::function<QString(int)> heading, QWidget* parent)
    : QFrame(parent), status_(status), limits_(limits), heading_(std::move(heading)) {
  setObjectName(QStringLiteral("StatusPanel"));
  setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(this);
  row->addWidget(buildGauge());
  row->addWidget(buildReadings());
  row->addWidget(buildRightColumn());
  row->addStretch(1);

  connect(&status, &StatusModel::positionChanged, this, &StatusPanel::renderPosition);
  connect(&status, &StatusModel::destinationChanged, this, &StatusPanel::renderDestination);
  connect(&status, &StatusModel::lampsChanged, this, &StatusPanel::renderLamps);
  connect(&status, &StatusModel::staleChanged, this, &StatusPanel::renderLamps);
  GaugeModel& g = status.gauge();
  connect(&g, &GaugeModel::scaleChanged, this, &StatusPanel::renderScale);
  connect(&g, &GaugeModel::needleChanged, this, &StatusPanel::renderNeedle);
  connect(&g, &GaugeModel::bandChanged, this, &StatusPanel::renderBand);
  connect(gauge_, &AngularGauge::needleMoved, &g, &GaugeModel::needleMoved);

  renderHeadings();
  renderPosition();
  renderDestination();
  renderLamps();
  for (int i = 0; i < kGaugeScales; ++i)
    if (i != 1) renderScale(i);
  for (int i = 0; i < kGaugeNeedles; ++i) renderNeedle(i);
  for (int i = 0; i < kGaugeBands; ++i) renderBand(i);
}

QWidget* StatusPanel::buildGauge() {
  gauge_ = new AngularGauge;
  setUpPanGauge(*gauge_);
  gauge_->setFixedSize(kGaugeSize, kGaugeSize);
  // Only the limit needles can be dragged, to try a pair of limits by eye.
  for (int n = 0; n < kGaugeNeedles; ++n)
    gauge_->setNeedleDraggable(n, n == NeedlePanMin || n == NeedlePanMax || n == NeedleTiltMin || n == NeedleTiltMax);
  return gauge_;
}

QWidget* StatusPanel::buildReadings() {
  auto* w = new QWidget;
  auto* grid = new QGridLayout(w);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(4);
  // The headings Label2(0) and Label2(1) also show the start-up's progress.
  for (int i = 0; i < 2; ++i) {
    auto* heading = caption(QString(), true);
    heading->setObjectName(QStringLiteral("Label2(%1)").arg(i));
    heading->setAlignment(Qt::AlignCenter);
    heading->setMinimumWidth(130);
    grid->addWidget(heading, 0, 1 + 2 * i, 1, 2);
    headings_[std::size_t(i)] = heading;
  }
  panPos_ = display("PanPosLED", QStringLiteral("Indicates Current Pan Position"));
  tiltPos_ = display("TiltPosLED", QStringLiteral("Indicates Current Tilt Position"));
  panDes_ = display("PDesLed", QStringLiteral("Indicates Pan Destination"));
  tiltDes_ = display("TDesLed", QStringLiteral("Indicates Tilt Destination"));
  grid->addWidget(caption(QStringLiteral("Current")), 1, 0);
  grid->addWidget(panPos_, 1, 1, 1, 2);
  grid->addWidget(tiltPos_, 1, 3, 1, 2);
  grid->addWidget(caption(QStringLiteral("Destination")), 2, 0);
  grid->addWidget(panDes_, 2, 1, 1, 2);
  grid->addWidget(tiltDes_, 2, 3, 1, 2);

  const struct {
    Lamp pan, tilt;
    const char *panCaption, *tiltCaption;
  } rows[] = {
      {Lamp::CWLed, Lamp::UpLed, "CW", "Up"},
      {Lamp::CCWLed, Lamp::DownLed, "CCW", "Down"},
      {Lamp::PTOLed, Lamp::TTOLed, "Timeout", "Timeout"},
      {Lamp::PDELed, Lamp::TDELed, "Dir Fault", "Dir Fault"},
      {Lamp::PRFLed, Lamp::TRFLed, "Res Fault", "Res Fault"},
  };
  int r = 3;
  for (const auto& row : rows) {
    placeLamp(grid, r, 1, lamp(int(row.pan)), caption(QLatin1String(row.panCaption)), Qt::AlignRight);
    placeLamp(grid, r, 3, lamp(int(row.tilt)), caption(QLatin1String(row.tiltCaption)), Qt::AlignRight);
    ++r;
  }
  // Width the headings or the displays need beyond that goes to the captions' columns.
  for (int column : {1, 3}) {
    grid->setColumnMinimumWidth(column, kLampColumn);
    grid->setColumnStretch(column + 1, 1);
  }
  grid->setRowStretch(r, 1);
  return w;
}

ShapeLed* StatusPanel::lamp(int which) {
  auto* led = new ShapeLed(toColor(offLamps()[std::size_t(which)]));
  led->setObjectName(QLatin1String(lampName(Lamp(which))));
  lamps_[std::size_t(which)] = led;
  return led;
}

QWidget* StatusPanel::buildRightColumn() {
  auto* w = new QWidget;
  auto* column = new QVBoxLayout(w);
  column->setContentsMargins(8, 0, 0, 0);
  // Every lamp of this column in the first column of one grid, so they stand
  // one above the other whatever the captions and the rows below them hold.
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  placeLamp(grid, 0, 0, lamp(int(Lamp::ExecLed)), caption(QStringLiteral("Executing")), Qt::AlignHCenter);
  placeLamp(grid, 1, 0, lamp(int(Lamp::DesLed)), caption(QStringLiteral("Destination")), Qt::AlignHCenter);

  auto* override = new QPushButton(QStringLiteral("SL Override"));
  override->setObjectName(QStringLiteral("Command2"));
  override->setToolTip(QStringLiteral("Override Soft Limit Stops-Usually Used From Jog To Establish New Soft Limits"));
  connect(override, &QPushButton::clicked, &limits_, &SoftLimits::toggleOverride);
  placeLamp(grid, 2, 0, lamp(int(Lamp::SLOverLed)), override, Qt::AlignHCenter);

  column->addLayout(grid);
  column->addWidget(buildLegend());

  // The unit address selector of the setup stands in this row.
  identityRow_ = new QHBoxLayout;
  column->addLayout(identityRow_);
  column->addStretch(1);
  return w;
}

QWidget* StatusPanel::buildLegend() {
  // What the direction lamps' colours mean: small flat squares in a framed
  // key with its own heading, so that they do not read as three more lamps.
  auto* box = new QFrame;
  box->setObjectName(QStringLiteral("LampLegend"));
  box->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 3, 6, 3);
  grid->setVerticalSpacing(1);
  auto* heading = caption(QStringLiteral("Direction lamps:"));
  QFont small = heading->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  heading->setFont(small);
  heading->setStyleSheet(QStringLiteral("color: #707070;"));
  grid->addWidget(heading, 0, 0, 1, 2);
  const struct {
    LampColour colour;
    const char* meaning;
  } legend[] = {{LampColour::Green, "Moving"}, {LampColour::Yellow, "Soft Limit"}, {LampColour::Red, "Hard Limit"}};
  int row = 1;
  for (const auto& l : legend) {
    auto* swatch = new QLabel;
    swatch->setFixedSize(10, 10);
    swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #808080;").arg(toColor(l.colour).name()));
    auto* meaning = caption(QLatin1String(l.meaning));
    meaning->setFont(small);
    grid->addWidget(swatch, row, 0, Qt::AlignCenter);
    grid->addWidget(meaning, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  return box;
}

void StatusPanel::renderHeadings() {
  for (int i = 0; i < 2; ++i) {
    const QString t = heading_(i);
    if (headings_[std::size_t(i)]->text() != t) headings_[std::size_t(i)]->setText(t);
  }
}

void StatusPanel::renderPosition() {
  panPos_->setValue(double(status_.PanPos()));
  tiltPos_->setValue(double(status_.TiltPos()));
}

void StatusPanel::renderDestination() {
  panDes_->setValue(double(status_.PanDes()));
  tiltDes_->setValue(double(status_.TiltDes()));
}

void StatusPanel::renderLamps() {
  const LampColours& l = status_.lamps();
  // While the unit does not answer every value shown is its last report: dimmed.
  const bool stale = status_.stale();
  for (std::size_t i = 0; i < l.size(); ++i) {
    lamps_[i]->setColor(toColor(l[i]));
    lamps_[i]->setDimmed(stale);
  }
  panPos_->setDimmed(stale);
  tiltPos_->setDimmed(stale);
  // The destination is an old target unless the unit executes.
  const bool old = stale || !status_.executing();
  panDes_->setDimmed(old);
  tiltDes_->setDimmed(old);
}

void StatusPanel::renderScale(int scale) {
  const GaugeScaleRange& r = status_.gauge().scale(scale);
  gauge_->setScaleRange(scale, r.min, r.max);
  gauge_->setScaleLabels(scale, r.firstLabel, r.lastLabel);
}

void StatusPanel::renderNeedle(int needle) {
  const GaugeModel& g = status_.gauge();
  gauge_->setNeedleValue(needle, g.needleValue(needle));
  gauge_->setNeedleVisible(needle, g.needleVisible(needle));
}

void StatusPanel::renderBand(int band) {
  const GaugeBandState& b = status_.gauge().band(band);
  gauge_->setBandRange(band, b.start, b.end);
  showPanGaugeBand(*gauge_, band, b.shown);
}

}  // namespace vt
