/*
 * Builds the tab's five blocks and ties them to the models in both directions. A button or moved
 * bar calls a model method, while the model's change signals call render methods that read the
 * model's state back into the widgets. The constructor builds first, connects next and renders
 * last, because the renders use widget pointers without a check and those pointers are filled by
 * the build methods. Setting the centre, homing, the broadcast Set ID and following a new address
 * go through askFirst, with the action passed as a callback.
 */
#include "SetupPage.h"

#include "AskFirst.h"
#include "Housekeeping.h"
#include "IndexReadings.h"
#include "LinkIndicator.h"
#include "MotionProfile.h"
#include "PageParts.h"
#include "UnitIdentity.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vt {

namespace {

using pages::button;
using pages::caption;
using pages::valueLabel;

// The profile's scroll bars and labels in command order, pan then tilt.
struct ProfileNames {
  const char* bar;
  const char* label;
};
// The position in this table is the parameter number given to the model's param() and setParam()
// and also fixes the grid cell, so reordering rows ties a bar to another parameter. More rows than
// MotionProfile::Count do not compile, but fewer would leave null names at the end.
constexpr ProfileNames kProfile[MotionProfile::Count] = {
    {"PSafeScroll", "Label28"}, {"PRampScroll", "Label27"}, {"PDecelScroll", "Label35"}, {"PStopScroll", "Label38"},
    {"TSafeScroll", "Label29"}, {"TRampScroll", "Label21"}, {"TDecelScroll", "Label36"}, {"TStopScroll", "Label37"}};

struct HeaterOption {
  const char* caption;
  const char* tip;
};
// Has rows for modes 0 to 2 only; buildHeater() must not read it for mode 3.
constexpr HeaterOption kHeater[3] = {
    {"Disabled", "Disables the Internal Heater"},
    {"Share Power", "Heater Will Activate As Required But Will Shut Off When Motors Run To Share Power"},
    {"Full Power", "Allows The Heater To Operate With Full Power As Required"}};

// A box without a title is drawn flat. It is returned without a parent, and the layout it is added
// to hands it to the page.
QGroupBox* group(const QString& title = QString()) {
  auto* g = new QGroupBox(title);
  g->setFlat(title.isEmpty());
  return g;
}

}  // namespace

// The models are held by reference and used by the handlers and renders, so they must outlive the
// page.
SetupPage::SetupPage(SetupModels models, QWidget* parent) : QWidget(parent), models_(std::move(models)) {
  auto* lower = new QHBoxLayout;
  lower->addWidget(buildCentre());
  lower->addWidget(buildTimeout());
  lower->addWidget(buildIdentity());
  lower->addWidget(buildHeater());
  auto* layout = new QVBoxLayout(this);
  // The profile is built after the lower blocks but added to the column first, which puts it on
  // top. Build order is free here, as no block reads what another one fills.
  layout->addWidget(buildProfile());
  layout->addLayout(lower);
  layout->addStretch(1);

  connect(&models_.profile, &MotionProfile::changed, this, &SetupPage::renderProfile);
  Housekeeping& h = models_.housekeeping;
  connect(&h, &Housekeeping::centreChanged, this, &SetupPage::renderCentre);
  connect(&h, &Housekeeping::commTimeoutChanged, this, &SetupPage::renderTimeout);
  // The revision label sits in the timeout block, so both signals share one render.
  connect(&h, &Housekeeping::revChanged, this, &SetupPage::renderTimeout);
  connect(&h, &Housekeeping::heaterChanged, this, &SetupPage::renderHeater);
  IndexReadings& r = models_.readings;
  connect(&r, &IndexReadings::readingsChanged, this, &SetupPage::renderReadings);
  // The running state matters to this render because it also enables or disables the homing
  // button.
  connect(&r, &IndexReadings::runningChanged, this, &SetupPage::renderReadings);
  connect(&models_.identity, &UnitIdentity::newIdChanged, this, &SetupPage::renderIdentity);
  connect(&models_.link, &LinkEngine::replyAddressChanged, this, &SetupPage::renderIdentity);

  // The signals only report later changes, so the present state has to be fetched once by hand.
  renderProfile();
  renderCentre();
  renderReadings();
  renderTimeout();
  renderIdentity();
  renderHeater();
}

SetupPage::~SetupPage() = default;

// Grid layout: headings in row 0, pan in row 1, tilt in row 2; Get and Set share column 0 with the
// axis names beside them.
QWidget* SetupPage::buildProfile() {
  auto* box = group();
  auto* grid = new QGridLayout(box);
  const QString headings[4] = {QStringLiteral("Start Speed"), QStringLiteral("Accel/Decel Rate"),
                               QStringLiteral("Ramp Down"), QStringLiteral("Stop Speed")};
  const int headingIndex[4] = {59, 58, 69, 70};
  // Each heading spans a bar column and its label column: c = 3, "Stop Speed", covers columns 8
  // and 9.
  for (int c = 0; c < 4; ++c) grid->addWidget(caption(headingIndex[c], headings[c]), 0, 2 + 2 * c, 1, 2);

  auto* get = button(QStringLiteral("GetRateBut"), QStringLiteral("Get"));
  auto* set = button(QStringLiteral("SetRateBut"), QStringLiteral("Set"));
  MotionProfile& m = models_.profile;
  connect(get, &QPushButton::clicked, &m, &MotionProfile::get);
  connect(set, &QPushButton::clicked, &m, &MotionProfile::set);
  // Kept so that renderProfile() can show on this button whether the profile has unsent changes.
  setRate_ = set;
  grid->addWidget(get, 1, 0);
  grid->addWidget(set, 2, 0);
  grid->addWidget(caption(38, QStringLiteral("Pan")), 1, 1);
  grid->addWidget(caption(45, QStringLiteral("Tilt")), 2, 1);

  for (int p = 0; p < MotionProfile::Count; ++p) {
    // The page owns the SettingBar object, while the grid makes the scroll bar and label children
    // of the box.
    auto bar = std::make_unique<SettingBar>(QLatin1String(kProfile[p].bar), QLatin1String(kProfile[p].label));
    // p is copied because the loop changes it. m refers to the model itself, so capturing it by
    // reference stays valid after this method returns.
    bar->onMoved([&m, p](int v) { m.setParam(p, v); });
    // Four parameters to a row: p = 6 gives row 2 and column 6, so TDecelScroll stands under "Ramp
    // Down" with its label in column 7.
    const int row = 1 + p / 4, column = 2 + 2 * (p % 4);
    grid->addWidget(bar->bar(), row, column);
    grid->addWidget(bar->label(), row, column + 1);
    // Appending in loop order makes profile_[p] the bar of parameter p, which renderProfile()
    // relies on.
    profile_.push_back(std::move(bar));
  }
  return box;
}

QWidget* SetupPage::buildCentre() {
  auto* box = group();
  auto* grid = new QGridLayout(box);
  Housekeeping& h = models_.housekeeping;
  auto* get = button(QStringLiteral("GetCenBut"), QStringLiteral("Get Center Pos"),
                     QStringLiteral("Returns The Pan & Tilt Resolver Center Readings In Resolver Units"));
  auto* set = button(QStringLiteral("SetCenBut"), QStringLiteral("Set Center Pos"),
                     QStringLiteral("Sets The Current Platform Position As Center Position And Aligns The Resolvers"));
  homing_ = button(QStringLiteral("EncHomeBut"), QStringLiteral("Homing Cycle"),
                   QStringLiteral("Realigns Pan to the Index Point, Improves Accuracy"));
  connect(get, &QPushButton::clicked, &h, &Housekeeping::getCentre);
  // Reading the centre goes straight to the model, but replacing it asks first; setCentre() is
  // called only from the callback.
  connect(set, &QPushButton::clicked, this, [this, &h] {
    askFirst(this,
             {QStringLiteral("Set Center Pos"),
              QStringLiteral("Make the present platform position the center position?\n\nThe center the unit "
                             "holds now is replaced and the resolvers are aligned to this position; every angle "
                             "is counted from it from now on."),
              QStringLiteral("Set Center")},
             [&h] { h.setCentre(); });
  });
  // models_.homing must hold a function by the time the callback runs, since calling an empty
  // std::function throws.
  connect(homing_, &QPushButton::clicked, this, [this] {
    askFirst(this,
             {QStringLiteral("Homing Cycle"),
              QStringLiteral("Run the homing cycle?\n\nThe platform pans to its index point to realign pan; a "
                             "move or tour under way is given up and the platform will not stand where it stands "
                             "now."),
              QStringLiteral("Start Homing")},
             [this] { models_.homing(); });
  });

  grid->addWidget(get, 0, 0, 1, 2);
  grid->addWidget(homing_, 0, 2, 1, 2);
  const QString axis[2] = {QStringLiteral("Pan"), QStringLiteral("Tilt")};
  const char* centreNames[2] = {"Label11", "Label12"};
  const char* indexNames[2] = {"Label8", "Label9"};
  // Index 0 is pan and 1 is tilt, here and in the centre(a) and reading(a) calls of the renders.
  // Axis a takes grid row 1 + a, so tilt lands in row 2 with captions 24 and 61.
  for (int a = 0; a < 2; ++a) {
    centre_[std::size_t(a)] = valueLabel(QLatin1String(centreNames[a]));
    index_[std::size_t(a)] = valueLabel(QLatin1String(indexNames[a]));
    grid->addWidget(caption(23 + a, axis[a]), 1 + a, 0);
    grid->addWidget(centre_[std::size_t(a)], 1 + a, 1);
    grid->addWidget(caption(60 + a, QStringLiteral("Index")), 1 + a, 2);
    grid->addWidget(index_[std::size_t(a)], 1 + a, 3);
  }
  grid->addWidget(set, 3, 0, 1, 2);
  return box;
}

QWidget* SetupPage::buildTimeout() {
  auto* box = group();
  auto* grid = new QGridLayout(box);
  Housekeeping& h = models_.housekeeping;
  auto* get = button(QStringLiteral("GetTOBut"), QStringLiteral("Get Comm Timeout"),
                     QStringLiteral("Get Communication Timeout in Seconds (0 = Disabled)"));
  auto* set = button(QStringLiteral("SetTOBut"), QStringLiteral("Set Comm Timeout"),
                     QStringLiteral("Set Communication Timeout in Seconds (0 = Disabled)"));
  auto* rev = button(QStringLiteral("RevBut"), QStringLiteral("Get Firmware Rev"),
                     QStringLiteral("Returns the RTC Time and Date"));
  connect(get, &QPushButton::clicked, &h, &Housekeeping::getCommTimeout);
  connect(set, &QPushButton::clicked, &h, &Housekeeping::sendCommTimeout);
  connect(rev, &QPushButton::clicked, &h, &Housekeeping::getRev);
  timeout_ = std::make_unique<SettingBar>(QStringLiteral("TOScroll"), QStringLiteral("Label17"));
  // Moving the bar calls setCommTimeout() with the new value; sendCommTimeout() is called by the
  // Set button alone.
  timeout_->onMoved([&h](int v) { h.setCommTimeout(v); });
  rev_ = new QLabel;
  rev_->setObjectName(QStringLiteral("RevLabel"));
  // Holds the width when the revision text is short or empty.
  rev_->setMinimumWidth(150);

  grid->addWidget(get, 0, 0, 1, 3);
  grid->addWidget(timeout_->bar(), 1, 0);
  grid->addWidget(timeout_->label(), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("s")), 1, 2);  // the comm timeout is in seconds
  grid->addWidget(set, 2, 0, 1, 3);
  grid->addWidget(rev, 3, 0, 1, 3);
  grid->addWidget(rev_, 4, 0, 1, 3);
  return box;
}

QWidget* SetupPage::buildIdentity() {
  auto* box = group();
  auto* grid = new QGridLayout(box);
  UnitIdentity& u = models_.identity;
  auto* get = button(QStringLiteral("GetIDBut"), QStringLiteral("Broadcast Get ID"),
                     QStringLiteral("Gets the Current Unit ID"));
  auto* broadcast = button(QStringLiteral("BSetIDBut"), QStringLiteral("Broadcast Set ID"),
                           QStringLiteral("Sets a New Unit ID Transmitting the 0 Broadcast ID (Not Network Safe)"));
  auto* addressed = button(QStringLiteral("SetIDBut"), QStringLiteral("Addressed Set ID"),
                           QStringLiteral("Sets a New Unit ID Transmitting The Current ID (Network Safe)"));
  connect(get, &QPushButton::clicked, &u, &UnitIdentity::getId);
  // The ID in the question is read at the click, so it shows the bar's choice at that moment and
  // not the one from when the page was built.
  connect(broadcast, &QPushButton::clicked, this, [this, &u] {
    askFirst(this,
             {QStringLiteral("Broadcast Set ID"),
              QStringLiteral("Give ID %1 to every unit that hears the broadcast?\n\nEach unit on the line "
                             "takes this ID and loses the one it has now. Addressed Set ID changes only the unit "
                             "at the present address.")
                  .arg(u.newId().value),
              QStringLiteral("Set ID")},
             [&u] { u.setIdBroadcast(); });
  });
  // Connected to the model and not to a button, so the offer comes when the model reports that an
  // ID was set, whichever button began it.
  connect(&u, &UnitIdentity::unitIdSet, this, &SetupPage::offerToFollow);
  // Goes to the model without a question, unlike the broadcast above.
  connect(addressed, &QPushButton::clicked, &u, &UnitIdentity::setIdAddressed);
  identity_ = new QLabel;
  identity_->setObjectName(QStringLiteral("Label25"));
  identity_->setMinimumWidth(190);
  newId_ = std::make_unique<SettingBar>(QStringLiteral("IDScroll"), QStringLiteral("Label20"));
  newId_->onMoved([&u](int v) { u.setNewId(v); });

  grid->addWidget(get, 0, 0, 1, 2);
  grid->addWidget(identity_, 1, 0, 1, 2);
  grid->addWidget(newId_->bar(), 2, 0);
  grid->addWidget(newId_->label(), 2, 1);
  grid->addWidget(broadcast, 3, 0, 1, 2);
  grid->addWidget(addressed, 4, 0, 1, 2);
  return box;
}

QWidget* SetupPage::buildHeater() {
  auto* frame = new QGroupBox(QStringLiteral("Heater Mode"));
  frame->setObjectName(QStringLiteral("HeatFrame"));
  auto* column = new QVBoxLayout(frame);
  auto* options = new QButtonGroup(frame);
  Housekeeping& h = models_.housekeeping;
  // heater_ has four places, so kHeaterModes must not exceed 4. The i < 3 test keeps mode 3 from
  // reading past kHeater.
  for (int i = 0; i < kHeaterModes; ++i) {
    auto* op = new QRadioButton(i < 3 ? QLatin1String(kHeater[i].caption) : QString());
    op->setObjectName(QStringLiteral("HeatOp(%1)").arg(i));
    // The group is exclusive by default, so checking one option clears the others, the hidden one
    // included.
    options->addButton(op, i);
    heater_[std::size_t(i)] = op;
    column->addWidget(op);
    if (i == 3) {
      // Mode 3 is never offered: selected, it leaves the three options clear.
      op->setVisible(false);
      // The hidden button is already in the group and in heater_, so renderHeater() can check it.
      // What is skipped is the tip, which has no row in kHeater, and the click handler.
      continue;
    }
    op->setToolTip(QLatin1String(kHeater[i].tip));
    // Uses clicked, which setChecked() does not emit, so showing the model's mode is not taken for
    // a choice by the operator.
    connect(op, &QRadioButton::clicked, &h, [&h, i] { h.chooseHeater(i); });
  }
  auto* get = button(QStringLiteral("GetHeatBut"), QStringLiteral("Get Heater Mode"),
                     QStringLiteral("Gets Pan & Tilt Heater Mode"));
  connect(get, &QPushButton::clicked, &h, &Housekeeping::getHeater);
  column->addWidget(get);
  column->addStretch(1);
  return frame;
}

void SetupPage::renderProfile() {
  const MotionProfile& m = models_.profile;
  // Needs profile_ filled with Count bars, in parameter order.
  for (int p = 0; p < MotionProfile::Count; ++p) profile_[std::size_t(p)]->render(m.param(p));
  pages::showUnsent(setRate_, m.unsent());
}

void SetupPage::renderCentre() {
  for (int a = 0; a < 2; ++a) centre_[std::size_t(a)]->setText(QString::number(models_.housekeeping.centre(a)));
}

void SetupPage::renderReadings() {
  const IndexReadings& r = models_.readings;
  for (int a = 0; a < 2; ++a) index_[std::size_t(a)]->setText(QString::number(r.reading(a)));
  // While a cycle runs the button is disabled, so a second one cannot be started from here.
  homing_->setEnabled(!r.running());
}

void SetupPage::renderTimeout() {
  timeout_->render(models_.housekeeping.commTimeout());
  rev_->setText(models_.housekeeping.revText());
}

// Shows two separate things: the bar holds the ID chosen for the next Set ID, while the text is
// made from the address of the last reply heard.
void SetupPage::renderIdentity() {
  newId_->render(models_.identity.newId());
  identity_->setText(receivedIdentityText(models_.link.replyAddress()));
}

// The mode is used as an index and must lie between 0 and 3. Mode 3 checks the hidden button,
// which clears the visible ones.
void SetupPage::renderHeater() { heater_[std::size_t(models_.housekeeping.heaterMode())]->setChecked(true); }

// The id is the address just set in the unit; currentId() is the one the station still uses, until
// followSetId() is called from the callback.
void SetupPage::offerToFollow(int id) {
  UnitIdentity& u = models_.identity;
  // The first arg() fills both places of %1 and the second fills %2: with id 5 and current address
  // 2, the text says the unit answers at 5, the station talks to 2, and asks whether to talk to 5.
  askFirst(this,
           {QStringLiteral("Unit ID Set"),
            QStringLiteral("The unit now answers at address %1; the station still talks to address %2, where "
                           "no unit may answer any more.\n\nTalk to address %1 from now on?")
                .arg(id)
                .arg(u.currentId()),
            QStringLiteral("Follow To %1").arg(id)},
           [&u] { u.followSetId(); });
}

}  // namespace vt
