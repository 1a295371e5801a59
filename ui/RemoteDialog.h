#pragma once
// "Remote Control...": where the remote control listens (RemoteAddressBox,
// RemotePortBox), whether it is on (RemoteOnCheck), its token
// (RemoteTokenBox, renewed by RemoteRenewBut) and what it is doing
// (RemoteState). A window of its own that never blocks the main window.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vt {

namespace remote {
class RemoteService;
}

class RemoteDialog : public QWidget {
  Q_OBJECT
 public:
  explicit RemoteDialog(remote::RemoteService& service, QWidget* parent = nullptr);

 private:
  void render();
  void switchClicked(bool on);

  remote::RemoteService& service_;
  QLineEdit* address_;
  QSpinBox* port_;
  QCheckBox* on_;
  QLineEdit* token_;
  QPushButton* renew_;
  QLabel* state_;
};

}  // namespace vt
