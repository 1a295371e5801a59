/*
 * Puts the Jog tab together and keeps its widgets in step with three models: jog state, lens
 * status and soft limits. Input from the operator goes straight to the jog and limit models; their
 * change signals, and the lens signal of the status model, call the render methods, which copy the
 * model values back into the widgets. The builders have to run before the first render, because
 * the render methods use the widget pointers that the builders fill in. Strips and limits are
 * addressed by an index from 0 to 3, which selects the table row, the widget and the model value
 * alike.
 */
#include "JogPage.h"

#include "JogModel.h"
#include "JogSurface.h"
#include "SoftLimits.h"
#include "StatusModel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vt {

namespace {

// Object names of one lens strip and of the position label under it.
struct StripInfo {
  const char* box;
  const char* label;
};
// The array index is the strip number given to JogSurface and renderLens. Even entries are zoom
// and odd ones focus, and the first two belong to camera 1; buildJog derives captions and columns
// from that, so the order is fixed.
constexpr StripInfo kStrips[4] = {
    {"ZoomBox1", "Zoom1Label"}, {"FocusBox1", "Focus1Label"}, {"ZoomBox2", "Zoom2Label"}, {"FocusBox2", "Focus2Label"}};

// Caption and tool tip of one soft limit button.
struct LimitInfo {
  const char* caption;
  const char* tip;
};
// The index here is the one passed to SoftLimits, so reordering the entries would make a button
// set a different limit from the one it names.
constexpr LimitInfo kLimits[4] = {
    {"Set CW Soft Limit", "Jog To Desired CW Soft Limit Location And Press To Set"},
    {"Set CCW Soft Limit", "Jog To Desired CCW Soft Limit Location And Press To Set"},
    {"Set Up Soft Limit", "Jog To Desired Up Soft Limit Location And Press To Set"},
    {"Set Down Soft Limit", "Jog To Desired Down Soft Limit Location And Press To Set"},
};

// Returns a label without a parent; the grid it is added to hands it to the page.
QLabel* centred(const QString& text) {
  auto* l = new QLabel(text);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

JogPage::JogPage(JogModel& jog, StatusModel& status, SoftLimits& limits, QWidget* parent)
    : QWidget(parent), jog_(jog), status_(status), limits_(limits) {
  auto* row = new QHBoxLayout(this);
  row->addWidget(buildJog(), 0, Qt::AlignTop);
  row->addSpacing(40);
  row->addWidget(buildSoftLimits(), 0, Qt::AlignTop);
  row->addStretch(1);

  connect(&jog_, &JogModel::changed, this, &JogPage::renderJog);
  connect(&status_, &StatusModel::lensChanged, this, &JogPage::renderLens);
  connect(&limits_, &SoftLimits::changed, this, &JogPage::renderLimits);
  // The signals report later changes only, so each part is rendered once here to fill labels that
  // were built empty.
  renderJog();
  for (int i = 0; i < 4; ++i) renderLens(i);
  renderLimits();
}

QWidget* JogPage::buildJog() {
  auto* w = new QWidget;
  auto* grid = new QGridLayout(w);
  grid->setHorizontalSpacing(10);

  // Strip -1 selects the pad.
  auto* pad = new JogSurface(jog_, -1);
  pad->setObjectName(QStringLiteral("JogBox"));
  grid->addWidget(pad, 0, 0, Qt::AlignCenter);
  label3_ = centred(QString());
  label3_->setObjectName(QStringLiteral("Label3"));
  label3_->setMinimumWidth(125);
  grid->addWidget(label3_, 1, 0);

  for (int i = 0; i < 4; ++i) {
    auto* strip = new JogSurface(jog_, i);
    strip->setObjectName(QLatin1String(kStrips[i].box));
    // Strips 0 and 1 go to columns 1 and 2, strips 2 and 3 to columns 4 and 5. Column 3 stays
    // empty; the camera captions below span the same pairs, so these numbers change together.
    const int column = 1 + i + (i >= 2 ? 1 : 0);  // a gap between the cameras
    grid->addWidget(strip, 0, column, Qt::AlignCenter);
    auto* label = centred(QString());
    label->setObjectName(QLatin1String(kStrips[i].label));
    lensLabels_[std::size_t(i)] = label;
    grid->addWidget(label, 1, column);
    // What the number under a strip is: the lens position it reports.
    auto* drive = centred(i % 2 ? QStringLiteral("focus") : QStringLiteral("zoom"));
    drive->setStyleSheet(QStringLiteral("color: #707070;"));  // a caption, not a value
    grid->addWidget(drive, 2, column);
  }
  grid->addWidget(centred(QStringLiteral("Camera 1")), 3, 1, 1, 2);
  grid->addWidget(centred(QStringLiteral("Camera 2")), 3, 4, 1, 2);
  grid->setColumnMinimumWidth(3, 16);

  sloCheck_ = new QCheckBox(QStringLiteral("Low Speed Jog"));
  sloCheck_->setObjectName(QStringLiteral("SloCheck"));
  connect(sloCheck_, &QCheckBox::toggled, &jog_, &JogModel::setLowSpeed);
  // Spans rows 2 and 3 in the pad's column, beside the drive and camera captions.
  grid->addWidget(sloCheck_, 2, 0, 2, 1, Qt::AlignCenter);
  grid->addWidget(buildKeySpeed(), 4, 0, 1, 6, Qt::AlignLeft);
  return w;
}

// The speed of the jog keys, in per cent of full speed (Shift: full speed).
QWidget* JogPage::buildKeySpeed() {
  auto* w = new QWidget;
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 8, 0, 0);
  keySpeed_ = new QSpinBox;
  keySpeed_->setObjectName(QStringLiteral("KeyJogSpeed"));
  // A new spin box holds 0, so this range lifts it to 1 and emits valueChanged. The model is
  // connected further down, which keeps that 1 from overwriting its stored speed.
  keySpeed_->setRange(1, 100);
  keySpeed_->setSuffix(QStringLiteral(" %"));
  keySpeed_->setToolTip(
      QStringLiteral("Speed Of The Jog Keys (Arrows, Page Up/Down, Home/End); Shift Gives Full Speed"));
  // The arrows and Page Up/Down jog while this tab shows; the value is typed or set with the mouse.
  keySpeed_->setFocusPolicy(Qt::ClickFocus);
  auto* label = new QLabel(QStringLiteral("Key Jog Speed"));
  label->setBuddy(keySpeed_);
  row->addWidget(label);
  row->addWidget(keySpeed_);
  connect(keySpeed_, &QSpinBox::valueChanged, &jog_, &JogModel::setKeyJogSpeed);
  return w;
}

QWidget* JogPage::buildSoftLimits() {
  auto* w = new QWidget;
  auto* grid = new QGridLayout(w);
  auto* heading = new QLabel(QStringLiteral("Set Soft Limits"));
  QFont f = heading->font();
  f.setBold(true);
  heading->setFont(f);
  grid->addWidget(heading, 0, 0, 1, 2);
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(QLatin1String(kLimits[i].caption));
    b->setObjectName(QStringLiteral("SetSLBut(%1)").arg(i));
    b->setToolTip(QLatin1String(kLimits[i].tip));
    b->setMinimumWidth(150);
    // The connection ends if the limits model is destroyed, since that is its context object. The
    // button is a child of the page, so it cannot call the lambda once the page is gone.
    connect(b, &QPushButton::clicked, &limits_, [this, i] { limits_.setLimitHere(i); });
    setButtons_[std::size_t(i)] = b;
    auto* value = new QLabel;
    value->setObjectName(QStringLiteral("Label13(%1)").arg(i));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(70);
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    limitLabels_[std::size_t(i)] = value;
    grid->addWidget(b, 1 + i, 0);
    grid->addWidget(value, 1 + i, 1);
    grid->addWidget(new QLabel(QStringLiteral("\u00B0")), 1 + i, 2);
  }
  grid->addWidget(new QLabel(QStringLiteral("Use SL Override As Required")), 5, 0, 1, 3);
  return w;
}

// Signals are blocked while the controls are set, because toggled and valueChanged lead to the
// model and would send the shown value back as input. The earlier blocking state is restored
// rather than simply cleared.
void JogPage::renderJog() {
  label3_->setText(jog_.axisCaption());
  const bool blocked = sloCheck_->blockSignals(true);
  sloCheck_->setChecked(jog_.lowSpeed());
  sloCheck_->blockSignals(blocked);
  const bool speedBlocked = keySpeed_->blockSignals(true);
  keySpeed_->setValue(jog_.keyJogSpeed());
  keySpeed_->blockSignals(speedBlocked);
}

// The index comes from the status model and has to be 0 to 3; the array access does not check it.
void JogPage::renderLens(int i) { lensLabels_[std::size_t(i)]->setText(status_.lensText(i)); }

// Refreshes all four limits on any change; the model decides the text, whether a value shows and
// whether its button can be pressed.
void JogPage::renderLimits() {
  for (int i = 0; i < 4; ++i) {
    limitLabels_[std::size_t(i)]->setText(limits_.labelText(i));
    limitLabels_[std::size_t(i)]->setVisible(limits_.labelVisible(i));
    setButtons_[std::size_t(i)]->setEnabled(limits_.setButtonEnabled(i));
  }
}

}  // namespace vt
