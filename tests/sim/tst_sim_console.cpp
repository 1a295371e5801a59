// The simulator program's console lines: fault switches, address, hangup, quit.

#include <QTest>

#include "ConsoleCommands.h"
#include "SimUnit.h"
#include "TestSupport.h"

using namespace vt::sim;

class SimConsoleTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void lines_data() {
    QTest::addColumn<QString>("lines");  // separated by ";", the last one judged
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("state");  // silent corrupt noise wrong slow address, after the line
    const int none = int(ConsoleAction::None);
    QTest::newRow("silent on") << "silent on" << true << none << "1 0 0 0 0 4";
    QTest::newRow("corrupt on") << "corrupt on" << true << none << "0 1 0 0 0 4";
    QTest::newRow("noise on") << "noise on" << true << none << "0 0 1 0 0 4";
    QTest::newRow("wrong-address on") << "wrong-address on" << true << none << "0 0 0 1 0 4";
    QTest::newRow("silent off again") << "silent on;silent off" << true << none << "0 0 0 0 0 4";
    QTest::newRow("blanks around") << "  noise   on \r" << true << none << "0 0 1 0 0 4";
    QTest::newRow("slow") << "slow 250" << true << none << "0 0 0 0 250 4";
    QTest::newRow("slow back to 0") << "slow 250;slow 0" << true << none << "0 0 0 0 0 4";
    QTest::newRow("address") << "address 42" << true << none << "0 0 0 0 0 42";
    QTest::newRow("empty line") << "" << true << none << "0 0 0 0 0 4";
    QTest::newRow("hangup") << "hangup" << true << int(ConsoleAction::Hangup) << "0 0 0 0 0 4";
    QTest::newRow("quit") << "quit" << true << int(ConsoleAction::Quit) << "0 0 0 0 0 4";
    QTest::newRow("address 100") << "address 100" << false << none << "0 0 0 0 0 4";
    QTest::newRow("address text") << "address x" << false << none << "0 0 0 0 0 4";
    QTest::newRow("slow negative") << "slow -1" << false << none << "0 0 0 0 0 4";
    QTest::newRow("switch without state") << "silent" << false << none << "0 0 0 0 0 4";
    QTest::newRow("switch with a bad state") << "noise maybe" << false << none << "0 0 0 0 0 4";
    QTest::newRow("unknown") << "explode now" << false << none << "0 0 0 0 0 4";
    QTest::newRow("quit with an argument") << "quit now" << false << none << "0 0 0 0 0 4";
  }
  void lines() {
    QFETCH(QString, lines);
    QFETCH(bool, ok);
    QFETCH(int, action);
    QFETCH(QString, state);
    SimUnit unit(4);
    ConsoleResult r;
    for (const QString& line : lines.split(QLatin1Char(';'))) r = applyConsoleLine(line, unit);
    QCOMPARE(r.ok, ok);
    QCOMPARE(int(r.action), action);
    QCOMPARE(r.message.isEmpty(), ok);
    const Faults& f = unit.faults();
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(int(f.silent))
                 .arg(int(f.corruptLrc))
                 .arg(int(f.noise))
                 .arg(int(f.wrongAddress))
                 .arg(f.slowMs)
                 .arg(unit.address()),
             state);
  }
};

QTEST_GUILESS_MAIN(SimConsoleTest)
#include "tst_sim_console.moc"
