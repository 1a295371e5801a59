/*
 * Lays out the tour controls, the tour's entries and the preset picker side by side, and keeps
 * them in step with the editor and the runner. Operator input goes to one of these two, and their
 * signals call render methods that copy the state back into the widgets. Lists and check marks are
 * written with signals blocked, otherwise filling a list would report a new current row and
 * overwrite the editor's selection. Rows have to be filled before the selection is shown, as
 * refilling a list drops it. Clearing a tour and deleting an entry ask first, then check that the
 * target is still the one named.
 */
#include "ToursPage.h"

#include "AskFirst.h"
#include "ColumnFont.h"
#include "PageParts.h"
#include "TourEditor.h"
#include "TourRunner.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vt {

namespace {

using pages::button;
using pages::caption;
using pages::valueLabel;

// One radio button's text and tool tip; a row's position in the tables below is the number of its
// choice.
struct Choice {
  const char* caption;
  const char* tip;
};

// The position is cast to TourEditor::AddMode and compared with it in renderSettings(), so the
// order must follow that enum.
constexpr Choice kAddModes[3] = {
    {"Append", "Select, Set Dwell, Then Double-Click A Preset To Append It To The Tour"},
    {"Insert", "Select, Click A Tour Entry, Set Dwell, Then Double-Click A Preset To Insert It Into The Tour"},
    {"Replace", "Select, Click A Tour Entry, Set Dwell, Then Double-Click A Preset To Replace The Entry In The Tour"}};

// The order must follow TourCamera in the same way, as buildVideo() casts the index to it.
constexpr Choice kCameras[3] = {
    {"Default Camera", "Keeps The Currently Selected Camera Online At The End Of The Tour Move"},
    {"Camera 1", "Switches To Camera 1 At The End Of The Tour Move"},
    {"Camera 2", "Switches To Camera 2 At The End Of The Tour Move"}};

QRadioButton* option(const QString& name, const QString& text, const QString& tip) {
  auto* b = new QRadioButton(text);
  b->setObjectName(name);
  b->setToolTip(tip);
  return b;
}

// Makes a single-selection list wide enough for the given number of characters. The font has to be
// set before the width is measured from it.
QListWidget* list(const QString& name, const QString& tip, int characters) {
  auto* l = new QListWidget;
  l->setObjectName(name);
  l->setToolTip(tip);
  l->setFont(pages::columnFont());
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  // Two characters are added as slack: 32 asks for the width of 34 zeros. This fits the text only
  // if the font's characters are as wide as a zero.
  const int width = QFontMetrics(l->font()).horizontalAdvance(QString(characters + 2, QLatin1Char('0')));
  // Room for the scroll bar and both frame edges is added, so the scroll bar does not take space
  // from the text when it appears.
  l->setMinimumWidth(width + l->verticalScrollBar()->sizeHint().width() + 2 * l->frameWidth());
  return l;
}

// Column headers over a list, each starting at its character column.
QWidget* headers(const QFont& font, std::initializer_list<std::pair<int, std::pair<int, const char*>>> columns) {
  auto* row = new QWidget;
  const int ch = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
  // In each item, index is the caption's number, at.first the character column and at.second the
  // text.
  for (const auto& [index, at] : columns) {
    QLabel* l = caption(index, QLatin1String(at.second));
    // Must come before move(), because setParent() puts the label back at 0, 0.
    l->setParent(row);
    // With characters 8 pixels wide, column 6 starts at 4 + 6 * 8 = 52 pixels.
    l->move(4 + at.first * ch, 0);
  }
  // The labels are placed by hand without a layout, so the row has no height of its own to ask
  // for.
  row->setMinimumHeight(QFontMetrics(row->font()).height() + 2);
  return row;
}

// Shows a list's rows, keeping its selection unless told otherwise; never counts as the operator's input.
void showRows(QListWidget* l, const QStringList& rows) {
  // Without the blocker, clear() would emit currentRowChanged and reach the editor as a new
  // selection. The list is left with nothing selected; the callers restore the selection from the
  // editor afterwards.
  const QSignalBlocker quiet(l);
  l->clear();
  l->addItems(rows);
}

// Shows the editor's row without reporting it back. A negative row means no selection.
void showSelected(QListWidget* l, int row) {
  const QSignalBlocker quiet(l);
  l->setCurrentRow(row);
  // Qt keeps the current row and the highlighted selection apart, so both are cleared.
  if (row < 0) l->clearSelection();
}

void setCheckedQuietly(QAbstractButton* b, bool on) {
  const QSignalBlocker quiet(b);
  b->setChecked(on);
}

}  // namespace

// The editor and runner are kept by reference and must outlive the page, while openHelp is used
// only during building.
ToursPage::ToursPage(TourEditor& editor, TourRunner& runner, const HelpOpener& openHelp, QWidget* parent)
    : QWidget(parent), editor_(editor), runner_(runner) {
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(buildControls());
  layout->addWidget(buildTourList(), 1);
  layout->addWidget(buildPicker(openHelp), 1);

  connect(&editor_, &TourEditor::rowsChanged, this, &ToursPage::renderRows);
  connect(&editor_, &TourEditor::selectionChanged, this, &ToursPage::renderSelection);
  connect(&editor_, &TourEditor::pickerChanged, this, &ToursPage::renderPicker);
  connect(&editor_, &TourEditor::pickerSelectionChanged, this, &ToursPage::renderPickerSelection);
  connect(&editor_, &TourEditor::settingsChanged, this, &ToursPage::renderSettings);
  connect(&editor_, &TourEditor::tourChanged, this, &ToursPage::renderTour);
  connect(&editor_, &TourEditor::countChanged, this, &ToursPage::renderCount);
  connect(&editor_, &TourEditor::lockChanged, this, &ToursPage::renderLock);
  connect(&runner_, &TourRunner::changed, this, &ToursPage::renderRunner);

  // The two selection renders are not called here because renderRows() and renderPicker() end by
  // calling them.
  renderRows();
  renderPicker();
  renderSettings();
  renderTour();
  renderCount();
  renderLock();
  renderRunner();
}

ToursPage::~ToursPage() = default;

// --- building -------------------------------------------------------------------

QWidget* ToursPage::buildControls() {
  wait_ = std::make_unique<SettingBar>(QStringLiteral("WaitScroll"), QStringLiteral("Label2(22)"));
  wait_->bar()->setRange(0, kMaxDwell);
  // Keeps the bar from changing length as the label's text grows or shrinks.
  wait_->label()->setMinimumWidth(100);
  wait_->onMoved([this](int v) { editor_.setDwell(v); });

  blank_ = new QCheckBox(QStringLiteral("Blank Between Moves"));
  blank_->setObjectName(QStringLiteral("VBlankCheck"));
  blank_->setToolTip(QStringLiteral("Blanks The Video During The Tour Move"));
  // The signal carries the new check state to setBlank(). Since setChecked() does not emit
  // clicked, rendering the box does not come back here.
  connect(blank_, &QCheckBox::clicked, &editor_, &TourEditor::setBlank);

  auto* column = new QWidget;
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(buildTourSelection());
  v->addWidget(buildAddMode());
  auto* dwell = new QHBoxLayout;
  dwell->addWidget(wait_->bar(), 1);
  dwell->addWidget(wait_->label());
  v->addLayout(dwell);
  v->addWidget(buildVideo());
  v->addWidget(blank_);
  v->addStretch(1);
  // The controls keep a fixed width, so extra window width goes to the two lists, which have equal
  // stretch.
  column->setFixedWidth(230);
  return column;
}

// Execute, Clear and Tour Count with the count it shows, under the tour list.
QLayout* ToursPage::buildTourButtons() {
  // This button and Clear start without text; renderRunner() and renderTour() set their captions,
  // which change with the state.
  exec_ = button(QStringLiteral("ExecScriptBut"), QString(),
                 QStringLiteral("Execute The Selected Tour-Press Stop To Terminate"));
  clear_ = button(QStringLiteral("ClearScriptBut"), QString(), QStringLiteral("Clear The Selected Tour"));
  auto* countBut = button(QStringLiteral("Command3"), QStringLiteral("Tour Count"),
                          QStringLiteral("Retrieve Tour Count (255 Indicates A Corrupt Tour)"));
  count_ = valueLabel(QStringLiteral("Label23"));
  connect(exec_, &QPushButton::clicked, &runner_, &TourRunner::execute);
  // Goes through the question; the editor's clearTour() is called only from there.
  connect(clear_, &QPushButton::clicked, this, &ToursPage::askClearTour);
  connect(countBut, &QPushButton::clicked, &editor_, &TourEditor::requestCount);
  auto* row = new QHBoxLayout;
  row->addWidget(exec_, 1);
  row->addWidget(clear_, 1);
  row->addWidget(countBut);
  row->addWidget(count_);
  return row;
}

QWidget* ToursPage::buildTourSelection() {
  auto* frame = new QGroupBox(QStringLiteral("Select A Tour"));
  frame->setObjectName(QStringLiteral("TourSelFrame"));
  auto* h = new QHBoxLayout(frame);
  // Tours count from 0 in the code and from 1 on screen: t = 0 is TourSel(0) with the text "Tour
  // 1".
  for (int t = 0; t < kTours; ++t) {
    QRadioButton* b = option(QStringLiteral("TourSel(%1)").arg(t), QStringLiteral("Tour %1").arg(t + 1),
                             QStringLiteral("Select To Load And Work With Tour %1").arg(t + 1));
    connect(b, &QRadioButton::clicked, this, [this, t] { editor_.selectTour(t); });
    h->addWidget(b);
    tourSel_[std::size_t(t)] = b;
  }
  return frame;
}

QWidget* ToursPage::buildAddMode() {
  auto* frame = new QGroupBox;
  frame->setFlat(true);
  auto* h = new QHBoxLayout(frame);
  // An explicit group is needed because renderSettings() has to switch exclusivity off for a
  // moment.
  addModeGroup_ = new QButtonGroup(frame);
  for (int i = 0; i < 3; ++i) {
    QRadioButton* b = option(QStringLiteral("Option1(%1)").arg(i), QLatin1String(kAddModes[i].caption),
                             QLatin1String(kAddModes[i].tip));
    connect(b, &QRadioButton::clicked, this, [this, i] { editor_.setAddMode(TourEditor::AddMode(i)); });
    addModeGroup_->addButton(b);
    h->addWidget(b);
    addMode_[std::size_t(i)] = b;
  }
  return frame;
}

QWidget* ToursPage::buildVideo() {
  auto* frame = new QGroupBox(QStringLiteral("Auto Switch Video Source"));
  frame->setObjectName(QStringLiteral("VideoFrame"));
  auto* v = new QVBoxLayout(frame);
  // These buttons have no group; Qt makes radio buttons with the same parent exclusive by itself.
  for (int i = 0; i < 3; ++i) {
    QRadioButton* b =
        option(QStringLiteral("CamSel(%1)").arg(i), QLatin1String(kCameras[i].caption), QLatin1String(kCameras[i].tip));
    connect(b, &QRadioButton::clicked, this, [this, i] { editor_.setCamera(TourCamera(i)); });
    v->addWidget(b);
    camSel_[std::size_t(i)] = b;
  }
  return frame;
}

QWidget* ToursPage::buildTourList() {
  scriptList_ = list(QStringLiteral("ScriptList"),
                     QStringLiteral("Single-Click To Select For Insert/Replace, Double-Click To Delete The  Entry "
                                    "From The Tour"),
                     32);
  // Follows the current row, so moving by keyboard selects an entry in the editor just as a click
  // does.
  connect(scriptList_, &QListWidget::currentRowChanged, &editor_, &TourEditor::selectRow);
  connect(scriptList_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { askDeleteEntry(scriptList_->row(item)); });
  auto* box = new QWidget;
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  // The second number of each header is a character column and must agree with the row text the
  // editor produces, or headers and values drift apart.
  v->addWidget(
      headers(scriptList_->font(),
              {{21, {0, "Step"}}, {19, {6, "Preset"}}, {20, {13, "Dwell"}}, {50, {22, "Cam"}}, {51, {27, "Blank"}}}));
  v->addWidget(scriptList_, 1);
  v->addLayout(buildTourButtons());
  return box;
}

QWidget* ToursPage::buildPicker(const HelpOpener& openHelp) {
  picker_ = list(
      QStringLiteral("ScriptPreList"),
      QStringLiteral("Select Append/Insert/Replace, Set Dwell, Then Double-Click To Add A Preset To The Tour"), 46);
  connect(picker_, &QListWidget::currentRowChanged, &editor_, &TourEditor::selectPickerRow);
  // addPreset() takes no row, so the double-clicked row is made the editor's picker selection
  // first.
  connect(picker_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    editor_.selectPickerRow(picker_->row(item));
    editor_.addPreset();
  });
  auto* box = new QWidget;
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(headers(picker_->font(), {{14, {0, "Preset"}},
                                         {15, {9, "Pan"}},
                                         {16, {17, "Tilt"}},
                                         {17, {23, "Z1"}},
                                         {18, {29, "F1"}},
                                         {52, {35, "Z2"}},
                                         {53, {41, "F2"}}}));
  v->addWidget(picker_, 1);
  auto* help = new QHBoxLayout;
  help->addStretch(1);
  help->addWidget(helpButton(openHelp, HelpTopic::Tour));
  v->addLayout(help);
  return box;
}

// --- rendering ----------------------------------------------------------------------

void ToursPage::renderRows() {
  // Refilling creates new items without selection or highlight, so both are put back below, in
  // this order after the rows.
  showRows(scriptList_, editor_.rows());
  renderSelection();
  renderCurrentEntry();
}

void ToursPage::renderSelection() { showSelected(scriptList_, editor_.selectedRow()); }

void ToursPage::renderPicker() {
  showRows(picker_, editor_.pickerRows());
  renderPickerSelection();
}

void ToursPage::renderPickerSelection() { showSelected(picker_, editor_.pickerSelectedRow()); }

void ToursPage::renderSettings() {
  const int mode = int(editor_.addMode());
  // With no add mode none of the three shows selected, which an exclusive group does not allow.
  addModeGroup_->setExclusive(false);
  // A mode outside 0 to 2 matches no button and leaves all three clear.
  for (int i = 0; i < 3; ++i) setCheckedQuietly(addMode_[std::size_t(i)], i == mode);
  addModeGroup_->setExclusive(true);
  // Camera buttons stay exclusive during the loop. Going from 0 to 2, Qt ignores the attempt to
  // uncheck 0, and checking 2 then clears it.
  for (int i = 0; i < 3; ++i) setCheckedQuietly(camSel_[std::size_t(i)], i == int(editor_.camera()));
  setCheckedQuietly(blank_, editor_.blank());
  wait_->render(0, kMaxDwell, editor_.dwell(), editor_.dwellLabel());
}

void ToursPage::renderTour() {
  for (int t = 0; t < kTours; ++t) setCheckedQuietly(tourSel_[std::size_t(t)], t == editor_.checkedTour());
  clear_->setText(editor_.clearCaption());
}

void ToursPage::renderCount() { count_->setText(QString::number(editor_.TourCount())); }

// Locks the lists, the tour choice and Clear together. Execute is left alone, because the same
// button is pressed to stop a tour.
void ToursPage::renderLock() {
  const bool on = editor_.editingEnabled();
  scriptList_->setEnabled(on);
  picker_->setEnabled(on);
  clear_->setEnabled(on);
  for (QRadioButton* b : tourSel_) b->setEnabled(on);
}

void ToursPage::renderRunner() {
  exec_->setText(runner_.execCaption());
  // A runner change can move the current entry as well as the caption, so the highlight is brought
  // up to date too.
  renderCurrentEntry();
}

// The entry the running tour is at stands out in the list, bold on green.
void ToursPage::renderCurrentEntry() {
  // A number that matches no row, such as -1, removes the highlight from the whole list.
  const int current = runner_.currentEntry();
  for (int row = 0; row < scriptList_->count(); ++row) {
    QListWidgetItem* item = scriptList_->item(row);
    const bool on = row == current;
    // The user role remembers whether an item is highlighted, so unchanged rows are skipped. When
    // the tour goes from row 2 to row 3, only those two items are written.
    if (item->data(Qt::UserRole).toBool() == on) continue;
    item->setData(Qt::UserRole, on);
    QFont bold = scriptList_->font();  // the list's column font, only bolder
    bold.setBold(true);
    // An empty QVariant removes the role's value, which returns the item to the list's own
    // background; the font below works the same way.
    item->setData(Qt::BackgroundRole, on ? QVariant(QBrush(QColor(176, 232, 176))) : QVariant());
    item->setData(Qt::FontRole, on ? QVariant(bold) : QVariant());
  }
}

// --- questions before a loss ----------------------------------------------------------

void ToursPage::askClearTour() {
  // The count is taken when the question is asked. The callback compares only the tour, so the
  // number is information and not a condition.
  const int entries = int(editor_.rows().size());
  askFirst(this,
           {editor_.clearCaption(),
            QStringLiteral("%1?\n\nThe tour's %2 entries stored in the unit are deleted; they cannot be brought back.")
                .arg(editor_.clearCaption())
                .arg(entries),
            QStringLiteral("Clear")},
           [this, tour = editor_.CurrTour()] {
             if (editor_.CurrTour() == tour) editor_.clearTour();  // never another tour than the one named
           });
}

// Selects the entry, asks, and deletes it only if the tour and the row's text are the same as when
// asked.
void ToursPage::askDeleteEntry(int row) {
  editor_.selectRow(row);
  // Guards the index below: row() gives -1 for an item that is not in the list, and the editor may
  // hold fewer rows than expected.
  if (row < 0 || row >= editor_.rows().size()) return;
  // The text is copied to identify the entry later. If row 4 was named and another entry has since
  // been inserted above it, row 4 normally holds different text and nothing is deleted.
  const QString entry = editor_.rows()[row];
  const int tour = editor_.CurrTour();
  // The question shows the tour counted from 1 and the text trimmed, while the callback compares
  // the untrimmed copy.
  askFirst(this,
           {QStringLiteral("Delete Tour Entry"),
            QStringLiteral("Delete this entry of Tour %1 from the unit?\n\n%2").arg(tour + 1).arg(entry.trimmed()),
            QStringLiteral("Delete")},
           [this, row, entry, tour] {
             // The list may have changed while the question stood: delete only the entry that was named.
             if (editor_.CurrTour() != tour || row >= editor_.rows().size() || editor_.rows()[row] != entry) return;
             // deleteEntry() takes no row and the selection may have moved during the question, so
             // the named row is selected again first.
             editor_.selectRow(row);
             editor_.deleteEntry();
           });
}

}  // namespace vt
