#pragma once
// What a station sent and said, as station tests compare it: the payload of
// every one-shot command written and every message box asked for.

#include "LinkEngine.h"
#include "OpcodeFields.h"
#include "Station.h"

#include <QStringList>

namespace vt::test {

struct CommandLog {
  QStringList commands;  // payloads of the one-shot commands written, "60 80 00"
  QStringList messages;  // "title: text" of every message box

  void watch(Station& station) {
    LinkEngine& link = station.link();
    QObject::connect(&link, &LinkEngine::frameEvent, [this](const FrameEvent& e) {
      if (e.tx && !e.poll) commands << fields::hexText(e.payload);
    });
    QObject::connect(&station, &Station::messageRequested, [this](const QString& title, const QString& text) {
      messages << title + QStringLiteral(": ") + text;
    });
  }
};

}  // namespace vt::test
