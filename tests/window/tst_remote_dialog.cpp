// "Remote Control..." in the Link menu: the switch starts and stops the
// server where the dialog says, the token is made on the first switch-on and
// renewed on demand, a bad address is refused without switching on, the
// choice is kept in VANTELOR.INI (and only written when it changes) and
// taken up by the next start; the status bar names remote commands.

#include "RemoteDialog.h"
#include "RemoteService.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>

using namespace vt;
using vt::test::WindowRig;

namespace {

quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

QByteArray iniOf(const WindowRig& r) {
  QFile f(r.dir.filePath(QStringLiteral("VANTELOR.INI")));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class RemoteDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void switchTokenAndKeeping() {
    WindowRig r;
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");  // offscreen
    r.item(QStringLiteral("MenuRemote"))->trigger();
    auto* on = r.find<QCheckBox>(QStringLiteral("RemoteOnCheck"));
    auto* address = r.find<QLineEdit>(QStringLiteral("RemoteAddressBox"));
    auto* port = r.find<QSpinBox>(QStringLiteral("RemotePortBox"));
    auto* token = r.find<QLineEdit>(QStringLiteral("RemoteTokenBox"));
    auto* state = r.find<QLabel>(QStringLiteral("RemoteState"));
    QCOMPARE(address->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(state->text(), QStringLiteral("Off"));
    QVERIFY(token->text().isEmpty());
    QVERIFY(!iniOf(r).contains("[Remote]"));  // opening the dialog writes nothing

    address->setText(QStringLiteral("300.1.1.1"));
    on->click();
    QVERIFY(!on->isChecked());
    QVERIFY(state->text().contains(QStringLiteral("not an IP address")));
    QVERIFY(!r.station->remote().listening());

    const quint16 p = freePort();
    address->setText(QStringLiteral("127.0.0.1"));
    port->setValue(p);
    on->click();
    QVERIFY(r.station->remote().listening());
    QVERIFY(on->isChecked());
    QVERIFY(!address->isEnabled());
    QCOMPARE(state->text(), QStringLiteral("Listening on http://127.0.0.1:%1/").arg(p));
    const QString first = token->text();
    QCOMPARE(first.size(), 43);
    QVERIFY(iniOf(r).contains("Token=" + first.toLatin1()));
    QVERIFY(iniOf(r).contains("Enabled=1"));
    QVERIFY(iniOf(r).contains("Port=" + QByteArray::number(p)));

    r.find<QPushButton>(QStringLiteral("RemoteRenewBut"))->click();
    QVERIFY(token->text() != first);
    QVERIFY(iniOf(r).contains("Token=" + token->text().toLatin1()));

    // The status bar names a remote command, the token nowhere.
    r.station->noteRemoteCommand(QStringLiteral("remote 127.0.0.1: preset 3"));
    QCOMPARE(r.find<QLabel>(QStringLiteral("RemoteNote"))->text(), QStringLiteral("remote 127.0.0.1: preset 3"));

    // The next start listens again with the same token.
    const QString kept = token->text();
    r.window.reset();
    r.station.reset();
    StationOptions o;
    o.simulate = true;
    o.settingsDir = r.dir.path();
    o.clock = &r.clock;
    Station again(o);
    again.load();
    QVERIFY(again.remote().listening());
    QCOMPARE(again.remote().token(), kept);
    QCOMPARE(again.remote().endpoint().port, p);
    again.remote().setEnabled(false, again.remote().endpoint());
    QVERIFY(!again.remote().listening());
    QVERIFY(iniOf(r).contains("Enabled=0"));
  }
};

QTEST_MAIN(RemoteDialogTest)
#include "tst_remote_dialog.moc"
