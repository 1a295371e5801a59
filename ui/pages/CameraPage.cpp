/*
 * Builds the camera tab and keeps it in step with the camera models. A click, key or typed
 * character is passed on to a model, and the tab's widgets are redrawn from the models when these
 * signal a change, so the models hold the state and the widgets only show it. The build methods
 * create the widgets and store the pointers that the render methods later use, so all building
 * comes before the first rendering. Rendering blocks or avoids the signals that carry user input,
 * which keeps a redraw from being taken for an operator's action.
 */
#include "CameraPage.h"

#include "CameraAnswers.h"
#include "CameraConfig.h"
#include "CameraLists.h"
#include "CameraTransmit.h"
#include "ClickLabel.h"
#include "LensConfig.h"
#include "PageParts.h"
#include "PickCombo.h"
#include "SpinButton.h"
#include "StatusModel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace vt {

namespace {

// Returns the pointer it was given, with its own type, so a widget can be created, named and
// stored in one expression. An empty tip leaves the tool tip as it is.
template <class W>
W* named(W* w, const QString& name, const QString& tip = QString()) {
  w->setObjectName(name);
  if (!tip.isEmpty()) w->setToolTip(tip);
  return w;
}

constexpr int kListLines = 3;  // the answers a list shows at the least

// Builds an object name from a base name and an index: indexed("RXList", 1) gives "RXList(1)".
QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

QLabel* heading(const QString& name, const QString& text) {
  auto* l = named(new QLabel(text), name);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

// The camera number over a column of check boxes: as wide as a box's
// indicator and placed at the column's left, so it stands over the boxes and
// not over their captions.
void addColumnHead(QGridLayout* grid, int column, const QString& name, const QString& text) {
  QLabel* l = heading(name, text);
  // The larger of the two widths, so a number wider than the indicator is not cut.
  l->setFixedWidth(qMax(l->sizeHint().width(), l->style()->pixelMetric(QStyle::PM_IndicatorWidth)));
  grid->addWidget(l, 0, column, Qt::AlignLeft | Qt::AlignBottom);
}

ClickLabel* valueLabel(const QString& name, const QString& tip = QString()) {
  auto* l = named(new ClickLabel, name, tip);
  // The label is created without text and filled by a render method later; the minimum width keeps
  // its column from shrinking to nothing or jumping with short values.
  l->setMinimumWidth(56);
  return l;
}

// Shows a state the model holds; setting it is no click, so nothing is sent.
void showChecked(QAbstractButton* b, bool on) {
  // setChecked() does not emit clicked(), which is what this page listens to, but it does emit
  // toggled(). The blocker holds that back too and ends when the function returns.
  const QSignalBlocker quiet(b);
  b->setChecked(on);
}

}  // namespace

CameraPage::CameraPage(const CameraModels& models, const HelpOpener& openHelp, QWidget* parent)
    : QWidget(parent), models_(models), openHelp_(openHelp) {
  // The tab is full: where larger fonts need more room than the window has,
  // it scrolls rather than lay its controls over each other.
  auto* content = new QWidget;
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content grow with the window. Without it the content would stay at its preferred size
  // and the stretch factors below would have no spare room to share out.
  scroll->setWidgetResizable(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  auto* layout = new QVBoxLayout(content);
  layout->setSpacing(4);
  layout->setContentsMargins(6, 4, 6, 4);
  // The cameras side by side, each with its answers under its reply line; the configuration below.
  auto* cameras = new QHBoxLayout;
  cameras->setSpacing(6);
  cameras->addWidget(buildCamera(0), 1);
  auto* between = new QFrame;
  between->setFrameShape(QFrame::VLine);
  between->setFrameShadow(QFrame::Sunken);
  cameras->addWidget(between);
  cameras->addWidget(buildCamera(1), 1);
  // The cameras take the spare height, which goes to their answer lists; the configuration frames
  // below keep the height they need.
  layout->addLayout(cameras, 1);
  layout->addLayout(buildFrames());
  // The content was created without a parent. The scroll area takes ownership of it here, once its
  // layout is filled.
  scroll->setWidget(content);

  connect(&models_.lists, &CameraLists::changed, this, &CameraPage::renderList);
  connect(&models_.transmit, &CameraTransmit::changed, this, &CameraPage::renderTx);
  connect(&models_.config, &CameraConfig::changed, this, &CameraPage::renderConfig);
  connect(&models_.lens, &LensConfig::changed, this, &CameraPage::renderLens);
  connect(&models_.status, &StatusModel::cameraReplyChanged, this, &CameraPage::renderReply);
  connect(&models_.answers, &CameraAnswers::lineAdded, this, &CameraPage::addAnswer);
  // Masking with 1 keeps the index within the two rows: 0 and 1 stay as they are, and 2 would land
  // on 0.
  connect(&models_.answers, &CameraAnswers::cleared, this,
          [this](int cam) { cams_[std::size_t(cam & 1)].rxList->clear(); });
  // The signals report only later changes, so the present state is drawn once here. The answer
  // lists are not in this loop because buildCamera() has already filled them.
  for (int cam = 0; cam < 2; ++cam) {
    renderList(cam);
    renderTx(cam);
    renderReply(cam);
  }
  renderConfig();
  renderLens();
}

// --- building -------------------------------------------------------------------------

QWidget* CameraPage::buildCamera(int cam) {
  CamRow& r = cams_[std::size_t(cam)];
  CameraLists& lists = models_.lists;
  CameraTransmit& tx = models_.transmit;
  CameraAnswers& answers = models_.answers;
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  r.camTypeBut = named(new QPushButton(QStringLiteral("Set Cam %1 CCL").arg(cam + 1)), indexed("CamTypeBut", cam),
                       QStringLiteral("Load A Camera Control List File"));
  r.label26 = named(new QLabel, indexed("Label26", cam));
  r.label26->setFrameShape(QFrame::Panel);
  r.label26->setFrameShadow(QFrame::Sunken);
  r.label26->setAlignment(Qt::AlignCenter);
  r.label26->setTextFormat(Qt::PlainText);  // a list's title is shown as written, never as markup
  // A long title is cut at the label's end rather than widen the column; its tool tip shows all of it.
  r.label26->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  r.combo = named(new PickCombo, indexed("CamTypeCombo", cam),
                  QStringLiteral("Select A Camera Control List File Or A Camera Command"));
  // The combo's preferred width comes from the 12 characters set below and not from its longest
  // entry, so a list with long commands does not widen the column.
  r.combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  r.combo->setMinimumContentsLength(12);
  r.txBox = named(new QLineEdit, indexed("TXBox", cam), QStringLiteral("Enter TX Data Here, Double-click to Clear"));
  r.txBox->setFont(fixed);
  // The page now sees the box's events before the box does. eventFilter() tells the two boxes
  // apart by the pointers kept in cams_.
  r.txBox->installEventFilter(this);
  r.sendBut = named(new QPushButton(QStringLiteral("TX %1").arg(cam + 1)), indexed("SendBut", cam),
                    QStringLiteral("Parse And Send The TX String"));
  auto* format = named(new QFrame, indexed("FormatFrame1", cam));
  r.hexOp = named(new QRadioButton(QStringLiteral("Hex")), indexed("HexOp1", cam),
                  QStringLiteral("Data In The TX Box Will Be Parsed and Sent As Two Character Per Byte Hex Data"));
  r.ascOp = named(new QRadioButton(QStringLiteral("ASCII")), indexed("AscOp1", cam),
                  QStringLiteral("Data In The TX Box Will Be Parsed and Sent As ASCII (Text) Data"));
  // Adding the two radio buttons to this layout makes the frame their parent. Qt treats radio
  // buttons with a common parent as exclusive, so Hex and ASCII switch each other off without a
  // button group.
  auto* formatLayout = new QHBoxLayout(format);
  formatLayout->setContentsMargins(0, 0, 0, 0);
  formatLayout->addWidget(r.hexOp);
  formatLayout->addWidget(r.ascOp);
  r.crCheck = named(new QCheckBox(QStringLiteral("CR")), indexed("CRCheck", cam),
                    QStringLiteral("Append A Carriage Return To A Transmitted ASCII Command"));
  r.rxLabel = named(new ClickLabel, indexed("RXLabel", cam), QStringLiteral("Double-click to Clear"));
  r.rxLabel->setFont(fixed);
  r.rxLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A reply is shown character for character, even where it looks like markup. With its width
  // ignored below, a long one is cut at the label's end and does not push the column wider.
  r.rxLabel->setTextFormat(Qt::PlainText);
  r.rxLabel->setMinimumHeight(24);
  r.rxLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  r.rxList = named(
      new QListWidget, indexed("RXList", cam),
      QStringLiteral("The Last %1 Answers Of The Camera, With The Time Each Came").arg(CameraAnswers::kMaxAnswers));
  r.rxList->setFont(fixed);
  r.rxList->setUniformItemSizes(true);
  r.rxList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Room for kListLines rows, the frame above and below, and 4 pixels to spare. With a line
  // spacing of 15 and a frame of 1 that is 45 + 2 + 4 = 51 pixels.
  r.rxList->setMinimumHeight(QFontMetrics(fixed).lineSpacing() * kListLines + 2 * r.rxList->frameWidth() + 4);
  auto* clear = named(new QPushButton(QStringLiteral("Clear")), indexed("RXClearBut", cam),
                      QStringLiteral("Clear The Camera's Answer List"));
  auto* copy = named(new QPushButton(QStringLiteral("Copy")), indexed("RXCopyBut", cam),
                     QStringLiteral("Copy The Camera's Answer List To The Clipboard"));
  // Takes over answers the model already holds when the page is built; later ones arrive one at a
  // time through addAnswer().
  for (const QString& line : answers.lines(cam)) r.rxList->addItem(line);

  // The lambdas outlive this method, yet may capture `lists`, `tx` and the like by reference:
  // these are references themselves, so the capture is bound to the model and not to a local
  // variable. The models must therefore exist for as long as the page can receive signals.
  connect(r.camTypeBut, &QPushButton::clicked, this, [&lists, cam] { lists.listFiles(cam); });
  // activated() and textEdited() are emitted for what the operator does, not for setCurrentIndex()
  // or setText(). Using currentIndexChanged() or textChanged() instead would make the choice
  // depend on renderList() and renderTx() blocking every signal, or send rendered values back to
  // the models.
  connect(r.combo, &QComboBox::activated, this, [&lists, cam](int index) { lists.choose(cam, index); });
  connect(r.txBox, &QLineEdit::textEdited, this, [&tx, cam](const QString& t) { tx.setTxText(cam, t); });
  connect(r.txBox, &QLineEdit::returnPressed, this, [&tx, cam] { tx.transmit(cam); });
  connect(r.sendBut, &QPushButton::clicked, this, [&tx, cam] { tx.transmit(cam); });
  connect(r.hexOp, &QRadioButton::clicked, this, [&tx, cam] { tx.setHex(cam, true); });
  connect(r.ascOp, &QRadioButton::clicked, this, [&tx, cam] { tx.setHex(cam, false); });
  connect(r.crCheck, &QCheckBox::clicked, this, [&tx, cam](bool on) { tx.setCr(cam, on); });
  StatusModel& status = models_.status;
  connect(r.rxLabel, &ClickLabel::doubleClicked, this, [&status, cam] { status.clearCameraReply(cam); });
  // Clear goes to the model alone. The list on the page is emptied by the constructor's lambda for
  // cleared(), so the two do not drift apart.
  connect(clear, &QPushButton::clicked, this, [&answers, cam] { answers.clear(cam); });
  // The text comes from the model, so what is selected in the list makes no difference to what is
  // copied.
  connect(copy, &QPushButton::clicked, this,
          [&answers, cam] { QGuiApplication::clipboard()->setText(answers.copyText(cam)); });

  // The widgets above were created without a parent; they get one when the grid and its nested
  // layouts are put into this box, which then deletes them along with itself.
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(3);
  grid->setHorizontalSpacing(4);
  auto* top = new QHBoxLayout;
  top->addWidget(r.camTypeBut);
  top->addWidget(r.combo, 1);
  auto* send = new QHBoxLayout;
  send->addWidget(r.txBox, 1);
  send->addWidget(r.sendBut);
  send->addWidget(format);
  send->addWidget(r.crCheck);
  auto* listButtons = new QVBoxLayout;
  listButtons->setSpacing(2);
  listButtons->addWidget(clear);
  listButtons->addWidget(copy);
  listButtons->addStretch(1);
  grid->addLayout(top, 0, 0, 1, 2);
  grid->addWidget(r.label26, 1, 0, 1, 2);
  grid->addLayout(send, 2, 0, 1, 2);
  grid->addWidget(r.rxLabel, 3, 0, 1, 2);
  grid->addWidget(r.rxList, 4, 0);
  grid->addLayout(listButtons, 4, 1);
  grid->setColumnStretch(0, 1);
  // Row 4 holds the answer list and its buttons, and takes all spare height; the rows above it
  // keep theirs.
  grid->setRowStretch(4, 1);
  return box;
}

// The configuration frames side by side, the help button at the bottom right.
QLayout* CameraPage::buildFrames() {
  auto* help = new QVBoxLayout;
  help->addStretch(1);
  help->addWidget(helpButton(openHelp_, HelpTopic::Camera));
  auto* frames = new QHBoxLayout;
  // The two frames share the width 3 to 2 as far as their minimum sizes allow, and the help column
  // takes only what its button needs.
  frames->addWidget(buildCamConfig(), 3);
  frames->addWidget(buildLens(), 2);
  frames->addLayout(help);
  return frames;
}

QGroupBox* CameraPage::buildCamConfig() {
  auto* frame = named(new QGroupBox(QStringLiteral("Camera Config")), QStringLiteral("CamConfigFrame"));
  auto* layout = new QHBoxLayout(frame);
  layout->addWidget(buildVideoGrid());
  layout->addWidget(buildPortGrid(), 1);
  return frame;
}

// Column 0 belongs to camera 1 and column 1 to camera 2. A row's caption is set on the right-hand
// button only and serves both, which is why camera 1's buttons have an empty one. "Blank Video"
// belongs to neither camera and spans both columns.
QWidget* CameraPage::buildVideoGrid() {
  CameraConfig& cfg = models_.config;
  auto* w = new QWidget;
  auto* grid = new QGridLayout(w);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(1);
  addColumnHead(grid, 0, QStringLiteral("Label2(49)"), QStringLiteral("1"));
  addColumnHead(grid, 1, QStringLiteral("Label2(56)"), QStringLiteral("2"));
  const std::array<QString, 3> videoCaptions{QString(), QStringLiteral("Video Sel"), QStringLiteral("Blank Video")};
  // An explicit group is needed because renderConfig() has to lift the exclusivity for a moment;
  // it finds the group again through vidOption_[0]. The ids equal the option numbers passed to
  // selectVideo().
  auto* group = new QButtonGroup(w);
  for (int i = 0; i < 3; ++i) {
    auto* option = named(new QRadioButton(videoCaptions[std::size_t(i)]), indexed("VidOption", i));
    group->addButton(option, i);
    connect(option, &QRadioButton::clicked, this, [&cfg, i] { cfg.selectVideo(i); });
    vidOption_[std::size_t(i)] = option;
  }
  grid->addWidget(vidOption_[0], 1, 0);
  grid->addWidget(vidOption_[1], 1, 1);
  grid->addWidget(vidOption_[2], 2, 0, 1, 2);
  for (int k = 0; k < 2; ++k) {
    auto* power = named(new QCheckBox(k ? QStringLiteral("Power On") : QString()), indexed("CamPwrCheck", k));
    connect(power, &QCheckBox::clicked, this, [&cfg, k](bool on) { cfg.setPower(k, on); });
    camPwrCheck_[std::size_t(k)] = power;
    grid->addWidget(power, 3, k);
  }
  // AuxCheck(0) and (1) are camera 1's, (2) and (3) camera 2's; a row holds one output of both.
  for (int i = 0; i < 4; ++i) {
    // For i = 3 this gives camera index 1 and output 1: column 1, row 5, caption "Aux 2". The
    // model is still given the flat index i.
    const int cam = i / 2, output = i % 2;
    auto* aux =
        named(new QCheckBox(cam ? QStringLiteral("Aux %1").arg(output + 1) : QString()), indexed("AuxCheck", i));
    connect(aux, &QCheckBox::clicked, this, [&cfg, i](bool on) { cfg.setAux(i, on); });
    auxCheck_[std::size_t(i)] = aux;
    grid->addWidget(aux, 4 + output, cam);
  }
  // Each Get beside the rows it reads: video and power, then the two aux rows.
  auto* getVid = named(new QPushButton(QStringLiteral("Get")), QStringLiteral("GetVidBut"),
                       QStringLiteral("Get The Video Selection And Camera Power From The Unit"));
  auto* getAux = named(new QPushButton(QStringLiteral("Get")), QStringLiteral("GetAuxBut"),
                       QStringLiteral("Get The Auxiliary Outputs From The Unit"));
  connect(getVid, &QPushButton::clicked, this, [&cfg] { cfg.getVideoPower(); });
  connect(getAux, &QPushButton::clicked, this, [&cfg] { cfg.getAuxOutputs(); });
  grid->addWidget(getVid, 2, 2);
  grid->addWidget(getAux, 4, 2, 2, 1, Qt::AlignVCenter);
  auto* store =
      named(new QPushButton(QStringLiteral("Store Video/Power On As Initial")), QStringLiteral("StoreInitBut"),
            QStringLiteral("Store The Above Configuration As The Initial Power Up Configuration"));
  connect(store, &QPushButton::clicked, this, [&cfg] { cfg.storePowerUpState(); });
  grid->addWidget(store, 6, 0, 1, 3);
  grid->setRowStretch(7, 1);
  return w;
}

QWidget* CameraPage::buildPortGrid() {
  CameraConfig& cfg = models_.config;
  auto* w = new QWidget;
  auto* grid = new QGridLayout(w);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* getCam = named(new QPushButton(QStringLiteral("Get Baud/Level")), QStringLiteral("GetCamBut"),
                       QStringLiteral("Get Camera Serial Comm Settings"));
  auto* setCam = named(new QPushButton(QStringLiteral("Set Baud/Level")), QStringLiteral("SetCamBut"));
  auto* getTO = named(new QPushButton(QStringLiteral("Get Cam TO")), QStringLiteral("GetCamTOBut"),
                      QStringLiteral("Get Camera Timeout in mS for Assumed Completed Camera Response"));
  auto* setTO = named(new QPushButton(QStringLiteral("Set Cam TO")), QStringLiteral("SetCamTOBut"));
  connect(getCam, &QPushButton::clicked, this, [&cfg] { cfg.getCameraPorts(); });
  connect(setCam, &QPushButton::clicked, this, [&cfg] { cfg.setCameraPorts(); });
  // Of the four buttons only the two Set buttons are kept, because renderConfig() marks them while
  // settings have not been sent.
  setCam_ = setCam;
  setTO_ = setTO;
  connect(getTO, &QPushButton::clicked, this, [&cfg] { cfg.getCameraTimeouts(); });
  connect(setTO, &QPushButton::clicked, this, [&cfg] { cfg.setCameraTimeouts(); });
  grid->addWidget(getCam, 0, 0, 1, 2);
  grid->addWidget(getTO, 0, 2, 1, 2);
  for (int k = 0; k < 2; ++k) {
    // Two ways of naming meet here. The baud and level labels carry the camera number from 1
    // ("BaudLabel1"), the timeout spin and label the index from 0 ("CamTOLabel(0)"). Code or style
    // sheets that look widgets up by name must use the matching form.
    const QString n = QString::number(k + 1);
    baudLabel_[std::size_t(k)] =
        valueLabel(QStringLiteral("BaudLabel") + n,
                   QStringLiteral("Click to Change Cam %1 Baud Rate Then Press Set Button").arg(n));
    levelLabel_[std::size_t(k)] = valueLabel(
        QStringLiteral("LevelLabel") + n, QStringLiteral("Click to Change Cam %1 Level Then Press Set Button").arg(n));
    auto* spin = named(new SpinButton, indexed("CamTOSpin", k));
    camTOLabel_[std::size_t(k)] = valueLabel(indexed("CamTOLabel", k));
    // A click on a label or an arrow only calls the model. The spin button has no value of its
    // own, so it passes a step of -1 or 1, and the new text appears when renderConfig() reads it
    // back.
    connect(baudLabel_[std::size_t(k)], &ClickLabel::clicked, this, [&cfg, k] { cfg.cycleBaud(k); });
    connect(levelLabel_[std::size_t(k)], &ClickLabel::clicked, this, [&cfg, k] { cfg.toggleLevel(k); });
    connect(spin, &SpinButton::spinDown, this, [&cfg, k] { cfg.spinTimeout(k, -1); });
    connect(spin, &SpinButton::spinUp, this, [&cfg, k] { cfg.spinTimeout(k, 1); });
    grid->addWidget(baudLabel_[std::size_t(k)], 1 + k, 0);
    grid->addWidget(levelLabel_[std::size_t(k)], 1 + k, 1);
    grid->addWidget(spin, 1 + k, 2, Qt::AlignRight);
    grid->addWidget(camTOLabel_[std::size_t(k)], 1 + k, 3);
  }
  grid->addWidget(setCam, 3, 0, 1, 2);
  grid->addWidget(setTO, 3, 2, 1, 2);
  grid->setRowStretch(4, 1);
  return w;
}

QGroupBox* CameraPage::buildLens() {
  LensConfig& lens = models_.lens;
  auto* frame = named(new QGroupBox(QStringLiteral("Lens Configuration")), QStringLiteral("LensFrame"));
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(6, 0, 6, 2);
  grid->setVerticalSpacing(0);
  addColumnHead(grid, 0, QStringLiteral("Label2(47)"), QStringLiteral("1"));
  addColumnHead(grid, 1, QStringLiteral("Label2(48)"), QStringLiteral("2"));
  // Indexed by bit number. The bits in use are 1 to 6, so entry 0 is a filler, and
  // lensCheck_[cam][0] is not set here; loops over the boxes must start at 1, as renderLens()
  // does.
  const std::array<const char*, 7> captions{"",         "Focus Inv", "Focus Rev", "Focus En",
                                            "Zoom Inv", "Zoom Rev",  "Zoom En"};
  // The highest bit comes first because row 7 - bit puts bit 6 (Zoom En) in row 1 and bit 1 (Focus
  // Inv) in row 6. Zoom thus fills rows 1 to 3 and focus rows 4 to 6.
  for (int bit = 6; bit >= 1; --bit) {
    for (int cam = 0; cam < 2; ++cam) {
      auto* box = named(new QCheckBox(cam ? QLatin1String(captions[std::size_t(bit)]) : QString()),
                        indexed(cam ? "Lens2Check" : "Lens1Check", bit),
                        cam ? QStringLiteral("Click To Set Or Clear For Cam 2 Then Press Set")
                            : QStringLiteral("Click To Set Or Clear Then Press Set"));
      connect(box, &QCheckBox::clicked, this, [&lens, cam, bit](bool on) { lens.setChecked(cam, bit, on); });
      lensCheck_[std::size_t(cam)][std::size_t(bit)] = box;
      grid->addWidget(box, 7 - bit, cam);
    }
  }
  // Zoom speeds beside the zoom rows, focus speeds beside the focus rows: heading, labels, spins.
  for (int drive = 0; drive < 2; ++drive) {
    // Drive 0 is zoom, with its heading in row 1 and its numbers in row 2; drive 1 is focus, in
    // rows 4 and 5. Both start level with the first check box row of their drive, so a change to
    // the rows above must be matched here.
    const int row = 1 + 3 * drive;
    grid->addWidget(
        heading(indexed("Label24", drive), drive ? QStringLiteral("Focus Min") : QStringLiteral("Zoom Min")), row, 2, 1,
        2);
    for (int cam = 0; cam < 2; ++cam) {
      const QString n = QString::number(cam + 1);
      auto* label = valueLabel(indexed(drive ? "FocusMinLabel" : "ZoomMinLabel", cam));
      auto* spin = named(new SpinButton, indexed(drive ? "FocusMinSpin" : "ZoomMinSpin", cam),
                         QStringLiteral("Click to Increase or Decrease Cam %1 %2 Minimum Speed Then Press Set")
                             .arg(n, drive ? QStringLiteral("Focus") : QStringLiteral("Zoom")));
      if (drive) {
        connect(spin, &SpinButton::spinDown, this, [&lens, cam] { lens.spinFocusMin(cam, -1); });
        connect(spin, &SpinButton::spinUp, this, [&lens, cam] { lens.spinFocusMin(cam, 1); });
        focusMinLabel_[std::size_t(cam)] = label;
      } else {
        connect(spin, &SpinButton::spinDown, this, [&lens, cam] { lens.spinZoomMin(cam, -1); });
        connect(spin, &SpinButton::spinUp, this, [&lens, cam] { lens.spinZoomMin(cam, 1); });
        zoomMinLabel_[std::size_t(cam)] = label;
      }
      // The spinner beside its number, as tall as it, in the number's row.
      spin->setFixedSize(16, label->sizeHint().height());
      auto* cell = new QHBoxLayout;
      cell->setSpacing(2);
      cell->addWidget(label, 1);
      cell->addWidget(spin);
      grid->addLayout(cell, row + 1, 2 + cam);
    }
  }
  auto* get = named(new QPushButton(QStringLiteral("Get Lens Config")), QStringLiteral("GetLensBut"),
                    QStringLiteral("Get The CUrrent Lens Configuration"));
  auto* set = named(new QPushButton(QStringLiteral("Set Lens Config")), QStringLiteral("SetLensBut"),
                    QStringLiteral("Set The CUrrent Lens Configuration"));
  connect(get, &QPushButton::clicked, this, [&lens] { lens.getLensConfig(); });
  connect(set, &QPushButton::clicked, this, [&lens] { lens.setLensConfig(); });
  setLens_ = set;
  // At the bottom of the frame, Get above Set.
  grid->addWidget(get, 7, 0, 1, 4);
  grid->addWidget(set, 8, 0, 1, 4);
  return frame;
}

// --- input that is not a click ----------------------------------------------------------

bool CameraPage::eventFilter(QObject* watched, QEvent* event) {
  const int cam = watched == cams_[0].txBox ? 0 : watched == cams_[1].txBox ? 1 : -1;
  if (cam < 0) return QWidget::eventFilter(watched, event);
  CameraTransmit& tx = models_.transmit;
  if (event->type() == QEvent::MouseButtonDblClick) {
    tx.clearTx(cam);
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrow keys on the numeric pad carry the keypad modifier, so it is accepted as well as none.
    // With another modifier, as in Shift+Up, or a mixture, the key goes on to the box unchanged.
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) return false;
    if (key->key() == Qt::Key_Up) {
      tx.recallOlder(cam);
      return true;
    }
    if (key->key() == Qt::Key_Down) {
      tx.recallNewer(cam);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- rendering ----------------------------------------------------------------------------

void CameraPage::renderList(int cam) {
  const CameraLists& lists = models_.lists;
  CamRow& r = cams_[std::size_t(cam)];
  r.label26->setText(lists.label(cam));
  // Why a file could not be read; else the title itself, which a narrow column may cut.
  r.label26->setToolTip(lists.labelTip(cam).isEmpty() ? lists.label(cam) : lists.labelTip(cam));
  // Refilling the combo moves its current index several times; the blocker keeps these steps from
  // being signalled as changes.
  const QSignalBlocker quiet(r.combo);
  const QStringList items = lists.items(cam);
  QStringList shown;
  for (int i = 0; i < r.combo->count(); ++i) shown << r.combo->itemText(i);
  // The entries are replaced only when they differ, so a change of title or selection alone leaves
  // them in place.
  if (shown != items) {
    r.combo->clear();
    r.combo->addItems(items);
  }
  // This has to follow the refill: clear() drops the selection, and adding entries to an empty
  // combo makes Qt select the first one. An index of -1 shows none selected.
  r.combo->setCurrentIndex(lists.currentItem(cam));
  r.combo->setEnabled(lists.comboEnabled(cam));
}

void CameraPage::renderTx(int cam) {
  const CameraTransmit& tx = models_.transmit;
  CamRow& r = cams_[std::size_t(cam)];
  // setText() moves the cursor to the end and clears the undo history. Without the comparison, a
  // redraw caused by typing in the middle of a text would throw the cursor to its end after each
  // character.
  if (r.txBox->text() != tx.txText(cam)) r.txBox->setText(tx.txText(cam));
  // Only the button to be lit is set. Its partner goes out through their exclusivity, and a lit
  // radio button could not be switched off directly anyway.
  showChecked(tx.hex(cam) ? r.hexOp : r.ascOp, true);
  showChecked(r.crCheck, tx.cr(cam));
}

void CameraPage::addAnswer(int cam, const QString& line, bool droppedFirst) {
  QListWidget* list = cams_[std::size_t(cam & 1)].rxList;
  // The newest stays in view unless the operator scrolled back to read older ones.
  const bool atEnd = list->verticalScrollBar()->value() == list->verticalScrollBar()->maximum();
  // takeItem() removes the line from the list and hands over its ownership, so it must be deleted
  // here. Dropping the oldest line along with the model keeps the list from growing past it.
  if (droppedFirst) delete list->takeItem(0);
  list->addItem(line);
  if (atEnd) list->scrollToBottom();
}

void CameraPage::renderReply(int cam) {
  cams_[std::size_t(cam & 1)].rxLabel->setText(models_.status.cameraReplyText(cam));
}

// Redraws the settings of both cameras on every change, as it is not told which one changed.
void CameraPage::renderConfig() {
  const CameraConfig& cfg = models_.config;
  // No option is selected until the unit has reported its video state.
  QButtonGroup* group = vidOption_[0]->group();
  // An exclusive group refuses to uncheck its checked button. With the exclusivity lifted, a
  // selection outside 0 to 2, such as -1, leaves all three options off, and 1 gives off, on, off.
  // It is restored afterwards so that a click again switches the other options off.
  group->setExclusive(false);
  for (int i = 0; i < 3; ++i) showChecked(vidOption_[std::size_t(i)], cfg.videoSelection() == i);
  group->setExclusive(true);
  for (int k = 0; k < 2; ++k) {
    showChecked(camPwrCheck_[std::size_t(k)], cfg.powerChecked(k));
    baudLabel_[std::size_t(k)]->setText(cfg.baudLabel(k));
    levelLabel_[std::size_t(k)]->setText(cfg.levelLabel(k));
    camTOLabel_[std::size_t(k)]->setText(cfg.timeoutLabel(k));
  }
  pages::showUnsent(setCam_, cfg.portsUnsent());
  pages::showUnsent(setTO_, cfg.timeoutsUnsent());
  for (int i = 0; i < 4; ++i) showChecked(auxCheck_[std::size_t(i)], cfg.auxChecked(i));
}

// Takes no camera number, so the check boxes and minimum speeds of both cameras are drawn again
// each time.
void CameraPage::renderLens() {
  const LensConfig& lens = models_.lens;
  for (int cam = 0; cam < 2; ++cam) {
    for (int bit = 1; bit <= 6; ++bit)
      showChecked(lensCheck_[std::size_t(cam)][std::size_t(bit)], lens.checked(cam, bit));
    zoomMinLabel_[std::size_t(cam)]->setText(QString::number(lens.zoomMin(cam)));
    focusMinLabel_[std::size_t(cam)]->setText(QString::number(lens.focusMin(cam)));
  }
  pages::showUnsent(setLens_, lens.unsent());
}

}  // namespace vt
