// The words of a failed open: the device and the system's reason, and for a
// missing right the group to join, named from the device file's own group.

#include "PortOpenError.h"
#include "SerialPortCtl.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace vt;

class PortOpenErrorTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void wording_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("denied");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing device") << "No such file or directory" << false
                                    << "Could not open /dev/ttyUSB7: No such file or directory.";
    QTest::newRow("busy device") << "Device or resource busy" << false
                                 << "Could not open /dev/ttyUSB7: Device or resource busy.";
    QTest::newRow("no right") << "Permission denied" << true
                              << "Could not open /dev/ttyUSB7: Permission denied: add yourself to the dialout group "
                                 "(sudo usermod -aG dialout $USER, then log in again).";
    QTest::newRow("no reason given") << "" << false << "Could not open /dev/ttyUSB7: unknown error.";
  }
  void wording() {
    QFETCH(QString, reason);
    QFETCH(bool, denied);
    QFETCH(QString, text);
    const QString device = QStringLiteral("/dev/ttyUSB7");
    QCOMPARE(openFailureText(device, openFailureReason(device, reason, denied)), text);
    QCOMPARE(openFailureAdvice(device, openFailureReason(device, reason, denied)),
             text + QStringLiteral(" Please check your port selection under 'Port' and try again."));
  }

  // The group named is the one the device file belongs to (dialout on most
  // systems, uucp or tty on others), unless that is root's own.
  void groupComesFromTheDeviceFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ttyFAKE"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString group = QFileInfo(file).group();
    const QString expected = group == QLatin1String("root") ? QStringLiteral("dialout") : group;
    QVERIFY(openFailureReason(file, QStringLiteral("Permission denied"), true)
                .startsWith(QStringLiteral("Permission denied: add yourself to the %1 group").arg(expected)));
  }

  // The serial adapter hands on the system's reason for a device that is not there.
  void serialPortGivesTheSystemsReason() {
    SerialPortCtl port;
    QCOMPARE(port.OpenPort({QStringLiteral("/dev/ttyNOSUCHDEVICE"), 9600}), 0);
    QCOMPARE(port.errorText(), QStringLiteral("No such file or directory"));
    QCOMPARE(port.device(), QStringLiteral("/dev/ttyNOSUCHDEVICE"));
  }
};

QTEST_GUILESS_MAIN(PortOpenErrorTest)
#include "tst_port_open_error.moc"
