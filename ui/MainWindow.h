#pragma once
// The main window VANTELOR: the Port and Baud menus, the Start, Exit, Stop,
// Fault Reset and Protocol Analyzer buttons, the status panel above the tabs
// and the tab control SSTab1. It renders the station and forwards the
// operator's input to it; it computes nothing of the protocol.
//
// There is no close box: any attempt to close the window runs Exit, and the
// windows close once the station reports that Exit has finished.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace vt {

class DataWatch;
class HelpBox;
class ScanDialog;
class NetPortDialog;
class RemoteDialog;
class KeyboardBox;
class Station;
class StatusPanel;
enum class LinkAnswer;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(Station& station, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Containers that the status panel and the tab pages are built into.
  StatusPanel* statusPanel() const { return statusPanel_; }
  QWidget* tabPage(int tab) const;

  // The protocol analyzer window, when it exists.
  DataWatch* dataWatch() const;
  // The help window, once a help text has been opened.
  HelpBox* helpBox() const { return helpBox_; }
  // The result window of "Scan For Units", once a scan has been asked for.
  ScanDialog* scanDialog() const;
  // The "Network Port..." window, once it has been asked for.
  NetPortDialog* netPortDialog() const;
  // "Remote Control...", once it has been opened.
  RemoteDialog* remoteDialog() const;
  // The "Keyboard" window, once it has been opened.
  KeyboardBox* keyboardBox() const { return keyboardBox_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  QMenu* buildPortMenu();
  QMenu* buildBaudMenu();
  QMenu* buildLinkMenu();
  QMenu* buildHelpMenu();
  void buildHotkeys();
  QWidget* buildButtons();
  QTabWidget* buildTabs();
  QWidget* buildPage(int tab);

  void render();
  void renderMenus();
  struct MenuKey {
    int com = 0, baud = 0;
    bool simulated = false, fastLink = false;
    int portsLooked = 0;
    QStringList devices;
    bool logging = false;
    QString logPath;
    bool analyzer = false;
    bool operator==(const MenuKey&) const = default;
  };
  MenuKey menuKey() const;
  void renderDevices();
  void openScan();
  void openNetPort();
  void openRemote();
  void renderStartButton();
  void renderBusy();
  void showTab(int tab);
  void showMessage(const QString& title, const QString& text);
  void showPasswordNotice();
  void openDataWatch();
  void showHelp();
  void showKeyboard();
  void dataWatchClosed();
  void captureReplaced();
  void exitFinished();

  Station& station_;
  std::array<QAction*, 8> comItems_{};
  std::array<QAction*, 6> baudItems_{};
  QAction* simItem_ = nullptr;
  QAction* fastLinkItem_ = nullptr;
  QAction* scanItem_ = nullptr;
  QMenu* devicesMenu_ = nullptr;
  QStringList shownDevices_;  // the texts of the Devices items, rebuilt when they change
  QPointer<ScanDialog> scanDialog_;
  QPointer<NetPortDialog> netPortDialog_;
  QPointer<RemoteDialog> remoteDialog_;
  QPushButton* startBut_ = nullptr;
  StatusPanel* statusPanel_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLabel* linkTarget_ = nullptr;
  QLabel* replugStatus_ = nullptr;
  QLabel* readGaps_ = nullptr;  // what was not read from the unit, with "Read again"
  QString readGapsShown_;
  QLabel* gamepadStatus_ = nullptr;
  QLabel* remoteNote_ = nullptr;
  QLabel* silence_ = nullptr;  // "No reply from unit N for S s"
  QPointer<DataWatch> dataWatch_;
  std::optional<LinkAnswer> shownAnswer_;  // the answer StartBut's picture shows
  std::optional<MenuKey> shownMenus_;      // what the menus were last rendered from
  HelpBox* helpBox_ = nullptr;             // no parent, so that its controls' names stay apart from the main window's
  KeyboardBox* keyboardBox_ = nullptr;     // no parent either
  std::vector<QAction*> hotkeys_;
  bool cursorBusy_ = false;
  bool passwordNoticeShown_ = false;
  bool syncingTab_ = false;
  bool exitDone_ = false;
};

}  // namespace vt
