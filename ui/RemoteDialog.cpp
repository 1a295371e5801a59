#include "RemoteDialog.h"

#include "RemoteService.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vt {

RemoteDialog::RemoteDialog(remote::RemoteService& service, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      service_(service),
      address_(new QLineEdit),
      port_(new QSpinBox),
      on_(new QCheckBox(QStringLiteral("Remote control on"))),
      token_(new QLineEdit),
      renew_(new QPushButton(QStringLiteral("Renew"))),
      state_(new QLabel) {
  setObjectName(QStringLiteral("RemoteDialog"));
  setWindowTitle(QStringLiteral("Remote Control"));
  address_->setObjectName(QStringLiteral("RemoteAddressBox"));
  address_->setToolTip(
      QStringLiteral("127.0.0.1 lets only this computer in; another address lets in the network it "
                     "stands for"));
  port_->setObjectName(QStringLiteral("RemotePortBox"));
  port_->setRange(1, 65535);
  on_->setObjectName(QStringLiteral("RemoteOnCheck"));
  token_->setObjectName(QStringLiteral("RemoteTokenBox"));
  token_->setReadOnly(true);
  token_->setToolTip(QStringLiteral("Every request needs it: Authorization: Bearer TOKEN"));
  renew_->setObjectName(QStringLiteral("RemoteRenewBut"));
  renew_->setToolTip(QStringLiteral("Make a new token; clients with the old one are refused from now on"));
  state_->setObjectName(QStringLiteral("RemoteState"));
  state_->setWordWrap(true);
  state_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* close = new QPushButton(QStringLiteral("Close"));
  close->setObjectName(QStringLiteral("RemoteCloseBut"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Address"), address_);
  form->addRow(QStringLiteral("Port"), port_);
  auto* tokenRow = new QHBoxLayout;
  tokenRow->addWidget(token_, 1);
  tokenRow->addWidget(renew_);
  form->addRow(QStringLiteral("Token"), tokenRow);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(on_);
  layout->addWidget(state_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);
  setMinimumWidth(460);

  connect(on_, &QCheckBox::clicked, this, &RemoteDialog::switchClicked);
  connect(renew_, &QPushButton::clicked, this, [this] { service_.renewToken(); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  connect(&service_, &remote::RemoteService::changed, this, &RemoteDialog::render);
  const remote::Endpoint e = service_.endpoint();
  address_->setText(e.addressText());
  port_->setValue(e.port);
  render();
}

void RemoteDialog::switchClicked(bool on) {
  remote::RemoteService& service = service_;
  if (!on) {
    service.setEnabled(false, service.endpoint());
    return;
  }
  const auto address = remote::parseAddress(address_->text());
  if (!address) {
    on_->setChecked(false);
    state_->setText(QStringLiteral("\"%1\" is not an IP address.").arg(address_->text().left(64)));
    return;
  }
  remote::Endpoint e;
  e.address = *address;
  e.port = quint16(port_->value());
  service.setEnabled(true, e);
}

void RemoteDialog::render() {
  const remote::RemoteService& service = service_;
  on_->setChecked(service.listening());
  // Where it listens can change only while it is off.
  address_->setEnabled(!service.listening());
  port_->setEnabled(!service.listening());
  token_->setText(service.token());
  state_->setText(service.stateText());
}

}  // namespace vt
