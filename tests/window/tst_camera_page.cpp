// The Camera tab end to end against the simulated unit in virtual time: the
// start-up replies shown in its controls, a command picked from the shipped
// list and sent, and the controls that send at once.

#include "CameraLists.h"
#include "FrameWatch.h"
#include "SimUnit.h"
#include "SpinButton.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>

using namespace vt;
using vt::test::onWritten;
using vt::test::WindowRig;

namespace {

QString labelText(const WindowRig& r, const QString& name) { return r.find<QLabel>(name)->text(); }
bool isChecked(const WindowRig& r, const QString& name) { return r.find<QAbstractButton>(name)->isChecked(); }

// Picks an entry of CamTypeCombo(cam) by its text, as the operator does.
void pick(const WindowRig& r, int cam, const QString& text) {
  auto* combo = r.find<QComboBox>(QStringLiteral("CamTypeCombo(%1)").arg(cam));
  QVERIFY2(combo->isEnabled(), qPrintable(text));
  const int index = combo->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  emit combo->activated(index);
}

}  // namespace

class CameraPageTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void startUpRepliesAreShownAndSendNothing() {
    WindowRig r;
    int sets = 0;
    onWritten(r.station->link(), [&](std::uint8_t op, bool poll) {
      if (!poll && op >= 0x60 && op <= 0x66 && r.station->link().TxBuf()[1] != 0x80) ++sets;
    });
    QVERIFY(r.goOnline());
    r.clock.advanceMs(300);  // the last start-up reads are answered after the tabs are enabled
    // The simulated unit leaves the factory with camera 1 video, both cameras powered, 9600 baud RS-232, 90 ms.
    QVERIFY(isChecked(r, QStringLiteral("VidOption(0)")));
    QVERIFY(!isChecked(r, QStringLiteral("VidOption(2)")));
    QVERIFY(isChecked(r, QStringLiteral("CamPwrCheck(0)")));
    QVERIFY(isChecked(r, QStringLiteral("CamPwrCheck(1)")));
    QVERIFY(!isChecked(r, QStringLiteral("AuxCheck(0)")));
    QCOMPARE(labelText(r, QStringLiteral("BaudLabel2")), QStringLiteral("9.6"));
    QCOMPARE(labelText(r, QStringLiteral("LevelLabel1")), QStringLiteral("232"));
    QCOMPARE(labelText(r, QStringLiteral("CamTOLabel(1)")), QStringLiteral("90ms"));
    QVERIFY(isChecked(r, QStringLiteral("Lens2Check(6)")));
    QVERIFY(!isChecked(r, QStringLiteral("Lens2Check(5)")));
    QCOMPARE(labelText(r, QStringLiteral("ZoomMinLabel(0)")), QStringLiteral("10"));
    QCOMPARE(labelText(r, QStringLiteral("FocusMinLabel(1)")), QStringLiteral("8"));
    r.clock.advanceMs(1000);
    QCOMPARE(sets, 0);
  }

  void aCommandPickedFromTheShippedListGoesToTheCamera() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabCamera);
    QVERIFY(!r.find(QStringLiteral("CamTypeCombo(0)"))->isEnabled());
    r.click(QStringLiteral("CamTypeBut(0)"));
    QCOMPARE(labelText(r, QStringLiteral("Label26(0)")), QStringLiteral("Select CCL File"));
    pick(r, 0, QStringLiteral("BlockCamera.CCL"));
    QCOMPARE(labelText(r, QStringLiteral("Label26(0)")), QStringLiteral("PTZ Block Camera, Address 1"));
    r.find<QRadioButton>(QStringLiteral("AscOp1(0)"))->click();
    r.find<QCheckBox>(QStringLiteral("CRCheck(0)"))->click();
    pick(r, 0, QStringLiteral("Zoom Tele"));
    QCOMPARE(r.find<QLineEdit>(QStringLiteral("TXBox(0)"))->text(), QStringLiteral("81 01 04 07 02 FF"));
    QVERIFY(isChecked(r, QStringLiteral("HexOp1(0)")));
    QVERIFY(!isChecked(r, QStringLiteral("CRCheck(0)")));
    r.click(QStringLiteral("SendBut(0)"));
    QCOMPARE(r.find<QLineEdit>(QStringLiteral("TXBox(0)"))->text(), QStringLiteral("81 01 04 07 02 FF "));
    // The simulated camera acknowledges and completes; its answer is shown once it has been quiet for 90 ms.
    r.clock.advanceMs(1000);
    QCOMPARE(labelText(r, QStringLiteral("RXLabel(0)")), QStringLiteral("90 41 FF 90 51 FF"));
    QVERIFY(r.station->simUnit().state().cameras.lines[0].camera().zoomAt(r.clock.nowUs()) > 0);
    // Hex digits without leading zeros: focus position 0x6000 comes back as 06 00 00 00.
    pick(r, 0, QStringLiteral("Inquire Focus Position"));
    r.click(QStringLiteral("SendBut(0)"));
    r.clock.advanceMs(1000);
    QCOMPARE(labelText(r, QStringLiteral("RXLabel(0)")), QStringLiteral("90 50 06 00 00 00 FF"));
    QTest::mouseDClick(r.find(QStringLiteral("RXLabel(0)")), Qt::LeftButton);
    QCOMPARE(labelText(r, QStringLiteral("RXLabel(0)")), QString());
  }

  void asciiIsSentAndTheEchoShownAsCharacters() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabCamera);
    r.find<QRadioButton>(QStringLiteral("AscOp1(1)"))->click();
    r.find<QCheckBox>(QStringLiteral("CRCheck(1)"))->click();
    QWidget* box = r.find(QStringLiteral("TXBox(1)"));
    QTest::mouseDClick(box, Qt::LeftButton);
    QTest::keyClicks(box, QStringLiteral("Zoom "));
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u00e9"));  // no key of its own
    QApplication::sendEvent(box, &typed);
    r.click(QStringLiteral("SendBut(1)"));
    r.clock.advanceMs(1000);
    QCOMPARE(labelText(r, QStringLiteral("RXLabel(1)")), QStringLiteral("Zoom \u00e9\r"));
    QCOMPARE(labelText(r, QStringLiteral("RXLabel(0)")), QStringLiteral("Incoming"));  // camera 1 said nothing
  }

  void aTextThatCannotBeSentShowsItsMessage() {
    WindowRig r;
    QVERIFY(r.goOnline());
    QStringList titles;
    QObject::connect(r.station.get(), &Station::messageRequested,
                     [&](const QString& title, const QString&) { titles << title; });
    int passthroughs = 0;
    onWritten(r.station->link(), [&](std::uint8_t op, bool) { passthroughs += op == 0x62; });
    auto* box = r.find<QLineEdit>(QStringLiteral("TXBox(1)"));
    // The box's text at start is no hex string: TX says so and sends nothing.
    QCOMPARE(box->text(), QStringLiteral("Outgoing"));
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");  // the message box
    r.click(QStringLiteral("SendBut(1)"));
    QCOMPARE(titles, QStringList{"Bad Hex TX String"});
    QCOMPARE(box->text(), QStringLiteral("Outgoing"));
    QTest::mouseDClick(box, Qt::LeftButton);
    QCOMPARE(box->text(), QString());
    QTest::keyClicks(box, QStringLiteral("0G"));
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    r.click(QStringLiteral("SendBut(1)"));
    QCOMPARE(titles, (QStringList{"Bad Hex TX String", "Bad Hex TX String"}));
    QCOMPARE(box->text(), QStringLiteral("0G"));
    r.clock.advanceMs(500);
    QCOMPARE(passthroughs, 0);
  }

  void controlsThatSendAtOnceReachTheUnit() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabCamera);
    r.find<QRadioButton>(QStringLiteral("VidOption(2)"))->click();
    r.find<QCheckBox>(QStringLiteral("AuxCheck(3)"))->click();
    r.clock.advanceMs(500);
    QCOMPARE(r.station->simUnit().state().cameras.videoPower, std::uint8_t(0x0C));
    QCOMPARE(r.station->simUnit().state().cameras.aux, std::uint8_t(0x08));
    // Labels and spins change only the station's copy until Set.
    r.click(QStringLiteral("BaudLabel1"));
    auto* spin = r.find<SpinButton>(QStringLiteral("CamTOSpin(0)"));
    QTest::mouseClick(spin, Qt::LeftButton, {}, spin->upRect().center());
    QCOMPARE(labelText(r, QStringLiteral("BaudLabel1")), QStringLiteral("14.4"));
    QCOMPARE(labelText(r, QStringLiteral("CamTOLabel(0)")), QStringLiteral("99ms"));
    r.clock.advanceMs(500);
    QCOMPARE(r.station->simUnit().state().cameras.portSettings[0], std::uint8_t(0x01));
    r.click(QStringLiteral("SetCamBut"));
    r.click(QStringLiteral("SetCamTOBut"));
    r.clock.advanceMs(500);
    QCOMPARE(r.station->simUnit().state().cameras.portSettings[0], std::uint8_t(0x02));
    QCOMPARE(r.station->simUnit().state().cameras.timeouts[0], std::uint8_t(11));
  }

  // Passing over the closed list with the wheel, or an arrow key on it, loads no file and puts no
  // command into the box; a pick in the open list does.
  void onlyADeliberatePickActs() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabCamera);
    auto* combo = r.find<QComboBox>(QStringLiteral("CamTypeCombo(0)"));
    const auto notch = [combo] {
      const QPointF at = combo->rect().center();
      QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(combo, &wheel);
    };
    r.click(QStringLiteral("CamTypeBut(0)"));
    notch();
    notch();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_A);
    QCOMPARE(labelText(r, QStringLiteral("Label26(0)")), QStringLiteral("Select CCL File"));
    QVERIFY(r.station->cameraLists().listingFiles(0));
    pick(r, 0, QStringLiteral("BlockCamera.CCL"));
    notch();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(r.find<QLineEdit>(QStringLiteral("TXBox(0)"))->text(), QStringLiteral("Outgoing"));
    // Enter on an entry of the open list picks it.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
    QTest::keyClick(combo, Qt::Key_F4);
    QTRY_VERIFY(combo->view()->isVisible());
    const int zoomTele = combo->findText(QStringLiteral("Zoom Tele"));
    combo->view()->setCurrentIndex(combo->model()->index(zoomTele, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QCOMPARE(r.find<QLineEdit>(QStringLiteral("TXBox(0)"))->text(), QStringLiteral("81 01 04 07 02 FF"));
  }

  void theLensButtonsStandGetAboveSetAtTheBottomOfTheFrame() {
    WindowRig r;
    r.station->selectTab(TabCamera);
    QWidget* frame = r.find(QStringLiteral("LensFrame"));
    const auto rectOf = [frame](const QWidget* w) { return QRect(w->mapTo(frame, QPoint(0, 0)), w->size()); };
    QWidget* getBut = r.find(QStringLiteral("GetLensBut"));
    QWidget* setBut = r.find(QStringLiteral("SetLensBut"));
    const QRect get = rectOf(getBut), set = rectOf(setBut);
    QVERIFY(get.bottom() < set.top());
    QVERIFY(get.left() < set.right() && set.left() < get.right());  // one above the other
    // Both below everything else of the frame.
    for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != getBut && w != setBut) QVERIFY2(rectOf(w).bottom() < get.top(), qPrintable(w->objectName()));
  }
};

QTEST_MAIN(CameraPageTest)
#include "tst_camera_page.moc"
