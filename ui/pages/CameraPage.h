#pragma once
// The Camera tab: for each camera its control list, transmit box, reply
// line and the list of its answers; the frame "Camera Config" (ports, video, power, aux outputs,
// timeouts) and the frame "Lens Configuration". It shows what the camera
// models hold and forwards the operator's input to their operations.

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vt {

class ClickLabel;
class Station;

class CameraPage : public QWidget {
  Q_OBJECT
 public:
  explicit CameraPage(Station& station, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct CamRow {
    QPushButton* camTypeBut = nullptr;
    QLabel* label26 = nullptr;
    QComboBox* combo = nullptr;
    QLineEdit* txBox = nullptr;
    QPushButton* sendBut = nullptr;
    QRadioButton* hexOp = nullptr;
    QRadioButton* ascOp = nullptr;
    QCheckBox* crCheck = nullptr;
    ClickLabel* rxLabel = nullptr;
    QListWidget* rxList = nullptr;
  };

  QWidget* buildCamera(int cam);
  QLayout* buildFrames();
  QGroupBox* buildCamConfig();
  QWidget* buildVideoGrid();
  QWidget* buildPortGrid();
  QGroupBox* buildLens();
  void renderList(int cam);
  void renderTx(int cam);
  void renderReply(int cam);
  void addAnswer(int cam, const QString& line, bool droppedFirst);
  void renderConfig();
  void renderLens();

  Station& station_;
  std::array<CamRow, 2> cams_;
  std::array<QRadioButton*, 3> vidOption_{};
  std::array<QCheckBox*, 2> camPwrCheck_{};
  std::array<QCheckBox*, 4> auxCheck_{};
  std::array<ClickLabel*, 2> baudLabel_{}, levelLabel_{};
  QPushButton* setCam_ = nullptr;   // SetCamBut
  QPushButton* setTO_ = nullptr;    // SetCamTOBut
  QPushButton* setLens_ = nullptr;  // SetLensBut
  std::array<QLabel*, 2> camTOLabel_{};
  std::array<std::array<QCheckBox*, 7>, 2> lensCheck_{};  // [camera][bit], bits 1-6
  std::array<QLabel*, 2> zoomMinLabel_{}, focusMinLabel_{};
};

}  // namespace vt
