#pragma once
// Hands the jog keys to the jog model while the Jog tab shows and the main
// window has the input, whichever of its controls has the focus (so the
// arrows do not move the focus or switch tabs meanwhile), and tells the model
// when the window gains or loses the input.

#include <QObject>

#include <functional>

class QWidget;

namespace vt {

class JogModel;

class KeyJogInput : public QObject {
  Q_OBJECT
 public:
  // `jogTabShown` tells whether the tabs are enabled and the Jog tab is the current one.
  KeyJogInput(JogModel& jog, std::function<bool()> jogTabShown, QWidget* window);
  ~KeyJogInput() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool routes(QObject* target) const;
  void activeChanged();

  JogModel& jog_;
  std::function<bool()> jogTabShown_;
  QWidget* window_;
};

}  // namespace vt
