#pragma once
// The three tours stored in the unit, as the Tours tab edits them: the tour
// list (a picture of what the unit last reported for CurrTour), the preset
// picker, the settings for new entries, and one operation a control. Every
// edit goes to the unit; the list changes only from its replies, or by a
// reload after an insert or a delete, whose replies carry no entry.

#include "LinkEngine.h"
#include "Task.h"
#include "TourEntry.h"

#include <QObject>
#include <QStringList>

namespace vt {

class TourEditor : public QObject {
  Q_OBJECT
 public:
  // Option1(0), Option1(1), Option1(2): what a double-click on the picker does.
  enum class AddMode { None = -1, Append = 0, Insert = 1, Replace = 2 };

  // Sequences started by the controls (insert, delete, selection) live in `tasks`.
  TourEditor(LinkEngine& link, TaskScope& tasks, QObject* parent = nullptr);

  // --- state ---------------------------------------------------------------------
  int CurrTour() const { return currTour_; }
  int TourCount() const { return tourCount_; }      // Label23; 255 reports a corrupt tour
  int TourBlankFlag() const { return blankFlag_; }  // 255 while VBlankCheck is checked
  int checkedTour() const { return checkedTour_; }  // the TourSel option shown selected
  QString clearCaption() const { return clearCaption_; }

  // ScriptList
  const QStringList& rows() const { return rows_; }
  // The preset each row goes to, row by row; -1 for a row not read.
  const QList<int>& rowPresets() const { return rowPresets_; }
  int selectedRow() const { return selectedRow_; }
  // ScriptPreList
  const QStringList& pickerRows() const { return pickerRows_; }
  int pickerSelectedRow() const { return pickerSelected_; }

  AddMode addMode() const { return addMode_; }
  int dwell() const { return dwell_; }                      // WaitScroll
  QString dwellLabel() const { return dwellText(dwell_); }  // Label2(22)
  TourCamera camera() const { return camera_; }             // CamSel
  bool blank() const { return blankFlag_ != 0; }            // VBlankCheck

  // False while a tour runs: ScriptList, ScriptPreList, ClearScriptBut and the
  // TourSel options are disabled and their operations refused.
  bool editingEnabled() const { return !locked_; }
  void setLocked(bool locked);

  // --- operations behind the controls ------------------------------------------------
  void selectTour(int tour);  // TourSel(t): loads the tour
  void selectRow(int row);    // a click on ScriptList; -1 selects none
  void selectFirstRow();      // Stop: the first row, when there is one
  void selectPickerRow(int row);
  void setAddMode(AddMode mode);
  void setDwell(int seconds);
  void setCamera(TourCamera camera);
  void setBlank(bool on);
  // Double-click on ScriptPreList: appends, inserts or replaces with the picked
  // preset, as the add mode says. Nothing without a picked preset.
  void addPreset();
  // Double-click on ScriptList: deletes the selected entry and reloads the tour.
  void deleteEntry();
  void clearTour();     // ClearScriptBut
  void requestCount();  // Command3
  // The picker refresh, each time the Tours tab is selected: one row a preset,
  // row index = preset number.
  void refreshPicker(const QStringList& presetRows);

  // The tour selection as a sequence on a held slot (start-up, reloads): 56 t
  // for the entry count, then 51 t i for each entry. Each read takes only its
  // own reply and is asked again when it goes unanswered or comes spoiled. A
  // count above the tour size (255 for a corrupt tour) or not read at all is
  // not believed: entries are read until the unit says there is no such one,
  // at most a tour's worth, with a poll let through every second. An entry
  // still not read keeps its row with "--", so later rows keep their steps,
  // and is named in the link's gaps until a reply fills it.
  Task SelectTour(SlotLease& lease, int tour);

  // The execute reply's tour (0-2) becomes CurrTour.
  void setCurrTour(int tour);

 signals:
  void rowsChanged();
  void selectionChanged();
  void pickerChanged();  // the picker's rows and selection
  void pickerSelectionChanged();
  void settingsChanged();  // add mode, dwell, camera, blank
  void countChanged();
  void tourChanged();  // CurrTour, the checked option, the clear caption
  void lockChanged();
  // A tour selection began for this tour (ExecScriptBut's caption follows it).
  void tourSelected(int tour);
  void message(const QString& title, const QString& text);

 private:
  void onCountReply(const RxBuffer& rx, int length);
  void onEntryReply(const RxBuffer& rx, int length);
  void onClearReply(const RxBuffer& rx, int length);
  void beginSelection(int tour);
  void markUnread(int tour, int step);
  void setSelected(int row);
  Task editAndReload(Payload command);
  Task selectSequence(int tour);

  LinkEngine& link_;
  TaskScope& tasks_;
  int currTour_ = 0;
  int tourCount_ = 0;
  int blankFlag_ = 0;
  int checkedTour_ = 0;
  quint64 selections_ = 0;  // tour selections asked for: one still waiting for the link gives way to a later one
  QString clearCaption_ = QStringLiteral("Clear Tour 1");
  QStringList rows_;
  QList<int> rowPresets_;
  int selectedRow_ = -1;
  QStringList pickerRows_;
  int pickerSelected_ = -1;
  AddMode addMode_ = AddMode::Append;
  int dwell_ = 1;
  TourCamera camera_ = TourCamera::Default;
  bool locked_ = false;
};

}  // namespace vt
