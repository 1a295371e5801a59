/*
 * Makes one push button without a parent, its caption, object name and tool tip picked by topic;
 * any topic other than Camera gets the tour's texts.
 */
#include "HelpButton.h"

#include <QPushButton>

namespace vt {

QPushButton* helpButton(const HelpOpener& open, HelpTopic topic) {
  const bool camera = topic == HelpTopic::Camera;
  auto* b = new QPushButton(camera ? QStringLiteral("Camera Help") : QStringLiteral("Tour Help"));
  b->setObjectName(camera ? QStringLiteral("SerHelpBut") : QStringLiteral("TourHelpBut"));
  b->setToolTip(camera ? QStringLiteral("Display The Camera Control \"Help\" Window")
                       : QStringLiteral("Display The Tour \"Help\" Window"));
  // The slot holds its own copy of `open`, so the caller's may go first.
  QObject::connect(b, &QPushButton::clicked, b, [open, topic] { open(topic); });
  return b;
}

}  // namespace vt
