#pragma once
// The main window over a station that talks to the in-process simulated unit
// in virtual time, with its settings in a temporary folder.

#include "MainWindow.h"
#include "ManualClock.h"
#include "Station.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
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

  // A message box is about to open: the offscreen platform says once that it
  // cannot pass the box's size hints on, which is no fault of the station.
  static void expectBox() { QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()"); }

  // Answers the open "ask first" question (yes: its own button, else Cancel);
  // false when no question is open.
  bool answer(bool yes) const {
    for (auto* box : window->findChildren<QMessageBox*>(QStringLiteral("AskFirst"))) {
      if (!box->isVisible()) continue;
      auto* b = box->findChild<QAbstractButton*>(yes ? QStringLiteral("AskFirstYes") : QStringLiteral("AskFirstNo"));
      if (!b) return false;
      b->click();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return true;
    }
    return false;
  }
  // The text of the open question, empty when none is open.
  QString question() const {
    for (auto* box : window->findChildren<QMessageBox*>(QStringLiteral("AskFirst")))
      if (box->isVisible()) return box->text();
    return {};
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
