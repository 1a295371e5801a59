#pragma once
// What a station sent and said, as station tests compare it: the payload of
// every one-shot command written and every message box asked for.

#include "LinkEngine.h"
#include "Station.h"

#include <QStringList>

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

struct CommandLog {
  QStringList commands;  // payloads of the one-shot commands written, "60 80 00"
  QStringList messages;  // "title: text" of every message box

  void watch(Station& station) {
    LinkEngine& link = station.link();
    QObject::connect(&link, &LinkEngine::txDump, [this](const QString& d) { lastDump_ = d; });
    QObject::connect(&link, &LinkEngine::frameWritten, [this](std::uint8_t, bool poll) {
      if (!poll) commands << payloadOfDump(lastDump_);
    });
    QObject::connect(&station, &Station::messageRequested, [this](const QString& title, const QString& text) {
      messages << title + QStringLiteral(": ") + text;
    });
  }

 private:
  QString lastDump_;
};

}  // namespace vt::test
