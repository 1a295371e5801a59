// The help window from the operator's side: opened from the Help menu and
// from the help buttons, one window for both texts, Close, and the message
// for a missing file; against a station in virtual time.

#include "HelpBox.h"
#include "MainWindow.h"
#include "ManualClock.h"
#include "Station.h"
#include "TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using namespace vt;

namespace {

// A station whose program folder is a temporary folder holding the help files asked for.
struct HelpRig {
  // The order of these members matters: they are destroyed in reverse, so the window goes before
  // the station it refers to, and the station before its clock and folders.
  QTemporaryDir settings, program;
  ManualClock clock;
  std::unique_ptr<Station> station;
  std::unique_ptr<MainWindow> window;

  explicit HelpRig(const QList<HelpTopic>& present) {
    for (HelpTopic t : present) {
      const QString name = helpFileOf(t).fileName;
      QFile::copy(QDir(QStringLiteral(VANTELOR_HELP_DIR)).filePath(name), program.filePath(name));
    }
    StationOptions o;
    o.simulate = true;
    // Settings get an empty folder of their own, apart from the help files, so no earlier run can
    // influence the station.
    o.settingsDir = settings.path();
    o.programDir = program.path();
    o.clock = &clock;
    station = std::make_unique<Station>(o);
    station->load();
    window = std::make_unique<MainWindow>(*station);
    window->show();
  }

  // The name must be the object name of an action below the window, since findChild gives null for
  // anything else. The trigger emits at once, so callers check the result on the next line.
  void menu(const char* name) const { window->findChild<QAction*>(QLatin1String(name))->trigger(); }
  // Null until a help text has first opened; shownText therefore needs a successful open before
  // it.
  HelpBox* box() const { return window->helpBox(); }
  QString shownText() const { return box()->findChild<QTextBrowser*>(QStringLiteral("RichTextBox1"))->toPlainText(); }
  QMessageBox* message() const { return window->findChild<QMessageBox*>(); }
};

}  // namespace

// Each test builds its own HelpRig, whose list decides which help files exist, then opens help
// through a menu action or button and inspects the HelpBox or the message box found below the main
// window.
class HelpWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void oneWindowForBothTexts() {
    HelpRig r({HelpTopic::Camera, HelpTopic::Tour});
    // The help window is made on first use, not along with the main window.
    QVERIFY(!r.box());
    r.menu("MenuCameraHelp");
    QVERIFY(r.box());
    QVERIFY(QTest::qWaitForWindowExposed(r.box()));
    QCOMPARE(r.box()->windowTitle(), QStringLiteral("Camera Control And Configuration"));
    QVERIFY(r.shownText().contains(QLatin1String("camera control list")));
    // Not modal: the main window stays usable.
    QCOMPARE(r.box()->windowModality(), Qt::NonModal);
    QVERIFY(r.window->isEnabled());

    // Kept to prove by pointer that the second text and the reopening after Close reuse this
    // window.
    HelpBox* first = r.box();
    // The second open raises a window that is already visible, and the test platform warns that it
    // cannot. The expected message must be registered before the action, and the test fails if it
    // does not come.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    r.menu("MenuTourHelp");
    QCOMPARE(r.box(), first);
    QCOMPARE(r.box()->windowTitle(), QStringLiteral("Tour Setup"));
    QVERIFY(r.shownText().startsWith(QLatin1String("Tour Setup")));

    QTest::mouseClick(r.box()->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // Close only hides the window; the same object is shown again below.
    QVERIFY(!r.box()->isVisible());
    r.menu("MenuCameraHelp");
    QVERIFY(r.box()->isVisible());
    QCOMPARE(r.box(), first);
    QCOMPARE(r.box()->windowTitle(), QStringLiteral("Camera Control And Configuration"));
  }

  void fixedBorderWithoutMinimiseOrMaximise() {
    HelpRig r({HelpTopic::Camera});
    r.menu("MenuCameraHelp");
    const Qt::WindowFlags f = r.box()->windowFlags();
    QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keeps the operator from resizing it.
    QCOMPARE(r.box()->minimumSize(), r.box()->maximumSize());
  }

  void helpButtonsOpenTheirText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("title");
    // Kept as a plain int, so the tab enumeration needs no metatype.
    QTest::addColumn<int>("tab");
    QTest::newRow("camera") << "SerHelpBut"
                            << "Camera Help"
                            << "Display The Camera Control \"Help\" Window"
                            << "Camera Control And Configuration" << int(TabCamera);
    QTest::newRow("tour") << "TourHelpBut"
                          << "Tour Help"
                          << "Display The Tour \"Help\" Window"
                          << "Tour Setup" << int(TabTours);
  }
  void helpButtonsOpenTheirText() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    QFETCH(QString, title);
    QFETCH(int, tab);
    HelpRig r({HelpTopic::Camera, HelpTopic::Tour});
    // The button stands on its tab.
    auto* b = r.window->tabPage(tab)->findChild<QPushButton*>(name);
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->toolTip(), tip);
    emit b->clicked();  // the tabs take clicks only once the station is online
    QVERIFY(r.box() && r.box()->isVisible());
    QCOMPARE(r.box()->windowTitle(), title);
  }

  // Without "Tour Help.RTF": the message, nothing shown; the camera help still opens,
  // and a later failure leaves it as it is.
  void missingFileGivesTheMessage() {
    HelpRig r({HelpTopic::Camera});
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    r.menu("MenuTourHelp");
    // The message is looked up right after the trigger returns, so it must be shown without
    // blocking; a modal exec would hang the test here.
    QMessageBox* box = r.message();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Could Not Open Help File"));
    QCOMPARE(box->text(), QStringLiteral("There was a problem opening the RTF help file. Please be sure it is in the "
                                         "same directory as your application.\n\n%1 does not exist.")
                              .arg(QDir(r.program.path()).filePath(helpFileOf(HelpTopic::Tour).fileName)));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    // A first open that fails must not leave an empty help window behind.
    QVERIFY(!r.box());
    box->accept();

    r.menu("MenuCameraHelp");
    QVERIFY(r.box() && r.box()->isVisible());
    const QString camera = r.shownText();
    // Each registration covers one message, so the second failure needs its own. It also proves
    // that a second message box was shown, as the test does not look at that box itself.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    r.menu("MenuTourHelp");
    QVERIFY(r.box()->isVisible());
    // Title and text are both checked, so a failure that changed only one of them would show.
    QCOMPARE(r.box()->windowTitle(), QStringLiteral("Camera Control And Configuration"));
    QCOMPARE(r.shownText(), camera);
  }
};

// Widgets need a full QApplication, unlike the viewer tests, which run without a GUI.
QTEST_MAIN(HelpWindowTest)
#include "tst_help_window.moc"
