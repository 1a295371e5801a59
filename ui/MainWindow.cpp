/*
 * Builds the main window in its constructor and from then on keeps it in step with the station.
 * Input goes out through slots and lambdas to the station, its link session and its models. Their
 * signals come back, above all Station::changed, which runs render(); that reads the state afresh
 * and compares most of it with what is shown before touching a widget. The tool windows are made
 * when first opened. Closing goes through the session's exit and is accepted only once
 * exitFinished() has run.
 */
#include "MainWindow.h"

#include "AboutBox.h"
#include "AskFirst.h"
#include "BringUp.h"
#include "CameraPage.h"
#include "DataWatch.h"
#include "FactoryPage.h"
#include "FactoryPassword.h"
#include "FaultLine.h"
#include "HelpBox.h"
#include "Hotkeys.h"
#include "Icons.h"
#include "JogPage.h"
#include "KeyJogInput.h"
#include "KeyboardBox.h"
#include "LinkIndicator.h"
#include "MoveMonPage.h"
#include "MoveToPage.h"
#include "NetPortDialog.h"
#include "PresetsPage.h"
#include "RemoteDialog.h"
#include "ScanDialog.h"
#include "SetupPage.h"
#include "Station.h"
#include "StatusPanel.h"
#include "ToursPage.h"
#include "UnitBackupDialog.h"
#include "UnitIdSelector.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vt {

namespace {

constexpr QSize kWindowSize(1000, 720);
constexpr int kButtonWidth = 160;

struct TabInfo {
  const char* caption;
  const char* pageName;
};
// Indexed by tab number: entry i names the page that buildPage(i) makes, so the order must follow
// the Tab constants. An entry too few would still compile and leave null strings at the end.
constexpr std::array<TabInfo, TabCount> kTabs{{{"Jog", "JogTab"},
                                               {"Move To", "MoveToTab"},
                                               {"Presets", "PresetsTab"},
                                               {"Tours", "ToursTab"},
                                               {"Camera", "CameraTab"},
                                               {"Setup", "SetupTab"},
                                               {"Move Mon", "MoveMonTab"},
                                               {"Factory", "FactoryTab"}}};

// Made without a parent; the layout in buildButtons() gives it to the column widget. The fixed
// width keeps the column even whatever the captions.
QPushButton* button(const char* name, const QString& text, const QString& tip) {
  auto* b = new QPushButton(text);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(tip);
  b->setFixedWidth(kButtonWidth);
  b->setMinimumHeight(30);
  return b;
}

QAction* checkItem(QMenu* menu, const QString& name, const QString& text) {
  QAction* a = menu->addAction(text);
  a->setObjectName(name);
  a->setCheckable(true);
  return a;
}

void setCheckedQuietly(QAction* a, bool on) {
  // The check marks show the station's state; setting them must not count as a click.
  const bool blocked = a->blockSignals(true);
  a->setChecked(on);
  // Puts back the earlier state instead of plainly unblocking, so a block set by a caller
  // survives.
  a->blockSignals(blocked);
}

// Used for the shortcuts and for the "Keyboard" window, so both come from one list. The callbacks
// refer to the station and its models, which must outlive them.
std::vector<Hotkey> hotkeysOf(Station& station) {
  return hotkeys(station.presets(), station.moveTo(), [&station] { station.stopClicked(); });
}

HelpOpener helpOf(Station& station) {
  return [&station](HelpTopic topic) { station.openHelp(topic); };
}

}  // namespace

// CustomizeWindowHint drops the default title bar buttons and the other hints give back the title
// and the minimise button alone, so there is no maximise or close button. The window is left by
// ExitBut or by a close that reaches closeEvent().
MainWindow::MainWindow(Station& station, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
      station_(station) {
  setObjectName(QStringLiteral("VANTELOR"));
  setWindowIcon(icons::window());
  buildMenus();
  buildHotkeys();
  // A child of this window, deleted with it. The condition is asked again for the keys it routes,
  // so it follows the current tab and the enabling without a connection of its own.
  new KeyJogInput(
      station_.jog(), [this] { return station_.tabsEnabled() && station_.currentTab() == TabJog; }, this);

  auto* top = new QHBoxLayout;
  statusPanel_ =
      new StatusPanel(station_.status(), station_.softLimits(), [this](int i) { return station_.label2(i); });
  // The panel gets its headings through the label2() callback above, so a change in the station
  // has to make it ask again.
  connect(&station_, &Station::changed, statusPanel_, &StatusPanel::renderHeadings);
  statusPanel_->identityRow()->addWidget(
      new UnitIdSelector(station_.unitIdentity(), [this] { return station_.tabsEnabled(); }));
  top->addWidget(statusPanel_, 1);
  top->addWidget(buildButtons());

  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(top);
  layout->addWidget(buildTabs(), 1);
  setCentralWidget(central);
  // Which device Start talks to, so that the simulated unit is never taken for hardware.
  linkTarget_ = new QLabel;
  linkTarget_->setObjectName(QStringLiteral("LinkTarget"));
  linkTarget_->setContentsMargins(0, 0, 10, 0);
  statusBar()->addPermanentWidget(linkTarget_);
  // What the replug watch is doing after the device went away.
  replugStatus_ = new QLabel;
  replugStatus_->setObjectName(QStringLiteral("ReplugStatus"));
  replugStatus_->setContentsMargins(10, 0, 0, 0);
  statusBar()->addWidget(replugStatus_, 1);
  // What the unit did not report when read, and the link that reads it again.
  readGaps_ = new QLabel;
  readGaps_->setObjectName(QStringLiteral("ReadGaps"));
  readGaps_->setTextFormat(Qt::RichText);
  readGaps_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  readGaps_->setToolTip(QStringLiteral("Read Again What The Unit Did Not Report"));
  connect(readGaps_, &QLabel::linkActivated, &station_, &Station::readAgain);
  statusBar()->addWidget(readGaps_, 1);
  statusBar()->addWidget(new FaultLine(station_.status()));
  // How long the unit has not answered, counting.
  silence_ = new QLabel;
  silence_->setObjectName(QStringLiteral("SilenceNote"));
  silence_->setStyleSheet(QStringLiteral("color: #c00000;"));
  silence_->setContentsMargins(10, 0, 10, 0);
  statusBar()->addWidget(silence_);
  // The last command a remote client gave.
  remoteNote_ = new QLabel;
  remoteNote_->setObjectName(QStringLiteral("RemoteNote"));
  remoteNote_->setContentsMargins(0, 0, 10, 0);
  statusBar()->addPermanentWidget(remoteNote_);
  // Which gamepad is read, if any.
  gamepadStatus_ = new QLabel;
  gamepadStatus_->setObjectName(QStringLiteral("GamepadStatus"));
  gamepadStatus_->setContentsMargins(0, 0, 10, 0);
  statusBar()->addPermanentWidget(gamepadStatus_);
  // A grip would have nothing to do in a window of fixed size.
  statusBar()->setSizeGripEnabled(false);
  setFixedSize(kWindowSize);

  connect(&station_, &Station::changed, this, &MainWindow::render);
  connect(&station_.link(), &LinkEngine::answerChanged, this, &MainWindow::renderStartButton);
  connect(&station_, &Station::messageRequested, this, &MainWindow::showMessage);
  // The address travels in the lambda, so a yes applies to the address named in that question,
  // even if another has been offered since.
  connect(&station_, &Station::addressOffered, this, [this](const QString& title, const QString& text, int address) {
    askFirst(this, {title, text, QStringLiteral("Use Address %1").arg(address)},
             [this, address] { station_.useOfferedAddress(address); });
  });
  connect(&station_, &Station::tabChanged, this, [this](int, int current) { showTab(current); });
  connect(&station_, &Station::captureCreated, this, &MainWindow::captureReplaced);
  connect(&station_, &Station::exitFinished, this, &MainWindow::exitFinished);
  connect(&station_.help(), &HelpViewer::opened, this, &MainWindow::showHelp);
  // Comes last, because it writes to the labels, tabs, menu items and shortcuts made above.
  render();
}

// The analyzer, help and keyboard windows are made without a parent, so Qt would not delete them
// with this window; the dialogs made with `this` go by themselves. Those never opened are null,
// which delete ignores. The override cursor belongs to the whole application and would stay after
// the window if it were not restored.
MainWindow::~MainWindow() {
  if (cursorBusy_) QApplication::restoreOverrideCursor();
  delete dataWatch_;
  delete helpBox_;
  delete keyboardBox_;
}

// --- building -----------------------------------------------------------------

QMenu* MainWindow::buildLinkMenu() {
  auto* menu = new QMenu(QStringLiteral("Link"), this);
  menu->setObjectName(QStringLiteral("MenuLink"));
  QAction* remote = menu->addAction(QStringLiteral("Remote Control..."));
  remote->setObjectName(QStringLiteral("MenuRemote"));
  connect(remote, &QAction::triggered, this, &MainWindow::openRemote);
  return menu;
}

// The test on the pointer keeps it to one dialog, brought up again by later calls.
void MainWindow::openRemote() {
  if (!remoteDialog_) remoteDialog_ = new RemoteDialog(station_.remote(), this);
  bringUp(remoteDialog_);
}

void MainWindow::buildMenus() {
  menuBar()->addMenu(buildFileMenu(station_.unitBackup(), this));
  menuBar()->addMenu(buildPortMenu());
  menuBar()->addMenu(buildBaudMenu());
  menuBar()->addMenu(buildLinkMenu());
  menuBar()->addMenu(buildHelpMenu());
}

QMenu* MainWindow::buildPortMenu() {
  auto* menu = new QMenu(QStringLiteral("Port"), this);
  menu->setObjectName(QStringLiteral("MenuPort"));
  menu->setToolTipsVisible(true);
  // COM numbers start at 1 and the array at 0, so COM3 is comItems_[2]. The text given here is
  // only a first one; renderMenus() replaces it with what the port choice says.
  for (int i = 1; i <= 8; ++i) {
    QAction* a = checkItem(menu, QStringLiteral("MenuCOM(%1)").arg(i), QStringLiteral("COM%1").arg(i));
    connect(a, &QAction::triggered, this, [this, i] { station_.session().ports().chooseComPort(i); });
    comItems_[std::size_t(i - 1)] = a;
  }
  // Left empty here; renderDevices() fills it.
  devicesMenu_ = menu->addMenu(QStringLiteral("Devices"));
  devicesMenu_->setObjectName(QStringLiteral("MenuDevices"));
  devicesMenu_->setToolTipsVisible(true);
  QAction* network = menu->addAction(QStringLiteral("Network Port..."));
  network->setObjectName(QStringLiteral("MenuNetwork"));
  network->setToolTip(QStringLiteral("Map the checked COM item to a port on a serial device server"));
  connect(network, &QAction::triggered, this, &MainWindow::openNetPort);
  menu->addSeparator();
  simItem_ = checkItem(menu, QStringLiteral("MenuSim"), QStringLiteral("Simulated Unit"));
  simItem_->setToolTip(QStringLiteral("Start talks to the built-in simulated unit instead of the serial port"));
  // `on` is the mark after the click, so choosing the checked item asks for false.
  connect(simItem_, &QAction::triggered, this, [this](bool on) { station_.session().ports().chooseSimulated(on); });
  menu->addSeparator();
  scanItem_ = menu->addAction(QStringLiteral("Scan For Units"));
  scanItem_->setObjectName(QStringLiteral("MenuScan"));
  scanItem_->setToolTip(QStringLiteral("Ask every address 0-99 for its ID and list the units that answer"));
  connect(scanItem_, &QAction::triggered, this, &MainWindow::openScan);
  // What the system knows of its ports is looked at again as the menu opens.
  connect(menu, &QMenu::aboutToShow, &station_.session().ports(), &PortChoice::refreshPorts);
  return menu;
}

QMenu* MainWindow::buildBaudMenu() {
  auto* menu = new QMenu(QStringLiteral("Baud"), this);
  menu->setObjectName(QStringLiteral("MenuBaud"));
  // The place in kBaudRates is the number used throughout: for baudItems_, for chooseBaudIndex()
  // and for the comparison with checkedBaudIndex() in renderMenus().
  for (std::size_t i = 0; i < kBaudRates.size(); ++i) {
    QAction* a = checkItem(menu, QStringLiteral("MenuBPS(%1)").arg(i), QString::number(kBaudRates[i]));
    connect(a, &QAction::triggered, this, [this, i] { station_.session().ports().chooseBaudIndex(int(i)); });
    baudItems_[i] = a;
  }
  menu->addSeparator();
  fastLinkItem_ = checkItem(menu, QStringLiteral("MenuFastLink"), QStringLiteral("Fast Link"));
  menu->setToolTipsVisible(true);
  fastLinkItem_->setToolTip(
      QStringLiteral("Send each command as soon as the unit has answered, instead of at the next poll"));
  connect(fastLinkItem_, &QAction::triggered, this, [this](bool on) { station_.chooseFastLink(on); });
  return menu;
}

// Both help texts, from wherever the window shows.
QMenu* MainWindow::buildHelpMenu() {
  auto* menu = new QMenu(QStringLiteral("Help"), this);
  menu->setObjectName(QStringLiteral("MenuHelp"));
  QAction* camera = menu->addAction(QStringLiteral("Camera Help"));
  camera->setObjectName(QStringLiteral("MenuCameraHelp"));
  connect(camera, &QAction::triggered, this, [this] { station_.openHelp(HelpTopic::Camera); });
  QAction* tour = menu->addAction(QStringLiteral("Tour Help"));
  tour->setObjectName(QStringLiteral("MenuTourHelp"));
  connect(tour, &QAction::triggered, this, [this] { station_.openHelp(HelpTopic::Tour); });
  QAction* keyboard = menu->addAction(QStringLiteral("Keyboard"));
  keyboard->setObjectName(QStringLiteral("MenuKeyboard"));
  connect(keyboard, &QAction::triggered, this, &MainWindow::showKeyboard);
  menu->addSeparator();
  QAction* about = menu->addAction(QStringLiteral("About"));
  about->setObjectName(QStringLiteral("MenuAbout"));
  connect(about, &QAction::triggered, this,
          [this] { showAbout(this, station_.portSettings().filePath(), station_.config().filePath()); });
  return menu;
}

// Window-wide shortcuts, enabled with the tabs.
void MainWindow::buildHotkeys() {
  // The list is a temporary that lives as long as the loop. connect() copies h.run, so each action
  // keeps a callback of its own.
  for (const Hotkey& h : hotkeysOf(station_)) {
    auto* a = new QAction(h.action, this);
    a->setObjectName(h.name);
    a->setShortcut(QKeySequence(h.keys));
    // The key works whichever control of this window has the focus, but not while a separate
    // window such as the analyzer is active.
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, h.run);
    // These actions are in no menu, and a shortcut works only for an action that belongs to a
    // widget; without this line the keys would do nothing.
    addAction(a);
    hotkeys_.push_back(a);
  }
}

QWidget* MainWindow::buildButtons() {
  // Caption and picture are left out; renderStartButton() sets both from the session and the link.
  startBut_ = button("StartBut", QString(),
                     QStringLiteral("Initialize Communication With The OXL Unit-Make Sure Port and Baud Are Selected"));
  startBut_->setIconSize(QSize(44, 44));
  // Takes the place of the minimum of 30 from button(). 56 leaves 12 pixels over the 44 pixel
  // picture, as 76 does over the 64 pixel sign below.
  startBut_->setFixedHeight(56);
  auto* stop = button("StopBut", QString(), QStringLiteral("Stop An Automated Move Or Tour"));
  stop->setIcon(icons::stopSign());
  stop->setIconSize(QSize(64, 64));
  stop->setFixedHeight(76);
  auto* reset = button("ResetBut", QStringLiteral("Fault Reset"), QStringLiteral("Reset Latching Faults"));
  auto* analyzer =
      button("Command1", QStringLiteral("Protocol Analyzer"), QStringLiteral("Open The Protocol Analyzer Window"));
  auto* exit =
      button("ExitBut", QStringLiteral("Exit"), QStringLiteral("Terminate Communications And Exit The Program"));

  connect(startBut_, &QPushButton::clicked, &station_.session(), &LinkSession::start);
  connect(stop, &QPushButton::clicked, &station_, &Station::stopClicked);
  connect(reset, &QPushButton::clicked, &station_, &Station::resetClicked);
  connect(analyzer, &QPushButton::clicked, this, &MainWindow::openDataWatch);
  // Only asks the session to exit. The windows close later, when exitFinished() is called back.
  connect(exit, &QPushButton::clicked, &station_.session(), &LinkSession::exit);

  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(startBut_);
  layout->addWidget(stop);
  layout->addWidget(reset);
  // Takes up the spare height, which pushes the analyzer and exit buttons to the bottom.
  layout->addStretch();
  layout->addWidget(analyzer);
  layout->addWidget(exit);
  return column;
}

QTabWidget* MainWindow::buildTabs() {
  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("SSTab1"));
  // Pages must be added in order of their numbers: the index in the tab widget and the station's
  // tab number are used as one and the same, in showTab() and tabPage() for instance.
  for (int i = 0; i < TabCount; ++i) {
    const TabInfo& t = kTabs[std::size_t(i)];
    QWidget* page = buildPage(i);
    page->setObjectName(QLatin1String(t.pageName));
    tabs_->addTab(page, QLatin1String(t.caption));
  }
  // Set before the connection is made, so that the opening tab is not reported to the station as a
  // choice.
  tabs_->setCurrentIndex(station_.currentTab());
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    // Skipped while showTab() moves the tabs, or the station would be told of its own change as if
    // the operator had clicked.
    if (!syncingTab_) station_.selectTab(index);
  });
  return tabs_;
}

// Each page is handed the station's own models, not the station, plus callbacks where a click has
// to reach it. The station must therefore outlive the pages.
QWidget* MainWindow::buildPage(int tab) {
  switch (tab) {
    case TabJog:
      return new JogPage(station_.jog(), station_.status(), station_.softLimits());
    case TabMoveTo:
      return new MoveToPage(station_.moveTo(), station_.offsets());
    case TabPresets:
      return new PresetsPage(station_.presets());
    case TabTours:
      return new ToursPage(station_.tours(), station_.tourRunner(), helpOf(station_));
    case TabSetup:
      return new SetupPage({station_.motionProfile(), station_.housekeeping(), station_.indexReadings(),
                            station_.unitIdentity(), station_.link(), [this] { station_.homingClicked(); }});
    case TabMoveMon:
      return new MoveMonPage(station_.moveMonitor());
    case TabFactory:
      return new FactoryPage(station_.factory(), station_.indexReadings(), station_.factoryPassword(),
                             [this] { station_.encoderAlignClicked(); });
    case TabCamera:
      return new CameraPage({station_.cameraLists(), station_.cameraTransmit(), station_.cameraAnswers(),
                             station_.cameraConfig(), station_.lensConfig(), station_.status()},
                            helpOf(station_));
    // An empty page for a number without a case keeps the later tabs at their places.
    default:
      return new QWidget;
  }
}

// Null for a number outside the tabs.
QWidget* MainWindow::tabPage(int tab) const { return tabs_->widget(tab); }
// Null until the first openDataWatch() and again after dataWatchClosed().
DataWatch* MainWindow::dataWatch() const { return dataWatch_; }

// --- rendering ------------------------------------------------------------------

void MainWindow::render() {
  // The station says changed() for many things; caption, menus and status
  // bar are touched only when what they show differs.
  const LinkSession& session = station_.session();
  if (const QString c = session.caption(); c != windowTitle()) setWindowTitle(c);
  if (const QString t = session.ports().linkTarget(); t != linkTarget_->text()) linkTarget_->setText(t);
  if (replugStatus_->text() != session.replugStatus()) replugStatus_->setText(session.replugStatus());
  if (gamepadStatus_->text() != station_.gamepadStatus()) gamepadStatus_->setText(station_.gamepadStatus());
  // Compared with the plain text kept aside, because the label holds it escaped and with the link
  // added; its own text() would differ at each call while there are gaps.
  if (const QString gaps = station_.readGapsText(); gaps != readGapsShown_) {
    readGapsShown_ = gaps;
    // The label takes rich text, so the gaps are escaped to keep any character in them from being
    // read as markup. With no gaps the link disappears too.
    readGaps_->setText(
        gaps.isEmpty() ? QString() : gaps.toHtmlEscaped() + QStringLiteral(" &mdash; <a href=\"read\">Read again</a>"));
  }
  if (remoteNote_->text() != station_.remoteNote()) remoteNote_->setText(station_.remoteNote());
  if (silence_->text() != station_.silenceText()) silence_->setText(station_.silenceText());
  showPasswordNotice();
  // Disables the pages along with the tab bar. The hotkeys are actions of the window, not of the
  // tabs, so they need the loop below.
  tabs_->setEnabled(station_.tabsEnabled());
  for (QAction* a : hotkeys_) a->setEnabled(station_.tabsEnabled());
  showTab(station_.currentTab());
  renderMenus();
  renderStartButton();
  renderBusy();
}

// What the Port and Baud menus and the analyzer's log box show depends on these.
MainWindow::MenuKey MainWindow::menuKey() const {
  // What renderMenus() shows has to be reflected in this key: a value left out could change while
  // the menus stay as they were.
  const PortChoice& ports = station_.session().ports();
  MenuKey k;
  k.com = ports.checkedComPort();
  k.baud = ports.checkedBaudIndex();
  k.simulated = ports.simulated();
  k.fastLink = station_.fastLink();
  k.portsLooked = ports.portsLooked();
  for (int i = 1; i <= 8; ++i) k.devices << ports.deviceFor(i);
  k.logging = station_.frameLogging();
  k.logPath = station_.frameLogPath();
  // Part of the key so that opening or closing the analyzer counts as a change.
  k.analyzer = dataWatch_ != nullptr;
  return k;
}

void MainWindow::renderMenus() {
  MenuKey key = menuKey();
  // shownMenus_ is empty before the first call and after openDataWatch() resets it; either way the
  // menus are then gone through in full.
  if (shownMenus_ && *shownMenus_ == key) return;
  shownMenus_ = std::move(key);
  const PortChoice& ports = station_.session().ports();
  for (int i = 1; i <= 8; ++i) {
    QAction* a = comItems_[std::size_t(i - 1)];
    const ComItem item = ports.comItem(i);
    a->setText(item.text);
    a->setToolTip(item.toolTip);
    // One choice for the next Start: a COM item, or the simulated unit.
    setCheckedQuietly(a, !ports.simulated() && ports.checkedComPort() == i);
  }
  renderDevices();
  // The baud mark stays while the simulated unit is chosen, unlike the COM marks above.
  for (std::size_t i = 0; i < baudItems_.size(); ++i)
    setCheckedQuietly(baudItems_[i], ports.checkedBaudIndex() == int(i));
  setCheckedQuietly(simItem_, ports.simulated());
  setCheckedQuietly(fastLinkItem_, station_.fastLink());
  if (dataWatch_) dataWatch_->showLogging(station_.frameLogging(), station_.frameLogPath());
}

void MainWindow::renderDevices() {
  const PortChoice& ports = station_.session().ports();
  const QList<DeviceItem> items = ports.deviceItems();
  QStringList texts;
  for (const DeviceItem& d : items) texts << d.text;
  // Set ahead of the early return, since the checked COM number can change while the list of ports
  // stays the same.
  devicesMenu_->setToolTip(QStringLiteral("Map COM%1 to one of the serial ports present").arg(ports.checkedComPort()));
  // Rebuilding only for different texts leaves the actions alone otherwise. The isEmpty() test is
  // for a first call with no ports: both lists are empty and equal then, but the line saying so
  // has yet to be added.
  if (texts == shownDevices_ && !devicesMenu_->isEmpty()) return;
  shownDevices_ = texts;
  // Also deletes the old actions, which the menu owns, and their connections with them.
  devicesMenu_->clear();
  for (int i = 0; i < items.size(); ++i) {
    QAction* a = devicesMenu_->addAction(items[i].text);
    a->setObjectName(QStringLiteral("MenuDevice(%1)").arg(i));
    a->setToolTip(QStringLiteral("The chosen COM item stands for %1 from now on").arg(items[i].mapping));
    // i is the place in deviceItems() at this rebuild; a list with other texts brings new actions
    // with new numbers.
    connect(a, &QAction::triggered, this, [this, i] { station_.session().ports().chooseDevice(i); });
  }
  // Greyed, as there is nothing to choose. It also makes the menu count as filled, so the next
  // call with no ports returns early.
  if (items.isEmpty()) devicesMenu_->addAction(QStringLiteral("No serial port found"))->setEnabled(false);
}

// This and the two below are null until the dialog has first been opened.
ScanDialog* MainWindow::scanDialog() const { return scanDialog_; }
RemoteDialog* MainWindow::remoteDialog() const { return remoteDialog_; }

NetPortDialog* MainWindow::netPortDialog() const { return netPortDialog_; }

void MainWindow::openNetPort() {
  if (!netPortDialog_) {
    PortChoice& ports = station_.session().ports();
    // The lambdas refer to the station's PortChoice itself, not to the local name, so they stay
    // valid after this function returns.
    netPortDialog_ = new NetPortDialog(
        {[&ports] { return ports.checkedComPort(); }, [&ports](int com) { return ports.deviceFor(com); },
         [&ports](const QString& url) { return ports.chooseNetworkPort(url); }},
        this);
  }
  // Called for a reused dialog as well, because the checked COM item may have changed since it was
  // last open.
  netPortDialog_->load();
  bringUp(netPortDialog_);
}

void MainWindow::openScan() {
  if (!scanDialog_)
    scanDialog_ = new ScanDialog(
        station_.session().busScan(), [this] { return station_.session().scanStatus(); },
        [this](int row) { station_.useScannedUnit(row); }, this);
  bringUp(scanDialog_);
  // Asked for after the dialog is up, so that it can show the scan from the start. Choosing the
  // menu item again asks for a scan again, with the same dialog.
  station_.session().scanForUnits();
}

void MainWindow::renderStartButton() {
  // The icon flips with the replies; the button changes only when what it shows does.
  if (const QString c = station_.session().startCaption(); startBut_->text() != c) startBut_->setText(c);
  // Called from render() and for each answerChanged. shownAnswer_ holds nothing before the first
  // call, so no answer equals it and the picture is set at least once.
  if (shownAnswer_ == station_.link().answer()) return;
  shownAnswer_ = station_.link().answer();
  // For Untold the picture is a null icon, which leaves the caption alone on the button.
  startBut_->setIcon(linkPicture(*shownAnswer_));
}

void MainWindow::renderBusy() {
  // Kept balanced: one override while the station is busy, restored once.
  if (station_.busy() == cursorBusy_) return;
  // Qt stacks override cursors: three render() calls while busy would, without the test above,
  // push three, and the one restore would leave two. The flag also tells the destructor whether
  // one is still set.
  cursorBusy_ = station_.busy();
  if (cursorBusy_)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void MainWindow::showTab(int tab) {
  // After a click the tabs have already moved, so the station's tabChanged ends here.
  if (tabs_->currentIndex() == tab) return;
  // setCurrentIndex() emits currentChanged before it returns, so the flag need only be up around
  // that call.
  syncingTab_ = true;
  tabs_->setCurrentIndex(tab);
  syncingTab_ = false;
}

// A damaged factory password entry is told once, in the status bar: the
// station goes on with the default, and nothing waits for the operator.
void MainWindow::showPasswordNotice() {
  if (passwordNoticeShown_) return;
  const QString notice = station_.factoryPassword().notice();
  // Returns with the flag still down, so a notice that turns up by a later render() is shown then.
  if (notice.isEmpty()) return;
  // Given no timeout, so it stays until another message replaces or clears it. Meanwhile it hides
  // the labels added with addWidget(), but not the permanent ones.
  statusBar()->showMessage(notice);
  passwordNoticeShown_ = true;
}

void MainWindow::showMessage(const QString& title, const QString& text) {
  // Window-modal, shown without waiting for it: the link runs on meanwhile.
  auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
  // No pointer to the box is kept, so it has to delete itself when closed. Two messages in a row
  // give two boxes.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

// --- the protocol analyzer ------------------------------------------------------

void MainWindow::openDataWatch() {
  // Comes first because the window is built on a model. A captureCreated sent from here at the
  // first opening would find dataWatch_ null and be passed over; the constructor hands over the
  // model in that case.
  CaptureModel& model = station_.openCapture();
  if (!dataWatch_) {
    dataWatch_ = new DataWatch(&model, &station_.analyzer());
    connect(dataWatch_, &DataWatch::closed, this, &MainWindow::dataWatchClosed);
    connect(dataWatch_, &DataWatch::logToggled, &station_, &Station::setFrameLogging);
    // A new window knows nothing of the frame log, so it is told before it comes up.
    dataWatch_->showLogging(station_.frameLogging(), station_.frameLogPath());
    // Makes the next renderMenus() run in full, whatever key was stored before.
    shownMenus_.reset();
  }
  bringUp(dataWatch_);
}

void MainWindow::dataWatchClosed() {
  // The window deletes itself; its state goes with it.
  dataWatch_ = nullptr;
  // The pointer is cleared before this call, so nothing it sets off, such as a render(), reaches
  // the closing window.
  station_.discardCapture();
}

void MainWindow::captureReplaced() {
  // Does nothing without a window, or when the window already has this very model.
  if (dataWatch_ && dataWatch_->model() != station_.capture()) dataWatch_->setModel(station_.capture());
}

// --- the help window --------------------------------------------------------------

void MainWindow::showHelp() {
  if (!helpBox_) helpBox_ = new HelpBox(station_.help());
  // Neither topic nor text is passed: the menu and the page buttons go through openHelp(), the
  // viewer's opened signal leads here, and the window takes the text from the viewer.
  helpBox_->present();
}

void MainWindow::showKeyboard() {
  if (!keyboardBox_) keyboardBox_ = new KeyboardBox(hotkeysOf(station_));
  bringUp(keyboardBox_);
}

// --- closing ----------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
  // Window manager, log-out or code: closing means Exit. The window goes only
  // once Exit has finished; Exit may finish at once when no port is open.
  if (!exitDone_) station_.session().exit();
  // Read a second time because exit() may have run exitFinished() within the call above. If it
  // did, this event closes the window. If not, the event is refused, and the close that
  // exitFinished() queues comes back with the flag set and does not call exit() again.
  if (exitDone_)
    event->accept();
  else
    event->ignore();
}

void MainWindow::exitFinished() {
  // Set before any window is asked to close, as closeEvent() refuses without it. All windows are
  // closed, not just this one, because the analyzer, help and keyboard windows have no parent and
  // would stay open. With this window as the timer's context, the call is dropped if the window
  // goes first.
  exitDone_ = true;
  // Queued: Exit may finish inside a close event of this very window.
  QTimer::singleShot(0, this, [] { QApplication::closeAllWindows(); });
}

}  // namespace vt
