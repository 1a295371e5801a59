// Saves pictures of the station's windows: the main window online against
// the simulated unit (also before and just after Start), the Jog tab while
// the platform is jogged towards a limit, the Setup tab, the Factory tab
// locked and unlocked, the protocol analyzer, the Tours tab with tour 1
// running, the open Port menu, the Move To
// and Presets tabs with a move under way, the Camera tab after the simulated
// camera answered a command picked from the shipped list, the Move Mon tab
// after a few moves, both help windows, the "Keyboard" window, and the window with its message once
// the port has been lost.
// Usage (no display needed): xvfb-run -a vantelor_grab_screens OUTPUT_DIR

#include "Bytes.h"
#include "DataWatch.h"
#include "FactoryPassword.h"
#include "HelpBox.h"
#include "KeyboardBox.h"
#include "MainWindow.h"
#include "MoveTo.h"
#include "PresetTable.h"
#include "SimPort.h"
#include "SimUnit.h"
#include "Station.h"
#include "StatusPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

void save(QWidget* w, const QString& path) {
  if (!w->grab().save(path)) std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

// Queues the absolute move 33 to the angles, in degrees.
void moveTo(vt::Station& s, double pan, double tilt) {
  const std::int16_t p = vt::encodeAngle(pan), t = vt::encodeAngle(tilt);
  s.link().command({0x33, vt::lowByte(p), vt::highByte(p), vt::lowByte(t), vt::highByte(t)});
}

void trigger(QWidget& w, const char* action) { w.findChild<QAction*>(QLatin1String(action))->trigger(); }

// Four moves, the second cut short by the third; then the Move Mon tab and both help windows.
void grabMoveMonAndHelp(vt::MainWindow& window, vt::Station& station, const QDir& out, std::function<void()> next) {
  station.selectTab(vt::TabMoveMon);
  window.findChild<QPushButton*>(QStringLiteral("MoveMonBut"))->click();
  moveTo(station, 10, 5);
  QTimer::singleShot(4000, [&window, &station, out, next] {
    moveTo(station, 60, 20);
    QTimer::singleShot(400, [&window, &station, out, next] {
      moveTo(station, -20, 3);
      QTimer::singleShot(6000, [&window, &station, out, next] {
        moveTo(station, 0, 0);
        QTimer::singleShot(500, [&window, out, next] {
          save(&window, out.filePath(QStringLiteral("movemon.png")));
          trigger(window, "MenuCameraHelp");
          save(window.helpBox(), out.filePath(QStringLiteral("help-camera.png")));
          trigger(window, "MenuTourHelp");
          save(window.helpBox(), out.filePath(QStringLiteral("help-tour.png")));
          window.helpBox()->hide();
          trigger(window, "MenuKeyboard");
          save(window.keyboardBox(), out.filePath(QStringLiteral("keyboard.png")));
          window.keyboardBox()->hide();
          next();
        });
      });
    });
  });
}

// Camera 1: the shipped hex list, "Zoom Tele", TX 1; camera 2: the ASCII example with CR.
// Once the answers are shown and saved, next runs.
void grabCameraTab(vt::MainWindow& window, vt::Station& station, const QDir& out, std::function<void()> next) {
  station.selectTab(vt::TabCamera);
  auto pick = [&](int cam, const QString& file, const QString& command) {
    window.findChild<QPushButton*>(QStringLiteral("CamTypeBut(%1)").arg(cam))->click();
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("CamTypeCombo(%1)").arg(cam));
    combo->activated(combo->findText(file));
    combo->activated(combo->findText(command));
  };
  pick(0, QStringLiteral("BlockCamera.CCL"), QStringLiteral("Zoom Tele"));
  pick(1, QStringLiteral("AsciiExample.CCL"), QStringLiteral("Zoom In"));
  window.findChild<QAbstractButton*>(QStringLiteral("CRCheck(1)"))->click();
  window.findChild<QPushButton*>(QStringLiteral("SendBut(0)"))->click();
  window.findChild<QPushButton*>(QStringLiteral("SendBut(1)"))->click();
  // A second command for camera 1, so that its answer list shows more than one answer.
  QTimer::singleShot(1000, [&window, pick] {
    pick(0, QStringLiteral("BlockCamera.CCL"), QStringLiteral("Inquire Zoom Position"));
    window.findChild<QPushButton*>(QStringLiteral("SendBut(0)"))->click();
    window.findChild<QPushButton*>(QStringLiteral("SendBut(1)"))->click();
  });
  QTimer::singleShot(2500, [&window, out, next] {
    save(&window, out.filePath(QStringLiteral("camera.png")));
    next();
  });
}

void mouse(QWidget* w, QEvent::Type type, QPointF at) {
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The Move To tab with an absolute move to -60 / 20 under way, then the
// Presets tab with a preset being recalled; then next.
void grabPositioning(vt::Station& station, vt::MainWindow& window, const QDir& out, std::function<void()> next) {
  station.selectTab(vt::TabMoveTo);
  vt::MoveTo& moveTo = station.moveTo();
  for (int i = 0; i < 6; ++i) moveTo.spin(0, 3, false);
  for (int i = 0; i < 2; ++i) moveTo.spin(1, 3, true);
  moveTo.moveAbsolute();
  // next is copied: this function returns before the timers fire.
  QTimer::singleShot(1200, [&station, &window, &out, next] {
    save(&window, out.filePath(QStringLiteral("moveto.png")));
    station.selectTab(vt::TabPresets);
    station.presets().selectRow(3);
    station.presets().recallPreset(3);
    QTimer::singleShot(1200, [&window, &out, next] {
      save(&window, out.filePath(QStringLiteral("presets.png")));
      next();
    });
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  const QDir out(args.size() > 1 ? args[1] : QStringLiteral("."));
  QTemporaryDir settings;
  // A factory password of its own, so that the pictures show the unlocked tab.
  const QString password = QStringLiteral("grab");
  QFile ini(QDir(settings.path()).filePath(QStringLiteral("VANTELOR.INI")));
  if (ini.open(QIODevice::WriteOnly))
    ini.write("[Factory]\nPassword=" + vt::FactoryPassword::makeEntry(password).toLatin1() + "\n");
  ini.close();

  vt::StationOptions options;
  options.simulate = true;
  options.settingsDir = settings.path();
  options.cclFolders = {QStringLiteral(VANTELOR_CCL_DIR)};
  vt::Station station(options);
  station.load();
  vt::MainWindow window(station);
  window.show();
  save(&window, out.filePath(QStringLiteral("main-offline.png")));
  station.session().start();
  save(&window, out.filePath(QStringLiteral("main-starting.png")));

  auto* poll = new QTimer(&app);
  QObject::connect(poll, &QTimer::timeout, [&] {
    if (!station.tabsEnabled()) return;
    poll->stop();
    // Up and to the right, fast: the platform turns CW and climbs towards the up limit.
    QWidget* pad = window.findChild<QWidget*>(QStringLiteral("JogBox"));
    mouse(pad, QEvent::MouseButtonPress, QPointF(112, 30));
    QTimer::singleShot(2600, [&, pad] {
      save(&window, out.filePath(QStringLiteral("jog-moving.png")));
      mouse(pad, QEvent::MouseButtonRelease, QPointF(112, 30));
      window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    QTimer::singleShot(4500, [&] {
      save(&window, out.filePath(QStringLiteral("main.png")));
      save(window.statusPanel(), out.filePath(QStringLiteral("panel.png")));
      station.selectTab(vt::TabSetup);
      save(&window, out.filePath(QStringLiteral("setup.png")));
      station.selectTab(vt::TabFactory);
      save(&window, out.filePath(QStringLiteral("factory-locked.png")));
      window.findChild<QLineEdit*>(QStringLiteral("PassText"))->setText(password);
      window.findChild<QPushButton*>(QStringLiteral("PassEntBut"))->click();
      save(&window, out.filePath(QStringLiteral("factory.png")));
      save(window.dataWatch(), out.filePath(QStringLiteral("analyzer.png")));
      // The start-up's commands and replies decoded, without the polls between them.
      auto* hidePolls = window.dataWatch()->findChild<QCheckBox*>(QStringLiteral("HidePolls"));
      hidePolls->setChecked(true);
      save(window.dataWatch(), out.filePath(QStringLiteral("analyzer-commands.png")));
      hidePolls->setChecked(false);
      // Tour 1 running: the platform on its way from preset to preset.
      station.selectTab(vt::TabTours);
      window.findChild<QPushButton*>(QStringLiteral("ExecScriptBut"))->click();
    });
    QTimer::singleShot(11500, [&] {
      save(&window, out.filePath(QStringLiteral("tours-running.png")));
      QMenu* port = window.findChild<QMenu*>(QStringLiteral("MenuPort"));
      port->popup(window.mapToGlobal(QPoint(0, window.menuBar()->height())));
      QTimer::singleShot(300, [&, port] {
        save(port, out.filePath(QStringLiteral("menu.png")));
        port->close();
        window.dataWatch()->close();
        grabPositioning(station, window, out, [&] {
          grabCameraTab(window, station, out, [&] {
            grabMoveMonAndHelp(window, station, out, [&] {
              // A latching fault: the tilt axis timed out.
              station.simUnit().setFault(vt::sim::Tilt, vt::sim::kTimeoutFault, true);
              QTimer::singleShot(600, [&] {
              save(window.statusPanel(), out.filePath(QStringLiteral("panel-fault.png")));
              save(&window, out.filePath(QStringLiteral("main-fault.png")));
              // The unit falls silent for a while: what the panel shows is its last report.
              station.simUnit().faults().silent = true;
              QTimer::singleShot(2600, [&] {
              save(window.statusPanel(), out.filePath(QStringLiteral("panel-stale.png")));
              save(&window, out.filePath(QStringLiteral("main-stale.png")));
              station.simUnit().faults().silent = false;
              // The port goes away under the connected station, as a pulled adapter does.
              station.simPort().ClosePort();
              emit station.simPort().PortLost(QStringLiteral("device gone"));
              QTimer::singleShot(300, [&] {
                save(&window, out.filePath(QStringLiteral("main-lost.png")));
                if (auto* box = window.findChild<QMessageBox*>())
                  save(box, out.filePath(QStringLiteral("lost-message.png")));
                QApplication::quit();
              });
              });
              });
            });
          });
        });
      });
    });
  });
  poll->start(100);
  QTimer::singleShot(90000, [] { QApplication::exit(1); });
  return app.exec();
}
