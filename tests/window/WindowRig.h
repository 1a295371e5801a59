#pragma once
// The main window over a station that talks to the in-process simulated unit
// in virtual time, with its settings in a temporary folder.

#include "MainWindow.h"
#include "ManualClock.h"
#include "Station.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace vt::test {

struct WindowRig {
  QTemporaryDir dir;
  ManualClock clock;
  std::unique_ptr<Station> station;
  std::unique_ptr<MainWindow> window;

  // settingsFile/configFile: contents of VANTELOR.BIN / VANTELOR.INI written before the load;
  // ports: the serial ports the system lists (the system's own when not given).
  explicit WindowRig(const QByteArray& settingsFile = {}, const QByteArray& configFile = {},
                     std::function<QList<PresentPort>()> ports = {}) {
    writeFile(QStringLiteral("VANTELOR.BIN"), settingsFile);
    writeFile(QStringLiteral("VANTELOR.INI"), configFile);
    StationOptions o;
    o.simulate = true;
    o.settingsDir = dir.path();
    o.clock = &clock;
    o.cclFolders = {QStringLiteral(VANTELOR_CCL_DIR)};  // the shipped camera control lists
    o.portLister = std::move(ports);
    station = std::make_unique<Station>(o);
    station->load();
    window = std::make_unique<MainWindow>(*station);
    window->show();
  }

  template <class T = QWidget>
  T* find(const QString& name) const {
    T* w = window->findChild<T*>(name);
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
  }

  QAction* item(const QString& name) const { return find<QAction>(name); }

  void click(const QString& name) const { QTest::mouseClick(find(name), Qt::LeftButton); }

  bool goOnline() {
    click(QStringLiteral("StartBut"));
    return clock.runUntil([this] { return station->tabsEnabled(); }, 20000);
  }

  QByteArray settingsFile() const {
    QFile f(dir.filePath(QStringLiteral("VANTELOR.BIN")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

 private:
  void writeFile(const QString& name, const QByteArray& contents) {
    if (contents.isEmpty()) return;
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contents);
  }
};

}  // namespace vt::test
