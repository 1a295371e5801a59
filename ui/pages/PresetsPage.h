#pragma once
// The "Presets" tab: the preset list with its column headers, the editor of
// the selected preset with its spinners, and the store and clear buttons.
// It renders the preset table and forwards the operator's input to it.

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace vt {

class PresetTable;
class SpinnerEntry;

class PresetsPage : public QWidget {
  Q_OBJECT
 public:
  explicit PresetsPage(PresetTable& table, QWidget* parent = nullptr);

 private:
  QWidget* buildList();
  QWidget* buildEditor();
  void renderRows();
  void renderSelection();
  void renderEditor();
  void renderButtons();

  PresetTable& table_;
  QListWidget* list_ = nullptr;
  SpinnerEntry* pan_ = nullptr;
  SpinnerEntry* tilt_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* saveCurrent_ = nullptr;
  QPushButton* addAux_ = nullptr;
  QPushButton* clear_ = nullptr;
};

}  // namespace vt
