#include "MoveMonPage.h"

#include "ColumnFont.h"
#include "MoveMonitor.h"

#include <algorithm>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

namespace {

// The six headings over the columns of the rows: each ends where its field
// ends (fields of 8, one space between, two between the pan and tilt groups).
QString headingLine() {
  const char* headings[] = {"Pan Des", "Pan Ang", "Pan Diff", "Tilt Des", "Tilt Ang", "Tilt Diff"};
  QString line;
  for (int k = 0; k < 6; ++k) {
    const int end = 8 * (k + 1) + k + (k >= 3 ? 1 : 0);
    const QString text = QLatin1String(headings[k]);
    const int start = std::max(int(line.size()) + (line.isEmpty() ? 0 : 1), end - int(text.size()));
    line += QString(start - line.size(), QLatin1Char(' ')) + text;
  }
  return line;
}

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

  for (const QString& row : monitor_.rows()) moveList_->addItem(row);
  renderLabels();
  connect(&monitor_, &MoveMonitor::rowAdded, this, &MoveMonPage::addRow);
  connect(&monitor_, &MoveMonitor::rowsCleared, moveList_, &QListWidget::clear);
  connect(&monitor_, &MoveMonitor::labelsChanged, this, &MoveMonPage::renderLabels);
  connect(&monitor_, &MoveMonitor::runningChanged, this, [this] { monBut_->setText(monitor_.buttonCaption()); });
}

QWidget* MoveMonPage::buildList() {
  auto* box = new QWidget;
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  auto* headings = new QLabel(headingLine());
  headings->setObjectName(QStringLiteral("MoveListHeadings"));
  headings->setFont(pages::columnFont());
  moveList_ = new QListWidget;
  moveList_->setObjectName(QStringLiteral("MoveList"));
  moveList_->setFont(pages::columnFont());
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
  return column;
}

void MoveMonPage::addRow(const QString& row, bool droppedFirst) {
  if (droppedFirst) delete moveList_->takeItem(0);
  moveList_->addItem(row);
  // Selecting the new row scrolls the list to it.
  moveList_->setCurrentRow(moveList_->count() - 1);
}

void MoveMonPage::renderLabels() {
  count_->setText(monitor_.countText());
  maxPan_->setText(monitor_.maxPanText());
  maxTilt_->setText(monitor_.maxTiltText());
  avgPan_->setText(monitor_.avgPanText());
  avgTilt_->setText(monitor_.avgTiltText());
}

}  // namespace vt
