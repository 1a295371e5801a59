#pragma once
// "Network Port...": maps the checked COM item to a port on a serial device
// server, by host (NetHostBox), TCP port (NetPortBox) and kind (NetKindList:
// RFC 2217, whose rate the Baud menu sets, or raw TCP, whose rate is set at
// the server). A window of its own, shown without blocking the main window;
// an address that is not one shows its reason in NetError and changes nothing.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace vt {

class Station;

class NetPortDialog : public QWidget {
  Q_OBJECT
 public:
  explicit NetPortDialog(Station& station, QWidget* parent = nullptr);

  // Fills the fields from what the checked COM item stands for now.
  void load();

 private:
  void accept();

  Station& station_;
  QLineEdit* host_;
  QSpinBox* port_;
  QComboBox* kind_;
  QLabel* error_;
};

}  // namespace vt
