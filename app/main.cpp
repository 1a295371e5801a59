// The control station: parses the command line, builds the station and its
// main window, and runs the event loop until Exit has finished. The tools
// that need no window (the bus scan) run before the window system is opened.

#include "CommandLine.h"
#include "Icons.h"
#include "MainWindow.h"
#include "NoDisplay.h"
#include "PortSettings.h"
#include "Station.h"

#include <QApplication>
#include <QTimer>

namespace {

void nameTheProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("vantelor"));
  QCoreApplication::setApplicationVersion(vt::progVersionText());
}

}  // namespace

int main(int argc, char** argv) {
  vt::app::CommandLine commandLine;
  {
    QCoreApplication probe(argc, argv);
    nameTheProgram();
    commandLine.early(probe);
    if (commandLine.tool()) return commandLine.runTool(probe);
  }
  if (!vt::app::displayAvailable(argc, argv)) return vt::app::kNoDisplayExit;
  vt::app::explainWhenTheWindowSystemFails();
  QApplication app(argc, argv);
  nameTheProgram();
  // The menu entry's name, which a desktop matches the windows with; the icon of every window.
  QGuiApplication::setDesktopFileName(QStringLiteral("vantelor"));
  QApplication::setWindowIcon(vt::icons::window());
  if (!commandLine.full(app)) return vt::app::kUsageExit;

  vt::Station station(commandLine.stationOptions());
  // The window exists before the load so that it shows what the load reports
  // (a settings file that cannot be written).
  vt::MainWindow window(station);
  station.load();
  QObject::connect(&station, &vt::Station::exitFinished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  window.show();
  if (commandLine.connectAtLaunch()) QTimer::singleShot(0, &station.session(), &vt::LinkSession::start);
  return app.exec();
}
