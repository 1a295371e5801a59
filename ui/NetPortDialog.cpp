#include "NetPortDialog.h"

#include "NetAddress.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vt {

namespace {
// These rows are used to insert the items, to select one in load() and to read the choice in
// accept().
constexpr int kRfc2217Row = 0;
constexpr int kRawRow = 1;
constexpr int kDefaultTcpPort = 4001;
}  // namespace

NetPortDialog::NetPortDialog(NetPortChoice choice, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      choice_(std::move(choice)),
      host_(new QLineEdit),
      port_(new QSpinBox),
      kind_(new QComboBox),
      error_(new QLabel) {
  setObjectName(QStringLiteral("NetPortDialog"));
  host_->setObjectName(QStringLiteral("NetHostBox"));
  host_->setToolTip(QStringLiteral("Name or address of the serial device server"));
  port_->setObjectName(QStringLiteral("NetPortBox"));
  port_->setRange(1, 65535);
  port_->setToolTip(QStringLiteral("TCP port of the server's serial line"));
  kind_->setObjectName(QStringLiteral("NetKindList"));
  kind_->insertItem(kRfc2217Row, QStringLiteral("RFC 2217 (the Baud menu sets the line)"));
  kind_->insertItem(kRawRow, QStringLiteral("Raw TCP (the line is set at the server)"));
  error_->setObjectName(QStringLiteral("NetError"));
  error_->setWordWrap(true);
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("NetOkBut"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  cancel->setObjectName(QStringLiteral("NetCancelBut"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Host"), host_);
  form->addRow(QStringLiteral("Port"), port_);
  form->addRow(QStringLiteral("Kind"), kind_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(error_);
  layout->addLayout(buttons);
  setMinimumWidth(380);

  connect(ok, &QPushButton::clicked, this, &NetPortDialog::accept);
  connect(host_, &QLineEdit::returnPressed, this, &NetPortDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  load();
}

void NetPortDialog::load() {
  setWindowTitle(QStringLiteral("Network Port for COM%1").arg(choice_.comPort()));
  error_->clear();
  const std::optional<NetAddress> now = parseNetAddress(choice_.device(choice_.comPort()));
  host_->setText(now ? now->host : QString());
  port_->setValue(now ? now->port : kDefaultTcpPort);
  kind_->setCurrentIndex(now && now->kind == NetKind::Raw ? kRawRow : kRfc2217Row);
}

void NetPortDialog::accept() {
  NetAddress a;
  a.kind = kind_->currentIndex() == kRawRow ? NetKind::Raw : NetKind::Rfc2217;
  a.host = host_->text().trimmed();
  a.port = quint16(port_->value());
  if (a.host.isEmpty()) {
    error_->setText(QStringLiteral("Please enter the name or address of the serial device server."));
    return;
  }
  if (!choice_.choose(a.url())) {
    error_->setText(QStringLiteral("\"%1\" is not a host name or address.").arg(a.host));
    return;
  }
  close();
}

}  // namespace vt
