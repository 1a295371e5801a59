// The keyboard in the main window, against the simulated unit in virtual
// time: the jog keys on the Jog tab, the hotkeys anywhere once online, and
// the "Keyboard" window that lists them.

#include "FrameWatch.h"
#include "GamepadJog.h"
#include "Hotkeys.h"
#include "JogModel.h"
#include "KeyJog.h"
#include "KeyboardBox.h"
#include "SimUnit.h"
#include "StatusModel.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

using namespace vt;
using vt::test::onWritten;
using vt::test::WindowRig;

namespace {

// The commands (not polls) the station writes, as opcode and first payload byte.
struct Sent {
  std::vector<std::pair<int, int>> commands;
  std::vector<std::uint8_t> lastPoll;
  Sent(LinkEngine& link, QObject* context) {
    onWritten(link, context, [this, &link](std::uint8_t op, bool poll) {
      const auto& tx = link.TxBuf();
      if (poll)
        lastPoll.assign(tx.begin(), tx.begin() + 8);
      else
        commands.emplace_back(int(op), int(tx[1]));
    });
  }
};

// Keys go where the operator's would: to the control with the focus.
QWidget* target(WindowRig& r) {
  QWidget* w = QApplication::focusWidget();
  return w && w->window() == r.window.get() ? w : r.window.get();
}

void key(WindowRig& r, QEvent::Type type, int k, Qt::KeyboardModifiers m = {}, bool repeat = false) {
  QKeyEvent e(type, k, m, QString(), repeat);
  QApplication::sendEvent(target(r), &e);
}

bool activate(QWidget* w) {
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

struct Online : WindowRig {
  Online() {
    QVERIFY(goOnline());
    QVERIFY(activate(window.get()));
  }
};

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // Right held on the Jog tab turns the platform; the tab bar with the focus does not switch tabs.
  void arrowsJogOnTheJogTab() {
    Online r;
    auto* tabs = r.find<QTabWidget>(QStringLiteral("SSTab1"));
    tabs->tabBar()->setFocus();
    const float start = r.station->status().PanPos();
    key(r, QEvent::KeyPress, Qt::Key_Right);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(int(r.station->link().jog().pan), 0x81);
    for (int i = 0; i < 10; ++i) {
      r.clock.advanceMs(100);
      key(r, QEvent::KeyRelease, Qt::Key_Right, {}, true);
      key(r, QEvent::KeyPress, Qt::Key_Right, {}, true);
    }
    QVERIFY(r.station->status().PanPos() > start + 2);
    QCOMPARE(int(r.station->simUnit().state().platform.jog[0]), 0x81);
    key(r, QEvent::KeyRelease, Qt::Key_Right);
    QVERIFY(!r.station->jog().moving());
    r.clock.advanceMs(200);
    QCOMPARE(int(r.station->simUnit().state().platform.jog[0]), 0);

    // Off the Jog tab the arrows are the tab bar's again and jog nothing.
    tabs->setCurrentIndex(1);
    key(r, QEvent::KeyPress, Qt::Key_Right);
    QCOMPARE(tabs->currentIndex(), 2);
    QVERIFY(!r.station->jog().moving());
    key(r, QEvent::KeyRelease, Qt::Key_Right);
  }

  void keyJogSpeedAndShift() {
    Online r;
    auto* speed = r.find<QSpinBox>(QStringLiteral("KeyJogSpeed"));
    QCOMPARE(speed->value(), 50);
    speed->setValue(25);
    QCOMPARE(r.station->jog().keyJogSpeed(), 25);
    key(r, QEvent::KeyPress, Qt::Key_PageDown);
    QCOMPARE(int(r.station->link().jog().zoom1), 0x41);
    key(r, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QCOMPARE(int(r.station->link().jog().zoom1), 0xFF);
    key(r, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(int(r.station->link().jog().zoom1), 0x41);
    key(r, QEvent::KeyRelease, Qt::Key_PageDown);
    QVERIFY(!r.station->jog().moving());
  }

  // A key held while another window takes the input stops, and moves nothing when the input comes back.
  void focusLossStops() {
    Online r;
    key(r, QEvent::KeyPress, Qt::Key_Up);
    QVERIFY(r.station->jog().moving());
    r.item(QStringLiteral("MenuKeyboard"))->trigger();
    KeyboardBox* box = r.window->keyboardBox();
    QVERIFY(box && activate(box));
    QVERIFY(!r.station->jog().moving());
    QVERIFY(activate(r.window.get()));
    key(r, QEvent::KeyPress, Qt::Key_Up, {}, true);  // the key, still down, repeats
    r.clock.advanceMs(300);
    QVERIFY(!r.station->jog().moving());
    key(r, QEvent::KeyRelease, Qt::Key_Up);
    key(r, QEvent::KeyPress, Qt::Key_Up);
    QVERIFY(r.station->jog().moving());
  }

  // Ctrl+0 to Ctrl+9 recall presets, Ctrl+H moves home, Escape stops; only once online.
  void hotkeys() {
    WindowRig r;
    QVERIFY(activate(r.window.get()));
    Sent sent(r.station->link(), this);
    QTest::keyClick(r.window.get(), Qt::Key_3, Qt::ControlModifier);
    QTest::keyClick(r.window.get(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(sent.commands.empty() && sent.lastPoll.empty());

    QVERIFY(r.goOnline());
    QVERIFY(activate(r.window.get()));
    r.find<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(3);  // any tab
    r.clock.advanceMs(300);
    sent.commands.clear();
    for (int n : {0, 3, 9}) {
      QTest::keyClick(r.window.get(), Qt::Key(Qt::Key_0 + n), Qt::ControlModifier);
      r.clock.advanceMs(200);
    }
    QTest::keyClick(r.window.get(), Qt::Key_H, Qt::ControlModifier);
    r.clock.advanceMs(200);
    const std::vector<std::pair<int, int>> expected{{0x32, 0}, {0x32, 3}, {0x32, 9}, {0x36, 0}};
    std::vector<std::pair<int, int>> moves;
    for (const auto& c : sent.commands)
      if (c.first == 0x32 || c.first == 0x36) moves.push_back(c);
    QCOMPARE(moves.size(), expected.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
      QCOMPARE(moves[i].first, expected[i].first);
      if (moves[i].first == 0x32) QCOMPARE(moves[i].second, expected[i].second);
    }

    // Escape: the stop bit in the next poll, and a jog ends too.
    r.find<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    key(r, QEvent::KeyPress, Qt::Key_Left);
    QVERIFY(r.station->jog().moving());
    QTest::keyClick(r.window.get(), Qt::Key_Escape);
    QVERIFY(!r.station->jog().moving());
    QVERIFY(r.clock.runUntil([&] { return !sent.lastPoll.empty() && (sent.lastPoll[1] & 0x02); }, 500));
    QCOMPARE(int(sent.lastPoll[2]), 0);
  }

  // The Help menu's "Keyboard" lists every jog key and every hotkey.
  void keyboardWindowListsEveryKey() {
    WindowRig r;
    QAction* item = r.item(QStringLiteral("MenuKeyboard"));
    QCOMPARE(item->text(), QStringLiteral("Keyboard"));
    QVERIFY(r.find<QMenu>(QStringLiteral("MenuHelp"))->actions().contains(item));
    item->trigger();
    KeyboardBox* box = r.window->keyboardBox();
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Keyboard"));
    auto* list = box->findChild<QTableWidget*>(QStringLiteral("KeyList"));
    QVERIFY(list);
    QStringList keys;
    for (int row = 0; row < list->rowCount(); ++row) keys << list->item(row, 0)->text();
    for (const KeyJogRow& k : keyJogTable()) QVERIFY2(keys.contains(QLatin1String(k.keyName)), k.keyName);
    for (const Hotkey& h : vt::hotkeys(r.station->presets(), r.station->moveTo(), [] {}))
      QVERIFY2(keys.contains(h.keys), qPrintable(h.keys));
    QVERIFY(keys.contains(QStringLiteral("Shift with a jog key")));
    for (const GamepadRow& g : gamepadTable()) QVERIFY2(keys.contains(QLatin1String(g.control)), g.control);
    // The window fits its text: no action cut short, and every row in sight
    // unless the screen is too low for them (the offscreen screen is 600 high).
    if (list->verticalScrollBar()->maximum() > 0)
      QVERIFY(box->height() >= box->screen()->availableGeometry().height() - 200);
    for (int row = 0; row < list->rowCount(); ++row)
      for (int column = 0; column < 2 && list->columnSpan(row, column) == 1; ++column) {
        const QString t = list->item(row, column)->text();
        QVERIFY2(list->fontMetrics().horizontalAdvance(t) < list->columnWidth(column), qPrintable(t));
      }
  }

  // "Key Jog Speed" is kept in VANTELOR.INI; a stored value out of range keeps the default.
  void keyJogSpeedIsKept_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("shown");
    QTest::newRow("none stored") << QByteArray() << 50;
    QTest::newRow("30 stored") << QByteArray("[Jog]\nKeySpeed=30\n") << 30;
    QTest::newRow("out of range") << QByteArray("[Jog]\nKeySpeed=500\n") << 50;
    QTest::newRow("not a number") << QByteArray("[Jog]\nKeySpeed=fast\n") << 50;
  }
  void keyJogSpeedIsKept() {
    QFETCH(QByteArray, ini);
    QFETCH(int, shown);
    WindowRig r({}, ini);
    auto* speed = r.find<QSpinBox>(QStringLiteral("KeyJogSpeed"));
    QCOMPARE(speed->value(), shown);
    const auto stored = [&r] {
      QFile f(r.dir.filePath(QStringLiteral("VANTELOR.INI")));
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QCOMPARE(stored().contains("KeySpeed"), !ini.isEmpty());  // the load writes nothing of its own
    speed->setValue(80);
    QVERIFY(stored().contains("KeySpeed=80"));
  }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
