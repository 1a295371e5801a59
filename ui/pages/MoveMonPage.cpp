/*
 * Shows a movement monitor's list and statistics and passes the operator's clicks back to it; the
 * page keeps no figures of its own. The constructor first builds the widgets, then copies in the
 * rows and texts the monitor already holds, and then connects to its signals, which keep the
 * display current. A click on start or restart goes to the monitor, and the page follows when the
 * monitor reports a change. Copy and save also take their text from the monitor, not from the list
 * widget. The file dialog and the failure message both open without blocking.
 */
#include "MoveMonPage.h"

#include "ColumnFont.h"
#include "MoveMonitor.h"
#include "MoveRow.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

namespace {

QLabel* valueLabel(const char* name, const QString& text) {
  auto* l = new QLabel(text);
  l->setObjectName(QLatin1String(name));
  l->setMinimumWidth(80);
  return l;
}

}  // namespace

MoveMonPage::MoveMonPage(MoveMonitor& monitor, QWidget* parent) : QWidget(parent), monitor_(monitor) {
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(buildList(), 1);
  layout->addWidget(buildControls());

  // Rows recorded before the page existed; rowAdded brings those that come later.
  for (const QString& row : monitor_.rows()) moveList_->addItem(row);
  renderLabels();
  connect(&monitor_, &MoveMonitor::rowAdded, this, &MoveMonPage::addRow);
  // The widget is emptied by the monitor's signal rather than by the Restart button itself, so the
  // display follows the monitor's rows.
  connect(&monitor_, &MoveMonitor::rowsCleared, moveList_, &QListWidget::clear);
  connect(&monitor_, &MoveMonitor::labelsChanged, this, &MoveMonPage::renderLabels);
  connect(&monitor_, &MoveMonitor::runningChanged, this, [this] { monBut_->setText(monitor_.buttonCaption()); });
}

QWidget* MoveMonPage::buildList() {
  auto* box = new QWidget;
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  auto* headings = new QLabel(MoveHeadings());
  headings->setObjectName(QStringLiteral("MoveListHeadings"));
  headings->setFont(pages::columnFont());
  moveList_ = new QListWidget;
  moveList_->setObjectName(QStringLiteral("MoveList"));
  moveList_->setFont(pages::columnFont());
  // Lets the view measure one row and take its size for all, which holds as long as the rows share
  // a font and have one line.
  moveList_->setUniformItemSizes(true);
  // The headings line up with the rows' text, which starts after the list's frame and margin.
  headings->setContentsMargins(moveList_->frameWidth() + 3, 0, 0, 0);
  v->addWidget(headings);
  v->addWidget(moveList_, 1);
  return box;
}

QWidget* MoveMonPage::buildControls() {
  monBut_ = new QPushButton(monitor_.buttonCaption());
  monBut_->setObjectName(QStringLiteral("MoveMonBut"));
  auto* clear = new QPushButton(QStringLiteral("Restart"));
  clear->setObjectName(QStringLiteral("MoveClearBut"));
  clear->setToolTip(QStringLiteral("Clears The Movement Monitor List"));
  connect(monBut_, &QPushButton::clicked, &monitor_, &MoveMonitor::toggleRunning);
  connect(clear, &QPushButton::clicked, &monitor_, &MoveMonitor::restart);
  auto* copy = new QPushButton(QStringLiteral("Copy"));
  copy->setObjectName(QStringLiteral("MoveCopyBut"));
  copy->setToolTip(QStringLiteral("Copies The Movement Monitor List To The Clipboard"));
  connect(copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(monitor_.copyText()); });
  auto* csv = new QPushButton(QStringLiteral("Save As CSV"));
  csv->setObjectName(QStringLiteral("MoveCsvBut"));
  csv->setToolTip(QStringLiteral("Saves The Movement Monitor List As Comma-Separated Values"));
  connect(csv, &QPushButton::clicked, this, &MoveMonPage::askCsvFile);

  // Created empty and before the groups below, which take four of them over; the constructor's
  // renderLabels() fills them.
  count_ = valueLabel("MoveCountLabel", QString());
  maxPan_ = valueLabel("Label6", QString());
  maxTilt_ = valueLabel("Label16", QString());
  avgPan_ = valueLabel("Label18", QString());
  avgTilt_ = valueLabel("Label19", QString());

  // Once they show numbers the value labels no longer say which axis they are for; the captions beside them do.
  auto group = [](const QString& title, QLabel* pan, QLabel* tilt) {
    auto* g = new QGroupBox(title);
    auto* grid = new QGridLayout(g);
    grid->addWidget(new QLabel(QStringLiteral("Pan")), 0, 0);
    grid->addWidget(pan, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tilt")), 1, 0);
    grid->addWidget(tilt, 1, 1);
    grid->setColumnStretch(1, 1);
    return g;
  };

  auto* column = new QWidget;
  column->setFixedWidth(170);
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(monBut_);
  v->addWidget(clear);
  v->addWidget(count_);
  v->addWidget(group(QStringLiteral("Max Deviation"), maxPan_, maxTilt_));
  v->addWidget(group(QStringLiteral("Avg Deviation"), avgPan_, avgTilt_));
  v->addStretch();
  v->addWidget(copy);
  v->addWidget(csv);
  return column;
}

void MoveMonPage::addRow(const QString& row, bool droppedFirst) {
  // takeItem() hands the item over to the caller, so it is deleted here. The oldest row goes
  // before the new one is added: with rows a, b, c and droppedFirst set, adding d leaves b, c, d
  // and selects row 2.
  if (droppedFirst) delete moveList_->takeItem(0);
  moveList_->addItem(row);
  // Selecting the new row scrolls the list to it.
  moveList_->setCurrentRow(moveList_->count() - 1);
}

void MoveMonPage::askCsvFile() {
  // Shown without waiting for it: the link runs on meanwhile.
  auto* dialog = new QFileDialog(this, QStringLiteral("Save As CSV"), QString(),
                                 QStringLiteral("Comma-separated values (*.csv)"));
  dialog->setObjectName(QStringLiteral("MoveCsvDialog"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an ending gets this one: "moves" becomes moves.csv.
  dialog->setDefaultSuffix(QStringLiteral("csv"));
  dialog->selectFile(QStringLiteral("moves.csv"));
  // A new dialog is made for each click, so it deletes itself when closed; cancelling sends no
  // fileSelected, and nothing is written.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QFileDialog::fileSelected, this, &MoveMonPage::saveCsv);
  dialog->open();
}

void MoveMonPage::saveCsv(const QString& path) {
  // An empty answer counts as success; otherwise it is the reason shown to the operator.
  const QString why = monitor_.saveCsv(path);
  if (why.isEmpty()) return;
  // Both values go into one arg() call, so a path that itself contains %2 is shown as it is and
  // not filled in.
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Could Not Save The List"),
                              QStringLiteral("Could not write %1: %2.").arg(path, why), QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void MoveMonPage::renderLabels() {
  count_->setText(monitor_.countText());
  maxPan_->setText(monitor_.maxPanText());
  maxTilt_->setText(monitor_.maxTiltText());
  avgPan_->setText(monitor_.avgPanText());
  avgTilt_->setText(monitor_.avgTiltText());
}

}  // namespace vt
