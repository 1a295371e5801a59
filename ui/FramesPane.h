#pragma once
// The analyzer's frames pane: every captured frame decoded in a table that
// follows the newest while it is scrolled to the bottom, a filter, a pause,
// the link counters with their reset, and the export of the frames shown.
// It renders the capture's FrameList and counters and forwards input to them.

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vt {

class FrameAnalyzer;
class FrameList;
class FrameView;

class FramesPane : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCountersEveryMs = 1000;

  explicit FramesPane(FrameAnalyzer& analyzer, QWidget* parent = nullptr);
  ~FramesPane() override;

  FrameList& frames() { return *list_; }
  // ExportFrames: the frames shown to a file in the frame log's format; the
  // outcome shows under the table.
  bool exportTo(const QString& path);

 private:
  void applyFilter();
  void showCounters();
  void renderCounters();
  void chooseExportFile();

  FrameAnalyzer& analyzer_;
  FrameList* list_;
  FrameView* table_;
  QLineEdit* opcodes_;
  QComboBox* direction_;
  QCheckBox* hidePolls_;
  QCheckBox* pause_;
  QPushButton* reset_;
  QPushButton* export_;
  QLabel* exportStatus_;
  QPointer<QFileDialog> dialog_;
  std::vector<QLabel*> counterLabels_;
  QTimer* countersPace_;
  bool countersDue_ = false;
};

}  // namespace vt
