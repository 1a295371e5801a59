#pragma once
// Listening to a link's frames the way most tests want them: every frame
// written (its opcode and whether it was a poll), or every frame received
// once its reply has been dispatched.

#include "LinkEngine.h"

#include <QObject>

#include <cstdint>
#include <utility>

namespace vt::test {

// f(std::uint8_t opcode, bool poll) for every frame written.
template <class F>
QMetaObject::Connection onWritten(LinkEngine& link, const QObject* context, F f) {
  return QObject::connect(&link, &LinkEngine::frameEvent, context, [f = std::move(f)](const FrameEvent& e) mutable {
    if (e.tx) f(std::uint8_t(e.opcode), e.poll);
  });
}
template <class F>
QMetaObject::Connection onWritten(LinkEngine& link, F f) {
  return onWritten(link, &link, std::move(f));
}

// f() for every frame received, after its reply has been dispatched.
template <class F>
QMetaObject::Connection onReceived(LinkEngine& link, F f) {
  return QObject::connect(&link, &LinkEngine::frameEvent, &link, [f = std::move(f)](const FrameEvent& e) mutable {
    if (!e.tx) f();
  });
}

}  // namespace vt::test
