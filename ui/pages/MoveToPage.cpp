/*
 * Lays out the Move To tab as two groups side by side, one over the move-to model and one over the
 * angle offsets model, which do not interact here. A spinner click is passed on with its axis
 * number, the model works out the new entry, and its change signal brings the value back to the
 * display. Buttons call model commands directly. The constructor builds both groups, connects the
 * model signals and then renders everything once, an order the render methods need because they
 * use the widgets without checking for null.
 */
#include "MoveToPage.h"

#include "MoveTo.h"
#include "Offsets.h"
#include "PageParts.h"
#include "SpinnerEntry.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

namespace {

// Makes a check box without a parent; the grid that receives it settles ownership. The name is
// read as Latin-1.
QCheckBox* check(const char* name, const QString& caption, const QString& tip) {
  auto* c = new QCheckBox(caption);
  c->setObjectName(QLatin1String(name));
  c->setToolTip(tip);
  return c;
}

QFrame* group() {
  auto* f = new QFrame;
  f->setFrameShape(QFrame::StyledPanel);
  return f;
}

// Sets a box from the model without emitting toggled, which is connected to the model's setters
// and would otherwise return the rendered value as if the operator had clicked. The previous
// blocking state is put back, so a caller that had already blocked the box keeps it blocked.
void setCheckedQuietly(QCheckBox* c, bool on) {
  const bool blocked = c->blockSignals(true);
  c->setChecked(on);
  c->blockSignals(blocked);
}

}  // namespace

MoveToPage::MoveToPage(MoveTo& moveTo, AngleOffsets& offsets, QWidget* parent)
    : QWidget(parent), moveTo_(moveTo), offsets_(offsets) {
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(buildMoveGroup());
  layout->addWidget(buildOffsetsGroup());
  layout->addStretch();

  connect(&moveTo_, &MoveTo::entryChanged, this, &MoveToPage::renderEntry);
  connect(&moveTo_, &MoveTo::holdChanged, this, &MoveToPage::renderHold);
  connect(&offsets_, &AngleOffsets::entryChanged, this, &MoveToPage::renderOffsets);
  connect(&offsets_, &AngleOffsets::changingChanged, this, &MoveToPage::renderCaption);
  // Shows the state the models already have, since no signal announces it; the offsets heading has
  // no text at all until renderCaption has run.
  renderEntry();
  renderHold();
  renderOffsets();
  renderCaption();
}

QWidget* MoveToPage::buildMoveGroup() {
  panDes_ = new SpinnerEntry({"Label4(0)", "Pan", "PanDesLED", "PanDesBut"});
  tiltDes_ = new SpinnerEntry({"Label4(1)", "Tilt", "TiltDesLED", "TiltDesBut"});
  // The page adds the axis, 0 for pan and 1 for tilt, and passes the spinner's k and direction
  // through unchanged. An upward spin with k = 2 on the tilt entry thus becomes moveTo_.spin(1, 2,
  // true). The page does not alter the displayed number itself; it waits for entryChanged.
  connect(panDes_, &SpinnerEntry::spun, this, [this](int k, bool up) { moveTo_.spin(0, k, up); });
  connect(tiltDes_, &SpinnerEntry::spun, this, [this](int k, bool up) { moveTo_.spin(1, k, up); });

  holdPan_ = check("HoldPanCheck", QStringLiteral("Hold Curr Pan"),
                   QStringLiteral("Check to Hold the Current Pan Position for an Absolute Move To"));
  holdTilt_ = check("HoldTiltCheck", QStringLiteral("Hold Curr Tilt"),
                    QStringLiteral("Check to Hold the Current Tilt Position for an Absolute Move To"));
  // toggled also fires when code changes the box, not just on a click, which is why renderHold has
  // to go through setCheckedQuietly.
  connect(holdPan_, &QCheckBox::toggled, &moveTo_, &MoveTo::setHoldPan);
  connect(holdTilt_, &QCheckBox::toggled, &moveTo_, &MoveTo::setHoldTilt);

  auto* center = pages::button(QStringLiteral("CenterBut"), QStringLiteral("Move To Physical Center"),
                               QStringLiteral("Move Platform To The Front And Level (Centered) Position"));
  auto* absolute = pages::button(QStringLiteral("AbsoBut"), QStringLiteral("Move To Absolute Coord"),
                                 QStringLiteral("Move Platform To The Coordinates Entered"));
  auto* delta = pages::button(QStringLiteral("DeltaBut"), QStringLiteral("Move To Delta Coord"),
                              QStringLiteral("Move Platform To The Current Position + The Entered Values"));
  auto* home = pages::button(QStringLiteral("HomeBut"), QStringLiteral("Move To Home (Preset 31)"),
                             QStringLiteral("Move Platform To Home Position (Preset 31)"));
  // The page hands over no coordinates with these commands; the entry is kept in the model and the
  // spinners here merely show it.
  connect(center, &QPushButton::clicked, &moveTo_, &MoveTo::moveToCenter);
  connect(absolute, &QPushButton::clicked, &moveTo_, &MoveTo::moveAbsolute);
  connect(delta, &QPushButton::clicked, &moveTo_, &MoveTo::moveDelta);
  connect(home, &QPushButton::clicked, &moveTo_, &MoveTo::moveHome);

  auto* box = group();
  // Two equal roles for the columns: pan on the left and tilt on the right, while the buttons span
  // both.
  auto* grid = new QGridLayout(box);
  grid->addWidget(pages::heading(QStringLiteral("MoveToHeading"), QStringLiteral("Move To Coordinates")), 0, 0, 1, 2);
  grid->addWidget(panDes_, 1, 0);
  grid->addWidget(tiltDes_, 1, 1);
  grid->addWidget(holdPan_, 2, 0);
  grid->addWidget(holdTilt_, 2, 1);
  grid->addWidget(absolute, 3, 0, 1, 2);
  grid->addWidget(delta, 4, 0, 1, 2);
  grid->addWidget(center, 5, 0, 1, 2);
  grid->addWidget(home, 6, 0, 1, 2);
  // Row 7 is empty and takes the spare height, so the controls stay packed at the top when the tab
  // grows.
  grid->setRowStretch(7, 1);
  return box;
}

QWidget* MoveToPage::buildOffsetsGroup() {
  // Built without text because the heading depends on the model's state.
  offsetsHeading_ = pages::heading(QStringLiteral("Label2(6)"), QString());
  panCor_ = new SpinnerEntry({"Label2(4)", "Pan", "PanCorLED", "PanCorBut"});
  tiltCor_ = new SpinnerEntry({"Label2(5)", "Tilt", "TiltCorLED", "TiltCorBut"});
  // Same axis numbers as for the move-to spinners, but this changes the offset entry, which is
  // separate from the move-to entry.
  connect(panCor_, &SpinnerEntry::spun, this, [this](int k, bool up) { offsets_.spin(0, k, up); });
  connect(tiltCor_, &SpinnerEntry::spun, this, [this](int k, bool up) { offsets_.spin(1, k, up); });

  auto* get = pages::button(QStringLiteral("GetAlignBut"), QStringLiteral("Get Current Offsets"),
                            QStringLiteral("Retrieve The Current Offset Values"));
  auto* zero = pages::button(QStringLiteral("ZeroOffBut"), QStringLiteral("Zero Offsets"),
                             QStringLiteral("Clear Offset Values To Zero"));
  auto* set =
      pages::button(QStringLiteral("SetCorBut"), QStringLiteral("Set Angle Offsets"),
                    QStringLiteral("Align Platform So The Centered Positions Are Offset By The Entered Values"));
  auto* alignCentre = pages::button(QStringLiteral("AlignCenBut"), QStringLiteral("Align To Center"),
                                    QStringLiteral("Align Platform So The Current Position Equals 0/0"));
  auto* alignCoords = pages::button(QStringLiteral("AlignCorBut"), QStringLiteral("Align To Coordinates"),
                                    QStringLiteral("Align Platform So The Current Position Equals The Entered Values"));
  // No result is read back here. Whatever a command changes becomes visible through entryChanged,
  // for the two values, or changingChanged, for the heading.
  connect(get, &QPushButton::clicked, &offsets_, &AngleOffsets::GetOffsets);
  connect(zero, &QPushButton::clicked, &offsets_, &AngleOffsets::zeroOffsets);
  connect(set, &QPushButton::clicked, &offsets_, &AngleOffsets::setAngleOffsets);
  connect(alignCentre, &QPushButton::clicked, &offsets_, &AngleOffsets::alignToCenter);
  connect(alignCoords, &QPushButton::clicked, &offsets_, &AngleOffsets::alignToCoordinates);

  auto* box = group();
  auto* grid = new QGridLayout(box);
  grid->addWidget(offsetsHeading_, 0, 0, 1, 2);
  grid->addWidget(panCor_, 1, 0);
  grid->addWidget(tiltCor_, 1, 1);
  grid->addWidget(get, 2, 0, 1, 2);
  grid->addWidget(zero, 3, 0, 1, 2);
  grid->addWidget(set, 4, 0, 1, 2);
  grid->addWidget(alignCentre, 5, 0, 1, 2);
  grid->addWidget(alignCoords, 6, 0, 1, 2);
  // Takes the spare height as in the move group, which keeps the rows of both groups near the top.
  grid->setRowStretch(7, 1);
  return box;
}

// Both axes are written on every change, as the signal is handled without asking which of them
// moved.
void MoveToPage::renderEntry() {
  panDes_->setValue(moveTo_.panEntry());
  tiltDes_->setValue(moveTo_.tiltEntry());
}

// Either hold option changing refreshes both boxes; setting a box to the state it already has does
// nothing.
void MoveToPage::renderHold() {
  setCheckedQuietly(holdPan_, moveTo_.holdPan());
  setCheckedQuietly(holdTilt_, moveTo_.holdTilt());
}

// Counterpart of renderEntry for the offset values, driven by the offsets model's own
// entryChanged.
void MoveToPage::renderOffsets() {
  panCor_->setValue(offsets_.panOffsetEntry());
  tiltCor_->setValue(offsets_.tiltOffsetEntry());
}

// Runs on changingChanged and not on entryChanged, so the model has to emit the former whenever
// its caption text becomes different.
void MoveToPage::renderCaption() { offsetsHeading_->setText(offsets_.caption()); }

}  // namespace vt
