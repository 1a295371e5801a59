/*
 * Fills a read-only two-column table from the jog keys, the hotkeys handed in and the gamepad
 * controls, then sizes the window around it. Rows are appended in the order they show, and the
 * columns are measured after the last row is in, because the table's minimum size is taken from
 * them. The lists are read in the constructor alone, so the window goes on showing the texts it
 * was built with.
 */
#include "KeyboardBox.h"

#include "GamepadJog.h"
#include "Hotkeys.h"
#include "KeyJog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vt {

namespace {

void addRow(QTableWidget* table, const QString& keys, const QString& action) {
  const int row = table->rowCount();
  table->insertRow(row);
  table->setItem(row, 0, new QTableWidgetItem(keys));
  table->setItem(row, 1, new QTableWidgetItem(action));
}

// The heading's one item sits in column 0 and spans both columns, so column 1 of that row gets no
// item.
void addHeading(QTableWidget* table, const QString& text) {
  const int row = table->rowCount();
  table->insertRow(row);
  auto* item = new QTableWidgetItem(text);
  QFont f = item->font();
  f.setBold(true);
  item->setFont(f);
  table->setItem(row, 0, item);
  table->setSpan(row, 0, 1, 2);
}

// The table as wide as its longest texts and as tall as all its rows, so that
// nothing is cut off; only on a screen too low for it does it scroll.
void fitToRows(QTableWidget* table) {
  const int frame = 2 * table->frameWidth();
  // Room for the vertical scroll bar is always counted in: the horizontal bar is switched off, so
  // text hidden behind a vertical one could not be scrolled to.
  const int width = table->horizontalHeader()->length() + frame + table->verticalScrollBar()->sizeHint().width();
  int height = table->verticalHeader()->length() + table->horizontalHeader()->sizeHint().height() + frame;
  // The 160 pixels stay free for what surrounds the table, such as the note and the Close button.
  // With 768 pixels available the table asks for at most 608.
  if (const QScreen* screen = table->screen()) height = qMin(height, screen->availableGeometry().height() - 160);
  table->setMinimumSize(width, height);
}

}  // namespace

KeyboardBox::KeyboardBox(const std::vector<Hotkey>& hotkeys, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("KeyboardBox"));
  setWindowTitle(QStringLiteral("Keyboard"));
  auto* table = new QTableWidget(0, 2);
  table->setObjectName(QStringLiteral("KeyList"));
  table->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Action")});
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Set before the first row goes in, as new rows take their height from this default. The hidden
  // header still governs the row heights.
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);

  addHeading(table, QStringLiteral("On the Jog tab, while a key is held"));
  for (const KeyJogRow& r : keyJogTable()) addRow(table, QLatin1String(r.keyName), QLatin1String(r.action));
  addRow(table, QStringLiteral("Shift with a jog key"), QStringLiteral("Full speed instead of the Key Jog Speed"));
  addHeading(table, QStringLiteral("Anywhere in the main window, once online"));
  for (const Hotkey& h : hotkeys) addRow(table, h.keys, h.action);
  addHeading(table, QStringLiteral("Gamepad or joystick (the sticks on the Jog tab)"));
  for (const GamepadRow& r : gamepadTable()) addRow(table, QLatin1String(r.control), QLatin1String(r.action));
  table->resizeColumnsToContents();
  table->horizontalHeader()->setStretchLastSection(true);
  fitToRows(table);

  auto* note = new QLabel(QStringLiteral(
      "A jog stops when its key is let go, when the window loses the focus and when another tab is shown."));
  note->setWordWrap(true);
  auto* close = new QPushButton(QStringLiteral("Close"));
  close->setObjectName(QStringLiteral("KeyboardClose"));
  // Hiding keeps the object alive, so the owner's pointer stays valid and the same window can be
  // shown again.
  connect(close, &QPushButton::clicked, this, &QWidget::hide);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table, 1);
  layout->addWidget(note);
  layout->addWidget(close, 0, Qt::AlignRight);
  adjustSize();
}

}  // namespace vt
