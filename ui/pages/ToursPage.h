#pragma once
// The Tours tab: the tour selection, the add mode, dwell, camera and
// blanking for new entries on the left; the tour list with Execute, Clear
// and Tour Count under it; the preset picker with Tour Help. It renders the
// tour editor and runner and forwards the operator's input to them.

#include "HelpButton.h"
#include "SettingBar.h"

#include <QWidget>

#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vt {

class TourEditor;
class TourRunner;

class ToursPage : public QWidget {
  Q_OBJECT
 public:
  ToursPage(TourEditor& editor, TourRunner& runner, const HelpOpener& openHelp, QWidget* parent = nullptr);
  ~ToursPage() override;

 private:
  QWidget* buildControls();
  QWidget* buildTourSelection();
  QWidget* buildAddMode();
  QWidget* buildVideo();
  QWidget* buildTourList();
  QLayout* buildTourButtons();
  QWidget* buildPicker(const HelpOpener& openHelp);

  void renderRows();
  void renderSelection();
  void renderPicker();
  void renderPickerSelection();
  void renderSettings();
  void renderTour();
  void renderCount();
  void renderLock();
  void renderRunner();
  void renderCurrentEntry();
  // The questions asked before ClearScriptBut and a double-click on ScriptList.
  void askClearTour();
  void askDeleteEntry(int row);

  TourEditor& editor_;
  TourRunner& runner_;
  std::array<QRadioButton*, 3> tourSel_{};
  std::array<QRadioButton*, 3> addMode_{};
  QButtonGroup* addModeGroup_ = nullptr;
  std::array<QRadioButton*, 3> camSel_{};
  std::unique_ptr<SettingBar> wait_;
  QCheckBox* blank_ = nullptr;
  QPushButton* exec_ = nullptr;
  QPushButton* clear_ = nullptr;
  QLabel* count_ = nullptr;
  QListWidget* scriptList_ = nullptr;
  QListWidget* picker_ = nullptr;
};

}  // namespace vt
