#include "KeyJogInput.h"

#include "JogModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace vt {

namespace {

// For Shift itself, the modifiers of its own event are those before (press) or still with it (release) on some systems.
Qt::KeyboardModifiers modifiersAfter(const QKeyEvent* e) {
  Qt::KeyboardModifiers m = e->modifiers();
  if (e->key() == Qt::Key_Shift) m.setFlag(Qt::ShiftModifier, e->type() == QEvent::KeyPress);
  return m;
}

}  // namespace

KeyJogInput::KeyJogInput(JogModel& jog, std::function<bool()> jogTabShown, QWidget* window)
    : QObject(window), jog_(jog), jogTabShown_(std::move(jogTabShown)), window_(window) {
  qApp->installEventFilter(this);
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &KeyJogInput::activeChanged);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &KeyJogInput::activeChanged);
}

KeyJogInput::~KeyJogInput() { qApp->removeEventFilter(this); }

void KeyJogInput::activeChanged() {
  jog_.setInputActive(window_->isActiveWindow() && qApp->applicationState() == Qt::ApplicationActive);
}

bool KeyJogInput::routes(QObject* target) const {
  auto* w = qobject_cast<QWidget*>(target);
  return w && w->window() == window_ && window_->isActiveWindow() && jogTabShown_();
}

bool KeyJogInput::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (t == QEvent::WindowActivate || t == QEvent::WindowDeactivate) {
    if (watched == window_) activeChanged();
    return false;
  }
  if (t != QEvent::KeyPress && t != QEvent::KeyRelease) return false;
  auto* e = static_cast<QKeyEvent*>(event);
  JogModel& jog = jog_;
  const Qt::KeyboardModifiers m = modifiersAfter(e);
  if (e->key() == Qt::Key_Shift) {
    if (watched == window_ || routes(watched)) jog.keyModifiers(m);
    return false;
  }
  // A release always reaches the model, so that no key stays held; a press only where keys jog.
  if (t == QEvent::KeyRelease) return jog.keyRelease(e->key(), m, e->isAutoRepeat()) && routes(watched);
  if (!routes(watched)) return false;
  return jog.keyPress(e->key(), m, e->isAutoRepeat());
}

}  // namespace vt
