#pragma once
// The station's copy of the unit's 32 presets and the list that shows them:
// rows filled only from preset replies (40-43), the selected row and the
// editor it loads, and the operations of the Presets tab.

#include "DigitSpinner.h"
#include "LinkEngine.h"
#include "PresetRow.h"
#include "Task.h"

#include <QObject>
#include <QStringList>

#include <array>

namespace vt {

class PresetTable : public QObject {
  Q_OBJECT
 public:
  // Running operations live in `tasks`, which must outlive nothing it holds.
  PresetTable(LinkEngine& link, TaskScope& tasks, QObject* parent = nullptr);

  // --- PresetList ------------------------------------------------------------
  int rowCount() const { return int(rows_.size()); }
  QString row(int n) const { return n >= 0 && n < rowCount() ? rows_[n] : QString(); }
  int selectedRow() const { return selected_; }
  // Selecting a listed row loads the editor with its coordinates; -1 selects none.
  void selectRow(int n);
  // PresetTable[n] as last reported.
  const PresetRecord& preset(int n) const { return table_[std::size_t(n & 31)]; }

  // --- the editor (PanPreLED, TiltPreLED) --------------------------------------
  double panEntry() const { return editor_.value(0); }
  double tiltEntry() const { return editor_.value(1); }
  void spinEditor(int axis, int digit, bool up);
  void setLimits(const LimitValues& limits) { limits_ = limits; }

  // --- the buttons ---------------------------------------------------------------
  // The buttons that name a preset act only with a row selected.
  bool canActOnSelection() const { return selected_ >= 0; }
  bool clearing() const { return clearing_; }
  QString clearCaption() const;

  // Moves to preset n (0-31), as a double-click on its row does. Returns false when nothing was queued.
  bool recallPreset(int n);
  void storeCoordinates();      // SavePreBut: the editor's coordinates into the selected preset
  void storeCurrentPosition();  // SaveCurPreBut: platform and lens positions; waits for the answer
  void addZoomFocus();          // AddAuxBut: the lens positions only
  void clearAll();              // ClearPreBut: clears the unit's presets and reads them again

  // Reads all presets, 40 n for n = 0..31, the poll suspended for the whole
  // load and one more poll tick at its end. The list is emptied first and
  // rebuilt row by row. Each read takes only the reply for its preset and is
  // asked again when it goes unanswered or comes spoiled; a preset still not
  // read keeps its row (row index = preset number) with "--" and is named in
  // the link's gaps until a reply fills it.
  Task LoadPresets(SlotLease& lease);
  bool unread(int n) const;  // the row of preset n stands for a preset not read

 signals:
  void rowsChanged();
  void selectionChanged();
  void editorChanged();
  void clearingChanged();

 private:
  void onPresetReply(const RxBuffer& rx, int length);
  void setClearing(bool on);
  Task storeCurrentSequence(int n);
  Task clearSequence();

  LinkEngine& link_;
  TaskScope& tasks_;
  std::array<PresetRecord, kPresetCount> table_{};
  QStringList rows_;
  int selected_ = -1;
  AngleEntry editor_{SpinDisplay::PanPre, SpinDisplay::TiltPre};
  LimitValues limits_;
  bool clearing_ = false;
};

}  // namespace vt
