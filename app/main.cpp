// The control station: parses the command line, builds the station and its
// main window, and runs the event loop until Exit has finished. With --scan it
// scans the bus instead, without the window system.

#include "BusScan.h"
#include "Endpoint.h"
#include "Icons.h"
#include "MainWindow.h"
#include "PortSettings.h"
#include "SerialPortCtl.h"
#include "Station.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class CommandLine {
 public:
  CommandLine() {
    parser_.setApplicationDescription(QStringLiteral("Dual Camera Remote Control Emulator"));
    parser_.addOptions({help_, version_, simulate_, port_, connect_, fastLink_, log_, scan_, baud_, noGamepad_, remote_});
  }

  // --help and --version answer before the window system is opened, so that
  // they work without a display; other options wait for full().
  void early(const QCoreApplication& app) {
    parser_.parse(app.arguments());
    if (parser_.isSet(help_)) parser_.showHelp();
    if (parser_.isSet(version_)) parser_.showVersion();
  }

  bool scan() const { return parser_.isSet(scan_); }

  // vantelor --scan: the exit code of the scan (2 also when the command line does not say what to scan).
  int runScan(QCoreApplication& app) {
    parser_.process(app);
    const QString device = parser_.value(port_);
    bool ok = true;
    const qint32 baud = parser_.isSet(baud_) ? parser_.value(baud_).toInt(&ok) : 9600;
    if (device.isEmpty() || !ok || baud <= 0) {
      std::fprintf(stderr, "vantelor: --scan needs --port DEVICE and, when given, a positive --baud\n");
      return 2;
    }
    vt::QtClock clock;
    vt::SerialPortCtl port;
    vt::LinkEngine link(clock);
    link.setPort(&port);
    vt::ScanCommand scan(link, [](const QString& line) {
      std::printf("%s\n", qPrintable(line));
      std::fflush(stdout);
    });
    if (!scan.start({device, baud})) {
      std::fprintf(stderr, "vantelor: %s\n", qPrintable(scan.errorText()));
      return 2;
    }
    QObject::connect(&scan, &vt::ScanCommand::done, &app, [](int code) { QCoreApplication::exit(code); });
    return app.exec();
  }

  // Once the window system has taken its own options: a wrong option ends the program here.
  void full(const QCoreApplication& app) {
    parser_.process(app);
    if (parser_.isSet(remote_) && !vt::remote::parseEndpoint(parser_.value(remote_))) {
      std::fprintf(stderr, "vantelor: --remote needs [ADDRESS:]PORT, for instance 8080 or 127.0.0.1:8080\n");
      std::exit(2);
    }
  }

  vt::StationOptions stationOptions() const {
    vt::StationOptions o;
    o.simulate = parser_.isSet(simulate_);
    o.portDevice = parser_.value(port_);
    o.fastLink = parser_.isSet(fastLink_);
    o.logFile = parser_.value(log_);
    o.gamepad = !parser_.isSet(noGamepad_);
    o.remote = parser_.value(remote_);
    return o;
  }
  bool connectAtLaunch() const { return parser_.isSet(connect_); }

 private:
  QCommandLineParser parser_;
  const QCommandLineOption help_{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
  const QCommandLineOption version_{{QStringLiteral("v"), QStringLiteral("version")},
                                    QStringLiteral("Show the version.")};
  const QCommandLineOption simulate_{QStringLiteral("simulate"),
                                     QStringLiteral("Talk to the built-in simulated unit.")};
  const QCommandLineOption port_{
      QStringLiteral("port"),
      QStringLiteral("Talk to this serial device instead of the one the COM choice stands for."),
      QStringLiteral("DEVICE")};
  const QCommandLineOption connect_{QStringLiteral("connect"),
                                    QStringLiteral("Start the link at launch, as if Start was clicked.")};
  const QCommandLineOption fastLink_{
      QStringLiteral("fast-link"),
      QStringLiteral("Send each command as soon as the unit has answered, instead of at the next poll.")};
  const QCommandLineOption scan_{
      QStringLiteral("scan"),
      QStringLiteral("Ask every address 0-99 on --port for its ID, print one line per unit that answers and exit: "
                     "0 when one answered, 1 when none did, 2 when the port cannot be opened. Opens no window.")};
  const QCommandLineOption baud_{QStringLiteral("baud"), QStringLiteral("Line speed of --scan (default 9600)."),
                                 QStringLiteral("B")};
  const QCommandLineOption log_{QStringLiteral("log"),
                                QStringLiteral("Write every frame sent and received to FILE, one line each."),
                                QStringLiteral("FILE")};
  const QCommandLineOption remote_{
      QStringLiteral("remote"),
      QStringLiteral("Switch remote control on for this run: HTTP and WebSocket on PORT, at ADDRESS (default "
                     "127.0.0.1, this computer only). Every request needs the token shown under Link > Remote Control."),
      QStringLiteral("[ADDRESS:]PORT")};
  const QCommandLineOption noGamepad_{QStringLiteral("no-gamepad"),
                                      QStringLiteral("Do not read a gamepad or joystick.")};
};

void nameTheProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("vantelor"));
  QCoreApplication::setApplicationVersion(vt::progVersionText());
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine commandLine;
  {
    QCoreApplication probe(argc, argv);
    nameTheProgram();
    commandLine.early(probe);
    // The scan needs no display: it runs here, before the window system is opened.
    if (commandLine.scan()) return commandLine.runScan(probe);
  }
  QApplication app(argc, argv);
  nameTheProgram();
  // The menu entry's name, which a desktop matches the windows with; the icon of every window.
  QGuiApplication::setDesktopFileName(QStringLiteral("vantelor"));
  QApplication::setWindowIcon(vt::icons::window());
  commandLine.full(app);

  vt::Station station(commandLine.stationOptions());
  // The window exists before the load so that it shows what the load reports
  // (a settings file that cannot be written).
  vt::MainWindow window(station);
  station.load();
  QObject::connect(&station, &vt::Station::exitFinished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  window.show();
  if (commandLine.connectAtLaunch()) QTimer::singleShot(0, &station, &vt::Station::startClicked);
  return app.exec();
}
