/*
 * Builds the controls around the frame table and wires them to the list and the analyzer. Filter
 * controls meet in applyFilter(), which hands one complete filter to the list. Counters go another
 * way: the analyzer's updated signal leads to showCounters(), and a single-shot timer holds back
 * updates that come too soon. Exporting runs from the button through a file dialog to exportTo().
 * The analyzer is used again in the destructor, so it must outlive the pane.
 */
#include "FramesPane.h"

#include "FrameAnalyzer.h"
#include "FrameList.h"
#include "FrameRow.h"
#include "FrameView.h"
#include "FramesPaneCounters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <functional>

namespace vt {

namespace {

// One counter: name becomes the object name of its value label, caption stands beside it, and text
// formats its figure from a snapshot of all counters.
struct CounterRow {
  const char* name;
  const char* caption;
  std::function<QString(const CounterValues&)> text;
};

QString count(quint64 v) { return QString::number(v); }
QString ms(const std::optional<double>& v) {
  return v ? QString::number(*v, 'f', 1) + QStringLiteral(" ms") : QStringLiteral("-");
}

// The order here decides the place in the grid and the index into counterLabels_; the constructor
// and renderCounters() both walk this table, which keeps label and figure together.
const std::array<CounterRow, 13>& counterRows() {
  static const std::array<CounterRow, 13> kRows{{
      {"PollsSent", "Polls sent", [](const CounterValues& v) { return count(v.pollsSent); }},
      {"CommandsSent", "Commands sent", [](const CounterValues& v) { return count(v.commandsSent); }},
      {"RepliesGood", "Replies good", [](const CounterValues& v) { return count(v.repliesGood); }},
      {"ReplyTimeouts", "Reply timeouts", [](const CounterValues& v) { return count(v.replyTimeouts); }},
      {"BadLrc", "Bad LRC", [](const CounterValues& v) { return count(v.badLrc); }},
      {"WrongAddress", "Wrong address", [](const CounterValues& v) { return count(v.wrongAddress); }},
      {"Overruns", "Overruns", [](const CounterValues& v) { return count(v.overruns); }},
      {"LateReplies", "Late replies", [](const CounterValues& v) { return count(v.late); }},
      {"BytesDropped", "Bytes dropped", [](const CounterValues& v) { return count(v.bytesDropped); }},
      {"ReadsAskedAgain", "Reads asked again", [](const CounterValues& v) { return count(v.readsAskedAgain); }},
      {"RepliesPerSecond", "Replies/s",
       [](const CounterValues& v) { return QString::number(v.repliesPerSecond, 'f', 1); }},
      {"LatencyMedian", "Latency median", [](const CounterValues& v) { return ms(v.latencyMedianMs); }},
      {"LatencyP99", "Latency 99th pct", [](const CounterValues& v) { return ms(v.latencyP99Ms); }},
  }};
  return kRows;
}

}  // namespace

// The table is built on *list_, so list_ has to be initialized before table_.
FramesPane::FramesPane(FrameAnalyzer& analyzer, QWidget* parent)
    : QWidget(parent),
      analyzer_(analyzer),
      list_(new FrameList(analyzer, this)),
      table_(new FrameView(*list_)),
      opcodes_(new QLineEdit),
      direction_(new QComboBox),
      hidePolls_(new QCheckBox(QStringLiteral("Hide Polls"))),
      pause_(new QCheckBox(QStringLiteral("Pause"))),
      reset_(new QPushButton(QStringLiteral("Reset"))),
      export_(new QPushButton(QStringLiteral("Export Frames..."))),
      exportStatus_(new QLabel),
      countersPace_(new QTimer(this)) {
  setObjectName(QStringLiteral("FramesPane"));

  auto* filter = new QGroupBox(QStringLiteral("Filter"));
  filter->setObjectName(QStringLiteral("FrameFilter"));
  opcodes_->setObjectName(QStringLiteral("FrameFilterOpcodes"));
  opcodes_->setPlaceholderText(QStringLiteral("all opcodes, or e.g. 31 40-43"));
  opcodes_->setToolTip(QStringLiteral("Show Only These Opcodes (Hex, Ranges Allowed)"));
  direction_->setObjectName(QStringLiteral("FrameFilterDirection"));
  direction_->addItems({QStringLiteral("TX and RX"), QStringLiteral("TX only"), QStringLiteral("RX only")});
  hidePolls_->setObjectName(QStringLiteral("HidePolls"));
  hidePolls_->setToolTip(QStringLiteral("Hide The Polls And Their Replies"));
  auto* filterRow = new QHBoxLayout(filter);
  filterRow->addWidget(new QLabel(QStringLiteral("Opcodes")));
  filterRow->addWidget(opcodes_, 1);
  filterRow->addWidget(direction_);
  filterRow->addWidget(hidePolls_);
  pause_->setObjectName(QStringLiteral("FramePause"));
  pause_->setToolTip(QStringLiteral("Stop Following The Frames; The Capture Goes On"));
  filterRow->addWidget(pause_);

  table_->setObjectName(QStringLiteral("FrameTable"));
  // The font comes first: the character width, the column widths and the minimum height below are
  // measured from it.
  table_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Fixed column widths: a view of ten thousand rows never measures its contents.
  const int charWidth = table_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  // Two characters of room cover the text margins: 8 characters at 7 pixels make a section of 70,
  // and the 64 left inside the margins hold 9. A column whose count is 0 gets no width here.
  QHeaderView* header = table_->horizontalHeader();
  for (int c = 0; c < ColCount; ++c)
    if (columnChars(c) > 0) header->resizeSection(c, (columnChars(c) + 2) * charWidth);
  header->setSectionResizeMode(ColFields, QHeaderView::Stretch);
  table_->setMinimumHeight(table_->rowHeight() * 12);

  auto* counters = new KeptGroupBox(QStringLiteral("Link Counters"));
  counters->setObjectName(QStringLiteral("LinkCounters"));
  auto* grid = new QGridLayout(counters);
  int i = 0;
  for (const CounterRow& row : counterRows()) {
    auto* value = new QLabel;
    value->setObjectName(QLatin1String(row.name));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed size: a count that grows a digit lays nothing out again.
    value->setFixedSize(charWidth * 9, value->sizeHint().height());
    counterLabels_.push_back(value);
    // Five rows to a group, each group a caption column and a value column: index 7 lands in row
    // 2, columns 2 and 3. Thirteen counters leave row 4, column 5 free for the Reset button; a
    // fifteenth would land on it.
    const int r = i % 5, c = (i / 5) * 2;
    grid->addWidget(new QLabel(QLatin1String(row.caption)), r, c);
    grid->addWidget(value, r, c + 1);
    ++i;
  }
  reset_->setObjectName(QStringLiteral("Reset"));
  reset_->setToolTip(QStringLiteral("Set The Link Counters To 0"));
  grid->addWidget(reset_, 4, 5);

  export_->setObjectName(QStringLiteral("ExportFrames"));
  export_->setToolTip(QStringLiteral("Write The Frames Shown To A File In The Frame Log's Format"));
  exportStatus_->setObjectName(QStringLiteral("ExportStatus"));
  auto* exportRow = new QHBoxLayout;
  exportRow->addWidget(export_);
  exportRow->addWidget(exportStatus_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(filter);
  layout->addWidget(table_, 1);
  layout->addLayout(exportRow);
  layout->addWidget(counters);

  // Connected only now, as adding the first item to the combo box changes its index and would
  // already have called applyFilter().
  connect(opcodes_, &QLineEdit::editingFinished, this, &FramesPane::applyFilter);
  connect(direction_, &QComboBox::currentIndexChanged, this, &FramesPane::applyFilter);
  connect(hidePolls_, &QCheckBox::toggled, this, &FramesPane::applyFilter);
  connect(pause_, &QCheckBox::toggled, list_, &FrameList::setPaused);
  connect(reset_, &QPushButton::clicked, this, [this] {
    analyzer_.resetCounters();
    showCounters();  // the zeros at once, whatever the cadence
  });
  connect(export_, &QPushButton::clicked, this, &FramesPane::chooseExportFile);
  // The counters are shown at most once a second: digits that change ten
  // times a second cannot be read, and each change repaints their group. A
  // change within the second is shown when it ends.
  countersPace_->setSingleShot(true);
  countersPace_->setInterval(kCountersEveryMs);
  connect(countersPace_, &QTimer::timeout, this, [this] {
    if (countersDue_) showCounters();
  });
  // The first update shows at once and starts the timer; those that come while it runs only set
  // countersDue_, and its timeout shows them together and starts it anew. With none due the timer
  // rests, and the next update shows at once again.
  connect(&analyzer_, &FrameAnalyzer::updated, this, [this] {
    if (countersPace_->isActive())
      countersDue_ = true;
    else
      showCounters();
  });
  analyzer_.setViewing(true);
  showCounters();
}

FramesPane::~FramesPane() { analyzer_.setViewing(false); }

void FramesPane::applyFilter() {
  FrameFilter f;
  const auto ops = parseOpcodeList(opcodes_->text());
  // Text that does not parse leaves the filter in force as it was, whichever control changed, and
  // the tooltip says what is expected.
  if (!ops) {
    opcodes_->setToolTip(QStringLiteral("Not An Opcode List: Hex Opcodes Or Ranges, Such As 31 40-43"));
    return;
  }
  opcodes_->setToolTip(QStringLiteral("Show Only These Opcodes (Hex, Ranges Allowed)"));
  f.opcodes = *ops;
  // The index is cast as it is, so the items' order in the constructor must match the enumerators.
  f.direction = DirectionFilter(direction_->currentIndex());
  f.hidePolls = hidePolls_->isChecked();
  list_->setFilter(f);
}

void FramesPane::showCounters() {
  countersDue_ = false;
  renderCounters();
  // Started again after each showing, Reset included, so that the pause counts from the latest
  // figures.
  countersPace_->start();
}

void FramesPane::renderCounters() {
  // One snapshot serves all labels, so the figures are read together.
  const CounterValues v = analyzer_.counters();
  std::size_t i = 0;
  for (const CounterRow& row : counterRows()) {
    const QString text = row.text(v);
    QLabel* label = counterLabels_[i++];
    if (label->text() != text) label->setText(text);
  }
}

void FramesPane::chooseExportFile() {
  // Not modal: the link and the capture run on while the operator picks a file.
  if (!dialog_) {
    dialog_ = new QFileDialog(this, QStringLiteral("Export Frames"), QString(),
                              QStringLiteral("Frame logs (*.log);;All files (*)"));
    dialog_->setObjectName(QStringLiteral("ExportFramesDialog"));
    dialog_->setAcceptMode(QFileDialog::AcceptSave);
    dialog_->setDefaultSuffix(QStringLiteral("log"));
    // Closing deletes the dialog, and the test above counts on dialog_ being null after that;
    // while it is open, a second click brings up the same one.
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog_, &QFileDialog::fileSelected, this, [this](const QString& path) { exportTo(path); });
  }
  dialog_->open();
}

bool FramesPane::exportTo(const QString& path) {
  QString error;
  // On failure the text the list put in error takes the place of the count in the status label.
  const bool ok = list_->exportTo(path, &error);
  exportStatus_->setText(ok ? QStringLiteral("%1 frames written to %2").arg(list_->rowCount()).arg(path) : error);
  return ok;
}

}  // namespace vt
