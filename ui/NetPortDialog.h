#pragma once
// "Network Port...": maps the checked COM item to a port on a serial device
// server, by host (NetHostBox), TCP port (NetPortBox) and kind (NetKindList:
// RFC 2217, whose rate the Baud menu sets, or raw TCP, whose rate is set at
// the server). A window of its own, shown without blocking the main window;
// an address that is not one shows its reason in NetError and changes nothing.

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace vt {

// The checked COM item: its number, the device it stands for now, and the
// choice of a network port for it (false when the address is not one).
struct NetPortChoice {
  std::function<int()> comPort;
  std::function<QString(int comPort)> device;
  std::function<bool(const QString& url)> choose;
};

class NetPortDialog : public QWidget {
  Q_OBJECT
 public:
  explicit NetPortDialog(NetPortChoice choice, QWidget* parent = nullptr);

  // Fills the fields from what the checked COM item stands for now.
  void load();

 private:
  void accept();

  NetPortChoice choice_;
  QLineEdit* host_;
  QSpinBox* port_;
  QComboBox* kind_;
  QLabel* error_;
};

}  // namespace vt
