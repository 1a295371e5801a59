#pragma once
// A station over the in-process simulated unit in virtual time, with its link
// open and polling but no start-up run, so the camera models hold their
// initial values. Records the payload of every one-shot command written and
// hands replies straight to the dispatch table.

#include "LinkFixtures.h"
#include "ManualClock.h"
#include "SimPort.h"
#include "Station.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace vt::test {

// The payload of a one-shot command from its dump ("02 00 60 80 00 E0 03"):
// without STX, address, LRC and ETX; after 1B the dump shows the unstuffed value.
inline QString payloadOfDump(const QString& dump) {
  const QStringList tokens = dump.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList bytes;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == QLatin1String("1B") && i + 1 < tokens.size()) ++i;
    bytes << tokens[i];
  }
  return bytes.mid(2, bytes.size() - 4).join(QLatin1Char(' '));
}

struct CameraRig {
  QTemporaryDir dir;
  ManualClock clock;
  std::unique_ptr<Station> station;
  QStringList commands;  // payloads of the one-shot commands written, "60 80 00"
  QStringList messages;  // "title: text" of every message box

  explicit CameraRig(QStringList cclFolders = {}) {
    StationOptions o;
    o.simulate = true;
    o.settingsDir = dir.path();
    o.clock = &clock;
    o.cclFolders = cclFolders.isEmpty() ? QStringList{dir.path()} : cclFolders;
    station = std::make_unique<Station>(o);
    station->load();
    LinkEngine& link = station->link();
    QObject::connect(&link, &LinkEngine::txDump, [this](const QString& d) { lastDump_ = d; });
    QObject::connect(&link, &LinkEngine::frameWritten, [this](std::uint8_t, bool poll) {
      if (!poll) commands << payloadOfDump(lastDump_);
    });
    QObject::connect(station.get(), &Station::messageRequested, [this](const QString& title, const QString& text) {
      messages << title + QStringLiteral(": ") + text;
    });
    link.setPort(&station->simPort());
    link.openPort(PortConfig{QStringLiteral("sim"), 9600});
    link.startPolling();
  }

  void arm(bool on = true) { station->connection().setUiArmed(on); }

  // Lets the queued commands go out; returns their payloads and forgets them.
  QStringList sent() {
    clock.advanceMs(600);
    return std::exchange(commands, {});
  }

  // A reply as the reception would hand it over: payload, LRC and ETX in RxBuf.
  void reply(const QString& payload) {
    const auto bytes = hex(payload);
    RxBuffer rx{};
    std::copy(bytes.begin(), bytes.end(), rx.begin());
    station->link().dispatch().dispatch(rx, int(bytes.size()) + 2);
  }

 private:
  QString lastDump_;
};

}  // namespace vt::test
