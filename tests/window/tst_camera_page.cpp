// The Camera tab end to end against the simulated unit in virtual time: the
// start-up replies shown in its controls, a command picked from the shipped
// list and sent, the controls that send at once, the answer lists, the keys
// of the transmit boxes, the Get buttons, and a layout where nothing lies
// over anything else (also at scale 2: the test runs twice).

#include "CameraAnswers.h"
#include "CameraLists.h"
#include "CameraPage.h"
#include "FrameWatch.h"
#include "SimUnit.h"
#include "SpinButton.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionGroupBox>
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

QStringList listLines(const WindowRig& r, int cam) {
  auto* list = r.find<QListWidget>(QStringLiteral("RXList(%1)").arg(cam));
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// What a line of an answer list shows after its time.
QString answerOf(const QString& line) { return line.section(QStringLiteral("  "), 1); }

QRect rectIn(const QWidget* page, const QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); }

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

  // Each answer is a line of its camera's list under the reply line; Clear
  // empties the list and leaves the reply line; Copy puts every line on the clipboard.
  void answersAreListedClearedAndCopied() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabCamera);
    auto* box = r.find<QLineEdit>(QStringLiteral("TXBox(0)"));
    QTest::mouseDClick(box, Qt::LeftButton);
    QTest::keyClicks(box, QStringLiteral("81 09 04 47 FF"));  // zoom position inquiry
    for (int i = 0; i < 2; ++i) {
      r.click(QStringLiteral("SendBut(0)"));
      r.clock.advanceMs(1000);
    }
    const QStringList lines = listLines(r, 0);
    QCOMPARE(lines.size(), 2);
    for (const QString& line : lines) QCOMPARE(answerOf(line), labelText(r, QStringLiteral("RXLabel(0)")));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}  90 50 ")).match(lines[0]).hasMatch());
    QCOMPARE(listLines(r, 1), QStringList());
    r.click(QStringLiteral("RXCopyBut(0)"));
    QCOMPARE(QGuiApplication::clipboard()->text(), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    r.click(QStringLiteral("RXClearBut(0)"));
    QCOMPARE(listLines(r, 0), QStringList());
    QVERIFY(!labelText(r, QStringLiteral("RXLabel(0)")).isEmpty());
    r.click(QStringLiteral("SendBut(0)"));
    r.clock.advanceMs(1000);
    QCOMPARE(listLines(r, 0).size(), 1);
  }

  // At the bound the oldest line leaves the list as a new one comes.
  void theListKeepsTheLastFiveHundred() {
    WindowRig r;
    CameraAnswers& answers = r.station->cameraAnswers();
    for (int i = 0; i < CameraAnswers::kMaxAnswers + 3; ++i) answers.add(1, QString::number(i));
    const QStringList lines = listLines(r, 1);
    QCOMPARE(lines.size(), CameraAnswers::kMaxAnswers);
    QCOMPARE(answerOf(lines.first()), QStringLiteral("3"));
    QCOMPARE(answerOf(lines.last()), QString::number(CameraAnswers::kMaxAnswers + 2));
  }

  // Enter sends the box as TX does; Up and Down bring back what was sent.
  void enterSendsAndUpAndDownRecall() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabCamera);
    QStringList sent;
    onWritten(r.station->link(), [&](std::uint8_t op, bool) {
      const auto& tx = r.station->link().TxBuf();  // opcode, camera and count, the first byte
      if (op == 0x62)
        sent << QStringLiteral("%1 %2").arg(tx[1], 2, 16, QLatin1Char('0')).arg(tx[2], 2, 16, QLatin1Char('0'));
    });
    auto* box = r.find<QLineEdit>(QStringLiteral("TXBox(1)"));
    box->setFocus();
    const auto type = [&](const QString& text) {
      box->clear();
      QTest::keyClicks(box, text);
      QTest::keyClick(box, Qt::Key_Return);
      r.clock.advanceMs(500);
    };
    type(QStringLiteral("01"));
    type(QStringLiteral("02 03"));
    QCOMPARE(sent, (QStringList{"81 01", "82 02"}));
    QCOMPARE(box->text(), QStringLiteral("02 03 "));
    QTest::keyClicks(box, QStringLiteral("04"));
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->text(), QStringLiteral("02 03 "));
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->text(), QStringLiteral("01 "));
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->text(), QStringLiteral("02 03 04"));
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Enter);  // the keypad's Enter
    r.clock.advanceMs(500);
    QCOMPARE(sent, (QStringList{"81 01", "82 02", "81 01"}));
    QCOMPARE(r.find<QLineEdit>(QStringLiteral("TXBox(0)"))->text(), QStringLiteral("Outgoing"));
  }

  // GetVidBut and GetAuxBut show what the unit holds now, without sending it back.
  void getButtonsShowTheUnitsState() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabCamera);
    r.clock.advanceMs(300);
    sim::SimState& unit = r.station->simUnit().state();
    unit.cameras.videoPower = 0x08;  // blanked, camera 2 powered
    unit.cameras.aux = 0x02;
    r.click(QStringLiteral("GetVidBut"));
    r.click(QStringLiteral("GetAuxBut"));
    r.clock.advanceMs(500);
    QVERIFY(isChecked(r, QStringLiteral("VidOption(2)")));
    QVERIFY(!isChecked(r, QStringLiteral("CamPwrCheck(0)")));
    QVERIFY(isChecked(r, QStringLiteral("CamPwrCheck(1)")));
    QVERIFY(isChecked(r, QStringLiteral("AuxCheck(1)")));
    QVERIFY(!isChecked(r, QStringLiteral("AuxCheck(0)")));
    r.clock.advanceMs(1000);
    QCOMPARE(unit.cameras.videoPower, std::uint8_t(0x08));
    QCOMPARE(unit.cameras.aux, std::uint8_t(0x02));
  }

  // No control is squeezed below the size it needs, none lies over another,
  // the frames' captions stand clear of their contents, and each answer list
  // shows three lines at the least, in the window's fixed size.
  void nothingOverlaps() {
    WindowRig r;
    QVERIFY(QTest::qWaitForWindowExposed(r.window.get()));
    r.station->selectTab(TabCamera);
    QCoreApplication::sendPostedEvents();
    auto* page = r.window->findChild<CameraPage*>();
    QVERIFY(page && page->isVisible());
    QList<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>())
      if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
        controls << w;
    QVERIFY(controls.size() > 80);
    for (QWidget* w : controls) {
      // What the layout must give it: its minimum size where one is set, else its minimum size hint.
      const QSize hint = w->minimumSizeHint();
      const QSize need(w->minimumWidth() > 0 ? w->minimumWidth() : hint.width(),
                       w->minimumHeight() > 0 ? w->minimumHeight() : hint.height());
      const QSizePolicy p = w->sizePolicy();
      const QString what = QStringLiteral("%1 %2x%3, needs %4x%5")
                               .arg(w->objectName())
                               .arg(w->width())
                               .arg(w->height())
                               .arg(need.width())
                               .arg(need.height());
      if (p.horizontalPolicy() != QSizePolicy::Ignored) QVERIFY2(w->width() >= need.width(), qPrintable(what));
      if (p.verticalPolicy() != QSizePolicy::Ignored) QVERIFY2(w->height() >= need.height(), qPrintable(what));
    }
    for (QWidget* a : controls)
      for (QWidget* b : controls)
        if (a < b && !a->isAncestorOf(b) && !b->isAncestorOf(a))
          QVERIFY2(!rectIn(page, a).intersects(rectIn(page, b)),
                   qPrintable(a->objectName() + QStringLiteral(" over ") + b->objectName()));
    for (auto* frame : page->findChildren<QGroupBox*>()) {
      if (frame->title().isEmpty()) continue;
      QStyleOptionGroupBox option;
      option.initFrom(frame);
      option.text = frame->title();
      option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
      for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) QVERIFY2(w->y() > title.bottom(), qPrintable(frame->title() + QStringLiteral(": ") + w->objectName()));
    }
    for (int cam = 0; cam < 2; ++cam) {
      auto* list = r.find<QListWidget>(QStringLiteral("RXList(%1)").arg(cam));
      QVERIFY(list->viewport()->height() >= 3 * list->fontMetrics().lineSpacing());
      QVERIFY(rectIn(page, list).top() > rectIn(page, r.find(QStringLiteral("RXLabel(%1)").arg(cam))).bottom());
    }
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
