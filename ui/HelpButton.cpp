/*
 * Makes a button whose texts and object name follow the topic and whose click asks the station to
 * open it. The button has no parent until the caller places it.
 */
#include "HelpButton.h"

#include "Station.h"

#include <QPushButton>

namespace vt {

QPushButton* helpButton(Station& station, HelpTopic topic) {
  const bool camera = topic == HelpTopic::Camera;
  auto* b = new QPushButton(camera ? QStringLiteral("Camera Help") : QStringLiteral("Tour Help"));
  b->setObjectName(camera ? QStringLiteral("SerHelpBut") : QStringLiteral("TourHelpBut"));
  b->setToolTip(camera ? QStringLiteral("Display The Camera Control \"Help\" Window")
                       : QStringLiteral("Display The Tour \"Help\" Window"));
  // With the station as context, the connection ends with it.
  QObject::connect(b, &QPushButton::clicked, &station, [&station, topic] { station.openHelp(topic); });
  return b;
}

}  // namespace vt
