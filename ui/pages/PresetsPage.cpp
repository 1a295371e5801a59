/*
 * Shows the preset table as a fixed-width list with matching column headers, next to an editor for
 * the selected preset. The table owns the rows, the selection, the edited angles and the clearing
 * state; clicks and spins are forwarded to it, and its signals trigger the render methods that
 * copy the state back. Rendering rows leads on to the selection and from there to the buttons, so
 * both the list and the editor must exist before the first render. List signals are blocked while
 * it is updated, so that rendering is not mistaken for a selection by the operator.
 */
#include "PresetsPage.h"

#include "AskFirst.h"
#include "ColumnFont.h"
#include "PageParts.h"
#include "PresetTable.h"
#include "SpinnerEntry.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace vt {

namespace {

// The list's columns as the rows are formatted: caption and width in characters.
struct Column {
  const char* caption;
  // Excludes the single blank that separates a field from the one before it.
  int width;
};
// With the blanks counted, the fields end at characters 4, 13, 22, 28, 34, 40 and 46. The widths
// have to match the row text from PresetTable, or the headers drift away from their fields.
constexpr std::array<Column, 7> kColumns{
    {{"Preset", 4}, {"Pan", 8}, {"Tilt", 8}, {"Z1", 5}, {"F1", 5}, {"Z2", 5}, {"F2", 5}}};
// Sum of the widths, 40, plus the six blanks between seven fields. It has to follow any change to
// kColumns.
constexpr int kRowChars = 46;

}  // namespace

PresetsPage::PresetsPage(PresetTable& table, QWidget* parent) : QWidget(parent), table_(table) {
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(buildList());
  layout->addWidget(buildEditor());
  layout->addStretch();

  connect(&table_, &PresetTable::rowsChanged, this, &PresetsPage::renderRows);
  connect(&table_, &PresetTable::selectionChanged, this, &PresetsPage::renderSelection);
  connect(&table_, &PresetTable::editorChanged, this, &PresetsPage::renderEditor);
  connect(&table_, &PresetTable::clearingChanged, this, &PresetsPage::renderButtons);
  // renderRows also covers the selection and the buttons, so these two calls fill the whole page.
  renderRows();
  renderEditor();
}

QWidget* PresetsPage::buildList() {
  const QFont font = pages::columnFont();
  // One digit's width serves as the unit for the list and its headers, which works as long as the
  // font gives every character the same advance.
  const int charWidth = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));

  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("PresetList"));
  list_->setToolTip(
      QStringLiteral("Single Click A Preset For Modification Or Double-Click To Execute A Move To The Preset"));
  list_->setFont(font);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setUniformItemSizes(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Room for both frame edges, the vertical scroll bar and a small margin. The horizontal scroll
  // bar is switched off, so text beyond the fixed width could not be reached.
  const int frame = 2 * list_->frameWidth() + list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
  list_->setFixedWidth(kRowChars * charWidth + frame);
  // Forwards a row the operator picked. The comparison skips a row that the table already has
  // selected.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row != table_.selectedRow()) table_.selectRow(row);
  });
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { table_.recallPreset(list_->row(item)); });

  // Column headers over the fields, each ending where its field ends; the
  // first, wider than its field, starts at the row's left edge.
  auto* headers = new QHBoxLayout;
  headers->setSpacing(0);
  headers->setContentsMargins(0, 0, 0, 0);
  const int inset = list_->frameWidth() + 4;  // where the rows' text begins
  // edgeChars is the current field's right edge in characters; usedPx is the width already given
  // to earlier headers.
  int edgeChars = 0, usedPx = 0;
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    edgeChars += kColumns[i].width + (i == 0 ? 0 : 1);
    auto* l = new QLabel(QLatin1String(kColumns[i].caption));
    l->setObjectName(QStringLiteral("Label2(%1)").arg(7 + int(i)));
    l->setFont(font);
    l->setAlignment((i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom);
    // Each later header gets what is left up to its field's right edge, so extra width in the
    // first is taken from the second. With an inset of 5, 8 pixels per character and a first label
    // needing 48, the first is max(37, 48) = 48 wide and the second 5 + 104 - 48 = 61, ending at
    // 109 as its field does.
    const int width = i == 0 ? std::max(inset + edgeChars * charWidth, l->sizeHint().width())
                             : inset + edgeChars * charWidth - usedPx;
    l->setFixedWidth(width);
    usedPx += width;
    headers->addWidget(l);
  }
  headers->addStretch();

  auto* column = new QWidget;
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  v->addLayout(headers);
  v->addWidget(list_, 1);
  return column;
}

QWidget* PresetsPage::buildEditor() {
  pan_ = new SpinnerEntry({"Label2(2)", "Pan", "PanPreLED", "PanPreBut"});
  tilt_ = new SpinnerEntry({"Label2(3)", "Tilt", "TiltPreLED", "TiltPreBut"});
  // Axis 0 is pan and 1 is tilt; the table updates the entry and editorChanged brings it back.
  connect(pan_, &SpinnerEntry::spun, this, [this](int k, bool up) { table_.spinEditor(0, k, up); });
  connect(tilt_, &SpinnerEntry::spun, this, [this](int k, bool up) { table_.spinEditor(1, k, up); });

  save_ = pages::button(QStringLiteral("SavePreBut"), QStringLiteral("Save Coordinates As Preset"),
                        QStringLiteral("Save The Above Coordinates To The Currently Selected Preset"));
  saveCurrent_ = pages::button(
      QStringLiteral("SaveCurPreBut"), QStringLiteral("Save Current Position As Preset"),
      QStringLiteral("Save The Current Platform And Zoom/Focus Positions To The Currently Selected Preset"));
  addAux_ = pages::button(QStringLiteral("AddAuxBut"), QStringLiteral("Add Zoom/Focus To Preset"),
                          QStringLiteral("Add The Current Zoom/Focus Positions To The Currently Selected Preset"));
  // The caption is left empty because renderButtons takes it from the table, where it depends on
  // the clearing state.
  clear_ = pages::button(QStringLiteral("ClearPreBut"), QString(),
                         QStringLiteral("Zero All Preset List Entries (About 3 Seconds)"));
  connect(save_, &QPushButton::clicked, &table_, &PresetTable::storeCoordinates);
  connect(saveCurrent_, &QPushButton::clicked, &table_, &PresetTable::storeCurrentPosition);
  connect(addAux_, &QPushButton::clicked, &table_, &PresetTable::addZoomFocus);
  // The click does not clear anything itself: clearAll is handed to askFirst as the action that
  // belongs to the question.
  connect(clear_, &QPushButton::clicked, this, [this] {
    askFirst(this,
             {QStringLiteral("Clear All Preset Entries"),
              QStringLiteral("Zero all %1 presets stored in the unit?\n\nThe pan and tilt angles and the zoom and "
                             "focus positions of every preset are lost; they cannot be brought back.")
                  .arg(kPresetCount),
              QStringLiteral("Clear All")},
             [this] { table_.clearAll(); });
  });

  auto* box = new QFrame;
  box->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(box);
  grid->addWidget(pages::heading(QStringLiteral("Label5"), QStringLiteral("Modify and Save Selected Preset")), 0, 0, 1,
                  2);
  grid->addWidget(pan_, 1, 0);
  grid->addWidget(tilt_, 1, 1);
  grid->addWidget(save_, 2, 0, 1, 2);
  grid->addWidget(saveCurrent_, 3, 0, 1, 2);
  grid->addWidget(addAux_, 4, 0, 1, 2);
  // The stretch sits between the store buttons and the clear button, which pushes the latter to
  // the bottom of the box.
  grid->setRowStretch(5, 1);
  grid->addWidget(clear_, 6, 0, 1, 2);
  return box;
}

void PresetsPage::renderRows() {
  // Only the rows that changed are touched: a load replaces them one by one.
  // The list's own notifications are held meanwhile; the selection is the table's.
  const bool blocked = list_->blockSignals(true);
  // takeItem passes ownership to the caller, so each surplus item is deleted here. Removing from
  // the end leaves the other row numbers as they were.
  const int rows = table_.rowCount();
  while (list_->count() > rows) delete list_->takeItem(list_->count() - 1);
  // Going from 3 listed rows to 5, rows 0 to 2 are compared and 3 and 4 appended. An appended item
  // lands at row n, since n equals the count at that point.
  for (int n = 0; n < rows; ++n) {
    const QString text = table_.row(n);
    if (n < list_->count()) {
      QListWidgetItem* item = list_->item(n);
      if (item->text() != text) item->setText(text);
    } else {
      list_->addItem(text);
    }
  }
  list_->blockSignals(blocked);
  // Removing or adding items may have moved the list's current row unnoticed while its signals
  // were blocked, so it is matched to the table again.
  renderSelection();
}

// A negative row means no selection. Qt keeps the current row and the highlight apart, so the
// highlight is cleared explicitly in that case.
void PresetsPage::renderSelection() {
  const int row = table_.selectedRow();
  if (list_->currentRow() != row) {
    const bool blocked = list_->blockSignals(true);
    list_->setCurrentRow(row);
    if (row < 0) list_->clearSelection();
    list_->blockSignals(blocked);
  }
  // Also runs when the row did not change, which brings the selected preset back into view after
  // the rows were rendered.
  if (row >= 0) list_->scrollToItem(list_->item(row));
  renderButtons();
}

// Shows the table's edited angles, which need not be the stored ones of the selected row until
// they are saved.
void PresetsPage::renderEditor() {
  pan_->setValue(table_.panEntry());
  tilt_->setValue(table_.tiltEntry());
}

void PresetsPage::renderButtons() {
  // With no row selected there is no preset to name: those buttons cannot act.
  const bool named = table_.canActOnSelection();
  save_->setEnabled(named);
  saveCurrent_->setEnabled(named);
  addAux_->setEnabled(named);
  clear_->setText(table_.clearCaption());
  // Disabled while a clear is running, so a second one cannot be started from this button.
  clear_->setEnabled(!table_.clearing());
}

}  // namespace vt
