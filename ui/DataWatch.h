#pragma once
// The protocol analyzer window: the dumps of the last frame sent and received
// and the capture of one chosen opcode, rendered from a CaptureModel, and
// below them every frame decoded with the link counters (FramesPane). The
// spin button forwards to the model. Closing the window destroys it; its
// owner then discards the model (closed()).

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace vt {

class CaptureModel;
class FrameAnalyzer;
class FramesPane;
class SpinButton;

class DataWatch : public QWidget {
  Q_OBJECT
 public:
  // frames: the capture the frames pane shows; without it the window has no such pane.
  explicit DataWatch(CaptureModel* model, FrameAnalyzer* frames = nullptr, QWidget* parent = nullptr);

  // Renders another model (the station replaced its capture state).
  void setModel(CaptureModel* model);
  CaptureModel* model() const;
  FramesPane* framesPane() const { return frames_; }

  // LogCheck: whether the frame log is on, and the file it writes.
  void showLogging(bool on, const QString& path);

 signals:
  void closed();
  void logToggled(bool on);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void render();
  QPlainTextEdit* dumpBox(const QString& name);

  // A dump box and the text it shows.
  struct DumpBox {
    explicit DumpBox(QPlainTextEdit* b) : box(b) {}
    QPlainTextEdit* box;
    QString shown;
    void show(const QString& text);
  };

  QPointer<CaptureModel> model_;
  DumpBox tx_;
  DumpBox rx_;
  DumpBox capTx_;
  DumpBox capRx_;
  SpinButton* spin_;
  QLabel* label5_;
  QCheckBox* logCheck_;
  FramesPane* frames_ = nullptr;
};

}  // namespace vt
