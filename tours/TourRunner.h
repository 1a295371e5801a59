#pragma once
// Running a stored tour: the unit runs it by itself once told to. The
// station starts it, shows that it runs (ExecScriptBut's caption) and which
// entry it is at, locks the tour editor meanwhile, and returns to idle on
// Stop, when the status shows a limit or fault, or when the unit ends the tour
// by itself (Executing goes off after it was on).

#include "LinkEngine.h"

#include <QObject>
#include <QString>

#include <functional>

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

  // The ScriptList row of the entry the running tour goes to or dwells at; -1 when not known.
  int currentEntry() const { return currentEntry_; }
  // A destination report: the entry it goes to is the first, from the present
  // one on, whose preset `isDestination` names.
  void destinationReported(const std::function<bool(int preset)>& isDestination);
  // The unit's Executing bit, at every status report.
  void executingReported(bool executing);

 signals:
  void changed();
  // The running display went back to idle: Stop, a limit or fault, or the unit ended the tour.
  void ended();
  void message(const QString& title, const QString& text);

 private:
  void onExecuteReply(const RxBuffer& rx, int length);
  void setCaption(const QString& caption);

  LinkEngine& link_;
  TourEditor& editor_;
  bool running_ = false;
  bool seenExecuting_ = false;  // Executing was on since the tour started
  int runningTour_ = -1;
  int currentEntry_ = -1;
  QString caption_ = QStringLiteral("Execute Tour 1");
};

}  // namespace vt
