#pragma once
// Running a stored tour: the unit runs it by itself once told to. The
// station starts it, shows that it runs (ExecScriptBut's caption), locks the
// tour editor meanwhile, and returns to idle on Stop or when the status shows
// a limit or fault. Nothing else ends the running state.

#include "LinkEngine.h"

#include <QObject>
#include <QString>

namespace vt {

class TourEditor;

class TourRunner : public QObject {
  Q_OBJECT
 public:
  TourRunner(LinkEngine& link, TourEditor& editor, QObject* parent = nullptr);

  bool TourRunning() const { return running_; }
  QString execCaption() const { return caption_; }  // ExecScriptBut

  // ExecScriptBut: 37 CurrTour; the display changes only when the unit answers.
  void execute();
  // 37 tour (0-2), whichever tour the editor shows; false when not queued.
  bool executeTour(int tour);
  // Back to idle: the caption names the tour again and the editor is unlocked. Nothing while idle.
  void returnToIdle();

 signals:
  void changed();
  void message(const QString& title, const QString& text);

 private:
  void onExecuteReply(const RxBuffer& rx, int length);
  void setCaption(const QString& caption);

  LinkEngine& link_;
  TourEditor& editor_;
  bool running_ = false;
  QString caption_ = QStringLiteral("Execute Tour 1");
};

}  // namespace vt
