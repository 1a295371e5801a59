#pragma once
// The Camera tab: for each camera its control list, transmit box, reply
// line and the list of its answers; the frame "Camera Config" (ports, video, power, aux outputs,
// timeouts) and the frame "Lens Configuration". It shows what the camera
// models hold and forwards the operator's input to their operations.

#include "HelpButton.h"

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

class CameraAnswers;
class CameraConfig;
class CameraLists;
class CameraTransmit;
class ClickLabel;
class LensConfig;
class StatusModel;

// What the Camera tab shows and operates.
struct CameraModels {
  CameraLists& lists;
  CameraTransmit& transmit;
  CameraAnswers& answers;
  CameraConfig& config;
  LensConfig& lens;
  StatusModel& status;  // the cameras' reply lines
};

class CameraPage : public QWidget {
  Q_OBJECT
 public:
  CameraPage(const CameraModels& models, const HelpOpener& openHelp, QWidget* parent = nullptr);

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

  CameraModels models_;
  HelpOpener openHelp_;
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
