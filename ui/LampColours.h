#pragma once
// The screen colours of the status lamps.

#include "Lamps.h"

#include <QColor>

namespace vt {

inline QColor toColor(LampColour c) {
  switch (c) {
    case LampColour::Red:
      return {255, 0, 0};
    case LampColour::Yellow:
      return {255, 255, 0};
    case LampColour::Green:
      return {0, 255, 0};
    case LampColour::LightGrey:
      break;
  }
  return {224, 224, 224};
}

}  // namespace vt
