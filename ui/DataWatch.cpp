#include "DataWatch.h"

#include "Capture.h"
#include "FramesPane.h"
#include "Icons.h"
#include "SpinButton.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vt {

namespace {

constexpr int kDumpLines = 3;  // a poll and its reply fit one line; longer frames wrap

// Two dump boxes, labelled "TX" and "RX", in a titled frame.
QGroupBox* dumpPair(const QString& title, QPlainTextEdit* tx, QPlainTextEdit* rx, QLayout* header = nullptr) {
  auto* box = new QGroupBox(title);
  auto* grid = new QGridLayout(box);
  int row = 0;
  // The optional header takes the first grid row across both columns and moves TX and RX down by
  // one.
  if (header) grid->addLayout(header, row++, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("TX")), row, 0, Qt::AlignTop);
  grid->addWidget(tx, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("RX")), row, 0, Qt::AlignTop);
  grid->addWidget(rx, row, 1);
  return box;
}

}  // namespace

DataWatch::DataWatch(CaptureModel* model, FrameAnalyzer* frames, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      tx_{dumpBox(QStringLiteral("TXData"))},
      rx_{dumpBox(QStringLiteral("RXData"))},
      capTx_{dumpBox(QStringLiteral("CapTXData"))},
      capRx_{dumpBox(QStringLiteral("CapRXData"))},
      spin_(new SpinButton),
      label5_(new QLabel),
      logCheck_(new QCheckBox(QStringLiteral("Log Frames To File"))) {
  setObjectName(QStringLiteral("DataWatch"));
  setWindowTitle(QStringLiteral("Protocol Analyzer"));
  setWindowIcon(icons::window());
  setAttribute(Qt::WA_DeleteOnClose);

  spin_->setObjectName(QStringLiteral("SpinButton1"));
  spin_->setToolTip(QStringLiteral("Select A Command Number To Capture For Review"));
  spin_->setFixedSize(20, 34);
  label5_->setObjectName(QStringLiteral("Label5"));
  label5_->setFont(tx_.box->font());
  label5_->setFrameShape(QFrame::StyledPanel);
  label5_->setAlignment(Qt::AlignCenter);
  label5_->setFixedSize(label5_->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16, 26);
  auto* label6 = new QLabel(QStringLiteral("< Capture Command Number"));
  label6->setObjectName(QStringLiteral("Label6"));

  auto* chooser = new QHBoxLayout;
  chooser->addWidget(spin_);
  chooser->addWidget(label5_);
  chooser->addWidget(label6);
  chooser->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dumpPair(QStringLiteral("Last Frames"), tx_.box, rx_.box));
  layout->addWidget(dumpPair(QStringLiteral("Captured Command"), capTx_.box, capRx_.box, chooser));
  logCheck_->setObjectName(QStringLiteral("LogCheck"));
  layout->addWidget(logCheck_);
  connect(logCheck_, &QCheckBox::clicked, this, &DataWatch::logToggled);

  connect(spin_, &SpinButton::spinDown, this, [this] {
    if (model_) model_->spinDown();
  });
  connect(spin_, &SpinButton::spinUp, this, [this] {
    if (model_) model_->spinUp();
  });
  setModel(model);
  if (!frames) {
    setFixedSize(620, sizeHint().height());
    return;
  }
  // The boxes above keep their size; the frames pane takes what the window grows by.
  frames_ = new FramesPane(*frames);
  layout->addWidget(frames_, 1);
  // A minimum set once: counters that grow a digit do not change the window's size constraints.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  setMinimumSize(620, minimumSizeHint().height());
  resize(960, 860);
}

QPlainTextEdit* DataWatch::dumpBox(const QString& name) {
  auto* box = new QPlainTextEdit;
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  const int line = box->fontMetrics().lineSpacing();
  // Room for the text lines, the frame on both sides and 8 spare pixels: a line spacing of 15 and
  // a frame of 1 give 45 + 2 + 8 = 55. Longer dumps scroll.
  box->setFixedHeight(line * kDumpLines + 2 * box->frameWidth() + 8);
  return box;
}

void DataWatch::setModel(CaptureModel* model) {
  // Drops every connection from the old model to this window, so a replaced model can no longer
  // trigger render.
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  if (model_) connect(model_, &CaptureModel::changed, this, &DataWatch::render);
  render();
}

CaptureModel* DataWatch::model() const { return model_; }

void DataWatch::render() {
  if (!model_) return;
  tx_.show(model_->sentDump());
  rx_.show(model_->receivedDump());
  capTx_.show(model_->capturedSentDump());
  capRx_.show(model_->capturedReceivedDump());
  label5_->setText(model_->captureOpcode());
}

// Compared with the text it was last given, not read back from the box: a
// poll's dump is mostly the last one again, and the box would build its text
// anew from its document at every frame.
void DataWatch::DumpBox::show(const QString& text) {
  if (text == shown) return;
  shown = text;
  box->setPlainText(text);
}

void DataWatch::showLogging(bool on, const QString& path) {
  // Shows the station's state: not a click.
  const bool blocked = logCheck_->blockSignals(true);
  logCheck_->setChecked(on);
  logCheck_->blockSignals(blocked);
  logCheck_->setToolTip(QStringLiteral("Write every frame sent and received to %1").arg(path));
}

void DataWatch::closeEvent(QCloseEvent* event) {
  // Destroyed with its state: the owner discards the model, the window goes
  // (WA_DeleteOnClose) and renders nothing more in the meantime.
  setModel(nullptr);
  event->accept();
  emit closed();
}

}  // namespace vt
