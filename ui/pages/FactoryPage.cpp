#include "FactoryPage.h"

#include "AskFirst.h"
#include "FactoryPassword.h"
#include "FactorySettings.h"
#include "IndexReadings.h"
#include "PageParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vt {

namespace {

using pages::button;
using pages::caption;
using pages::valueLabel;

// The nine bars and their labels, by FactorySettings::Bar.
struct BarNames {
  const char* bar;
  const char* label;
};
// The position in the table is the bar number handed to setBar() and bar(), so the rows must keep
// the order of the enum. The compiler rejects too many rows but accepts too few, and the missing
// ones would then have null names.
constexpr BarNames kBars[FactorySettings::BarCount] = {
    {"PMinScroll", "Label7"},  {"TMinScroll", "Label10"}, {"PMaxScroll", "Label14"},
    {"TMaxScroll", "Label15"}, {"PUPScroll", "Label31"},  {"PDWNScroll", "Label33"},
    {"POFScroll", "Label34"},  {"TUPScroll", "Label30"},  {"TDWNScroll", "Label32"}};

struct Direction {
  const char* caption;
  const char* tip;
};
// Row i belongs to direction i in setDirection() and to bit i of MotorRevCfg(); moving a row would
// put its caption on another setting.
constexpr Direction kDirections[4] = {{"Pan Mtr Reverse", "Reverses Pan Motor Direction"},
                                      {"Tilt Mtr Reverse", "Reverses Tilt Motor Direction"},
                                      {"Pan Res Invert", "Inverts Pan Resolver Direction"},
                                      {"Tilt Res Invert", "Inverts Tilt Resolver Direction"}};

// The box is created without a parent; adding it to a block's layout gives it one, which later
// deletes it. An empty tip leaves it without a tooltip.
QCheckBox* checkBox(const QString& name, const QString& text, const QString& tip = QString()) {
  auto* c = new QCheckBox(text);
  c->setObjectName(name);
  c->setToolTip(tip);
  return c;
}

QLineEdit* secretBox(const QString& name) {
  auto* e = new QLineEdit;
  e->setObjectName(name);
  // The echo mode hides the characters on screen only; text() still returns what was typed, which
  // enterPassword() and changePassword() rely on.
  e->setEchoMode(QLineEdit::Password);
  e->setMinimumWidth(110);
  return e;
}

// The short Get and Set buttons of the motor and encoder blocks.
QPushButton* shortButton(const QString& name, const QString& caption) {
  QPushButton* b = button(name, caption);
  b->setFixedWidth(52);
  return b;
}

QLabel* heading(int index, const QString& text) {
  QLabel* l = caption(index, text);
  // The font is changed on a copy, since font() gives read-only access and the label takes the
  // bold face only through setFont().
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

FactoryPage::FactoryPage(FactorySettings& factory, IndexReadings& readings, FactoryPassword& password,
                         std::function<void()> encoderAlign, QWidget* parent)
    : QWidget(parent),
      factory_(factory),
      readings_(readings),
      password_(password),
      encoderAlign_(std::move(encoderAlign)) {
  FactorySettings& f = factory_;
  for (int b = 0; b < FactorySettings::BarCount; ++b) {
    auto bar = std::make_unique<SettingBar>(QLatin1String(kBars[b].bar), QLatin1String(kBars[b].label));
    bar->onMoved([&f, b](int v) { f.setBar(b, v); });
    bars_.push_back(std::move(bar));
  }

  contents_ = new QWidget;
  contents_->setObjectName(QStringLiteral("FactoryControls"));
  auto* left = new QVBoxLayout;
  left->addWidget(buildMotor());
  left->addWidget(buildEncoder());
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(buildAlignment());
  right->addWidget(buildPasswordChange());
  right->addStretch(1);
  auto* row = new QHBoxLayout(contents_);
  row->addLayout(left, 3);
  row->addWidget(buildDirections(), 1, Qt::AlignTop);
  row->addLayout(right, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buildCover());
  layout->addWidget(contents_);

  connect(&f, &FactorySettings::barsChanged, this, &FactoryPage::renderBars);
  connect(&f, &FactorySettings::flagsChanged, this, &FactoryPage::renderFlags);
  connect(&f, &FactorySettings::directionsChanged, this, &FactoryPage::renderDirections);
  IndexReadings& r = readings_;
  connect(&r, &IndexReadings::readingsChanged, this, &FactoryPage::renderReadings);
  connect(&r, &IndexReadings::runningChanged, this, &FactoryPage::renderReadings);
  connect(&password_, &FactoryPassword::unlockedChanged, this, &FactoryPage::renderLock);

  renderLock();
  renderBars();
  renderFlags();
  renderDirections();
  renderReadings();
}

FactoryPage::~FactoryPage() = default;

// Return in the text box and the Enter button lead to the same method. The stretches of 1 above
// and 2 below hold the row above the middle: of 300 spare pixels about 100 go above it and 200
// below.
QWidget* FactoryPage::buildCover() {
  cover_ = new QGroupBox(QStringLiteral("Enter Password"));
  cover_->setObjectName(QStringLiteral("PassFrame"));
  passText_ = secretBox(QStringLiteral("PassText"));
  auto* enter = button(QStringLiteral("PassEntBut"), QStringLiteral("Enter"));
  connect(enter, &QPushButton::clicked, this, &FactoryPage::enterPassword);
  connect(passText_, &QLineEdit::returnPressed, this, &FactoryPage::enterPassword);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(passText_);
  row->addWidget(enter);
  row->addStretch(1);
  auto* column = new QVBoxLayout(cover_);
  column->addStretch(1);
  column->addLayout(row);
  column->addStretch(2);
  return cover_;
}

QWidget* FactoryPage::buildMotor() {
  auto* box = new QGroupBox;
  auto* grid = new QGridLayout(box);
  grid->addWidget(heading(72, QStringLiteral("Motor Setup")), 0, 0, 1, 3);
  grid->addWidget(caption(54, QStringLiteral("Min Step Rate")), 0, 3, 1, 2, Qt::AlignCenter);
  grid->addWidget(caption(57, QStringLiteral("Max Step Rate")), 0, 5, 1, 2, Qt::AlignCenter);
  FactorySettings& f = factory_;
  const char* axis[2] = {"P", "T"};
  const QString rowCaption[2] = {QStringLiteral("Pan"), QStringLiteral("Tilt")};
  for (int a = 0; a < 2; ++a) {
    auto* get = shortButton(QStringLiteral("Get%1StepBut").arg(QLatin1String(axis[a])), QStringLiteral("Get"));
    auto* set = shortButton(QStringLiteral("Set%1StepBut").arg(QLatin1String(axis[a])), QStringLiteral("Set"));
    connect(get, &QPushButton::clicked, &f, [&f, a] { f.getStepRates(a); });
    connect(set, &QPushButton::clicked, &f, [&f, a] { f.setStepRates(a); });
    setStep_[std::size_t(a)] = set;
    const SettingBar& min = *bars_[std::size_t(a == 0 ? FactorySettings::PanMin : FactorySettings::TiltMin)];
    const SettingBar& max = *bars_[std::size_t(a == 0 ? FactorySettings::PanMax : FactorySettings::TiltMax)];
    const int row = 1 + a;
    grid->addWidget(caption(62 + a, rowCaption[a]), row, 0);
    grid->addWidget(get, row, 1);
    grid->addWidget(set, row, 2);
    grid->addWidget(min.bar(), row, 3);
    grid->addWidget(min.label(), row, 4);
    grid->addWidget(max.bar(), row, 5);
    grid->addWidget(max.label(), row, 6);
  }
  return box;
}

QWidget* FactoryPage::buildEncoder() {
  auto* box = new QGroupBox;
  auto* grid = new QGridLayout(box);
  FactorySettings& f = factory_;
  grid->addWidget(heading(71, QStringLiteral("Encoder Setup")), 0, 0, 1, 2);
  grid->addWidget(caption(66, QStringLiteral("UP Value")), 0, 2, 1, 2, Qt::AlignCenter);
  grid->addWidget(caption(67, QStringLiteral("DOWN Value")), 0, 4, 1, 2, Qt::AlignCenter);
  flags_[FactorySettings::PanEncoder] = checkBox(QStringLiteral("PENCCheck"), QStringLiteral("Enc Used"));
  flags_[FactorySettings::TiltEncoder] = checkBox(QStringLiteral("TENCCheck"), QStringLiteral("Enc Used"));
  flags_[FactorySettings::ContRotation] = checkBox(QStringLiteral("ConCheck"), QStringLiteral("Con Rotation"));
  for (int i = 0; i < FactorySettings::FlagCount; ++i)
    connect(flags_[std::size_t(i)], &QCheckBox::clicked, &f, [&f, i](bool on) { f.setFlag(i, on); });

  const FactorySettings::Bar up[2] = {FactorySettings::PanUp, FactorySettings::TiltUp};
  const FactorySettings::Bar down[2] = {FactorySettings::PanDown, FactorySettings::TiltDown};
  const QString rowCaption[2] = {QStringLiteral("Pan"), QStringLiteral("Tilt")};
  for (int a = 0; a < 2; ++a) {
    const int row = 1 + a;
    grid->addWidget(caption(64 + a, rowCaption[a]), row, 0);
    grid->addWidget(flags_[std::size_t(a)], row, 1);
    grid->addWidget(bars_[up[a]]->bar(), row, 2);
    grid->addWidget(bars_[up[a]]->label(), row, 3);
    grid->addWidget(bars_[down[a]]->bar(), row, 4);
    grid->addWidget(bars_[down[a]]->label(), row, 5);
  }
  grid->addWidget(flags_[FactorySettings::ContRotation], 3, 0, 1, 2);
  grid->addWidget(caption(68, QStringLiteral("Pan Rollover")), 3, 2, 1, 2, Qt::AlignCenter);

  auto* get = shortButton(QStringLiteral("GetResBut"), QStringLiteral("Get"));
  auto* set = shortButton(QStringLiteral("SetResBut"), QStringLiteral("Set"));
  connect(get, &QPushButton::clicked, &f, &FactorySettings::getEncoderSetup);
  connect(set, &QPushButton::clicked, &f, &FactorySettings::setEncoderSetup);
  grid->addWidget(get, 4, 0);
  grid->addWidget(set, 4, 1);
  grid->addWidget(bars_[FactorySettings::PanRollover]->bar(), 4, 2);
  grid->addWidget(bars_[FactorySettings::PanRollover]->label(), 4, 3);
  return box;
}

QWidget* FactoryPage::buildDirections() {
  auto* box = new QGroupBox;
  auto* column = new QVBoxLayout(box);
  FactorySettings& f = factory_;
  auto* get = button(QStringLiteral("GetRevBut"), QStringLiteral("Get Normal/Reverse"),
                     QStringLiteral("Gets Pan & Tilt Motor/Resolver Normal/Reverse Settings"));
  auto* set = button(QStringLiteral("SetRevBut"), QStringLiteral("Set Normal/Reverse"),
                     QStringLiteral("Sets Pan & Tilt Motor/Resolver Normal/Reverse Settings-Not Stored"));
  connect(get, &QPushButton::clicked, &f, &FactorySettings::getDirections);
  connect(set, &QPushButton::clicked, &f, &FactorySettings::setDirections);
  column->addWidget(get);
  for (int i = 0; i < 4; ++i) {
    auto* c = checkBox(QStringLiteral("RevCheck(%1)").arg(i), QLatin1String(kDirections[i].caption),
                       QLatin1String(kDirections[i].tip));
    connect(c, &QCheckBox::clicked, &f, [&f, i](bool on) { f.setDirection(i, on); });
    directions_[std::size_t(i)] = c;
    column->addWidget(c);
  }
  column->addWidget(set);
  return box;
}

QWidget* FactoryPage::buildAlignment() {
  auto* box = new QGroupBox;
  auto* grid = new QGridLayout(box);
  align_ = button(QStringLiteral("InitEncBut"), QStringLiteral("Initial Encoder Align"),
                  QStringLiteral("Factory Encoder Alignment, Be Sure Pan is Centered"));
  connect(align_, &QPushButton::clicked, this, [this] {
    askFirst(this,
             {QStringLiteral("Initial Encoder Align"),
              QStringLiteral("Take the factory encoder alignment anew at the present position?\n\nThe alignment "
                             "the unit holds now is replaced. Pan and tilt must stand at 0/0 first, or every "
                             "angle the unit reports afterwards is off."),
              QStringLiteral("Align")},
             [this] { encoderAlign_(); });
  });
  index_[0] = valueLabel(QStringLiteral("Label39"));
  index_[1] = valueLabel(QStringLiteral("Label40"));
  auto* notice = caption(75, QStringLiteral("Confirm P/T Is At 0/0 Position Before Performing Alignment"));
  notice->setWordWrap(true);
  grid->addWidget(align_, 0, 0, 2, 1);
  grid->addWidget(caption(74, QStringLiteral("Index")), 0, 1);
  grid->addWidget(index_[0], 0, 2);
  grid->addWidget(caption(73, QStringLiteral("Index")), 1, 1);
  grid->addWidget(index_[1], 1, 2);
  grid->addWidget(notice, 2, 0, 1, 3);
  return box;
}

QWidget* FactoryPage::buildPasswordChange() {
  auto* box = new QGroupBox(QStringLiteral("Factory Password"));
  box->setObjectName(QStringLiteral("NewPassFrame"));
  auto* grid = new QGridLayout(box);
  newPass_[0] = secretBox(QStringLiteral("NewPassText(0)"));
  newPass_[1] = secretBox(QStringLiteral("NewPassText(1)"));
  auto* change = button(QStringLiteral("NewPassBut"), QStringLiteral("Change Password"),
                        QStringLiteral("Stores The Password Typed Twice As The New Factory Password"));
  connect(change, &QPushButton::clicked, this, &FactoryPage::changePassword);
  grid->addWidget(new QLabel(QStringLiteral("New")), 0, 0);
  grid->addWidget(newPass_[0], 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Repeat")), 1, 0);
  grid->addWidget(newPass_[1], 1, 1);
  grid->addWidget(change, 2, 1);
  return box;
}

void FactoryPage::enterPassword() {
  // A wrong password leaves the text in the box and the cover in place.
  if (password_.unlock(passText_->text())) passText_->clear();
}

void FactoryPage::changePassword() {
  if (!password_.change(newPass_[0]->text(), newPass_[1]->text())) return;
  for (QLineEdit* e : newPass_) e->clear();
}

void FactoryPage::renderLock() {
  const bool open = password_.unlocked();
  cover_->setVisible(!open);
  contents_->setVisible(open);
}

void FactoryPage::renderBars() {
  const FactorySettings& f = factory_;
  for (int b = 0; b < FactorySettings::BarCount; ++b) bars_[std::size_t(b)]->render(f.bar(b));
  for (int a = 0; a < 2; ++a) pages::showUnsent(setStep_[std::size_t(a)], f.stepRatesUnsent(a));
}

void FactoryPage::renderFlags() {
  for (int i = 0; i < FactorySettings::FlagCount; ++i) flags_[std::size_t(i)]->setChecked(factory_.flag(i));
}

void FactoryPage::renderDirections() {
  const std::uint8_t bits = factory_.MotorRevCfg();
  for (int i = 0; i < 4; ++i) directions_[std::size_t(i)]->setChecked(BitIsSet(bits, i));
}

void FactoryPage::renderReadings() {
  const IndexReadings& r = readings_;
  for (int a = 0; a < 2; ++a) index_[std::size_t(a)]->setText(QString::number(r.reading(a)));
  align_->setEnabled(!r.running());
}

}  // namespace vt
