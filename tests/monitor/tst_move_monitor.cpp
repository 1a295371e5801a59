// The movement monitor's rows and statistics, driven by scripts of position
// and destination reports and of the operator's start, stop and restart.

#include "MoveMonitor.h"
#include "MoveRow.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace vt;

namespace {

// Runs a script: "start" or "stop" (MoveMonBut), "restart" (MoveClearBut),
// "pos PAN TILT", "des PAN TILT", separated by ";".
void run(MoveMonitor& m, const QString& script) {
  // Empty parts are skipped, so a trailing ";" is harmless, but a step of spaces alone still
  // reaches the failing branch below as an empty word.
  for (const QString& step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QStringList w = step.simplified().split(QLatin1Char(' '));
    if (w[0] == QLatin1String("start") || w[0] == QLatin1String("stop")) {
      // Both words call the same toggle, so this check keeps a script honest: "start" is accepted
      // only while stopped and "stop" only while recording. A failed check returns from run()
      // alone, and the calling test goes on to its own comparisons.
      QCOMPARE(m.MonRunning(), w[0] == QLatin1String("stop"));
      m.toggleRunning();
    } else if (w[0] == QLatin1String("restart")) {
      m.restart();
    } else if (w[0] == QLatin1String("pos")) {
      // Both angles must be given, since the words are indexed without a check of their number;
      // text that is not a number would read as 0.
      m.positionReported(w[1].toFloat(), w[2].toFloat());
    } else if (w[0] == QLatin1String("des")) {
      m.destinationReported(w[1].toFloat(), w[2].toFloat());
    } else {
      QFAIL(qPrintable(QStringLiteral("bad step ") + step));
    }
  }
}

// Builds the expected row without calling MoveRow, so a mistake in the formatter cannot hide in
// the expectation. Each argument holds three texts, destination, position and difference, parted
// by single spaces: "10.0 9.8 0.2" becomes "    10.0      9.8      0.2".
QString row(const char* pan, const char* tilt) {
  // Seven fields right-aligned in 8, built here by hand from the three texts of each group.
  auto group = [](const char* fields) {
    QStringList out;
    for (const QString& f : QString::fromLatin1(fields).split(QLatin1Char(' ')))
      out << QString(8 - f.size(), QLatin1Char(' ')) + f;
    return out.join(QLatin1Char(' '));
  };
  // The groups stand two spaces apart, the fields inside a group one.
  return group(pan) + QLatin1String("  ") + group(tilt);
}

}  // namespace

class MoveMonitorTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void rowFormat_data() {
    QTest::addColumn<float>("panDes");
    QTest::addColumn<float>("panAng");
    QTest::addColumn<float>("tiltDes");
    QTest::addColumn<float>("tiltAng");
    QTest::addColumn<QString>("expected");
    QTest::newRow("small differences") << 10.0f << 9.8f << 5.0f << 5.1f
                                       << "    10.0      9.8      0.2       5.0      5.1     -0.1";
    // The difference is destination minus position with its sign kept: -170.5 - (-169.9) = -0.6.
    QTest::newRow("negative angles") << -170.5f << -169.9f << -45.0f << -45.0f
                                     << "  -170.5   -169.9     -0.6     -45.0    -45.0      0.0";
    QTest::newRow("too long for the field keeps its first 8")
        << 123456.7f << 0.0f << 0.0f << 0.0f << "123456.7      0.0 123456.7       0.0      0.0      0.0";
    // "-1234567.0" has ten characters, so the cut at eight takes off ".0" and keeps the sign.
    QTest::newRow("wider still") << -1234567.0f << 0.0f << 0.0f << 0.0f
                                 << "-1234567      0.0 -1234567       0.0      0.0      0.0";
  }
  void rowFormat() {
    QFETCH(float, panDes);
    QFETCH(float, panAng);
    QFETCH(float, tiltDes);
    QFETCH(float, tiltAng);
    QFETCH(QString, expected);
    QCOMPARE(MoveRow(panDes, panAng, tiltDes, tiltAng), expected);
  }

  void scripts_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("stats");  // Label6, Label16, Label18, Label19

    const QStringList untouched{"Max Pan", "Max Tilt", "Avg Pan", "Avg Tilt"};
    QTest::newRow("stopped: no rows, captions as loaded")
        << "pos 1 1; des 10 5; pos 9.8 5.1; des 20 6" << QStringList{} << "Moves" << untouched;
    // A destination report records the move that it ends, so the row shows the destination held
    // before it, here the initial 0 0, and not 10 5. Being the first row, it also ignores the
    // reported position 3 4.
    QTest::newRow("first row shows no difference")
        << "start; pos 3 4; des 10 5" << QStringList{row("0.0 0.0 0.0", "0.0 0.0 0.0")} << "1 Moves"
        << QStringList{"0.00", "0.00", "0.000", "0.000"};
    // The averages divide by all rows, the zero first one included: 0.2 / 2 = 0.100 and 0.1 / 2 =
    // 0.050.
    QTest::newRow("destination set beside the last position before the next")
        << "start; des 10 5; pos 9.8 5.1; des 20 6"
        << QStringList{row("0.0 0.0 0.0", "0.0 0.0 0.0"), row("10.0 9.8 0.2", "5.0 5.1 -0.1")} << "2 Moves"
        << QStringList{"0.20", "0.10", "0.100", "0.050"};
    QTest::newRow("bookkeeping runs while stopped")
        << "des 10 5; pos 9.5 5.5; start; des 20 6" << QStringList{row("10.0 10.0 0.0", "5.0 5.0 0.0")} << "1 Moves"
        << QStringList{"0.00", "0.00", "0.000", "0.000"};
    // The last position, 9 4, serves both later rows. The pan sizes 0, 9 and 1 average to 10 / 3 =
    // 3.333, the tilt sizes 0, 4 and 1 to 5 / 3 = 1.667.
    QTest::newRow("two destinations without a position between")
        << "start; des 0 0; pos 9 4; des 10 5; des 20 6"
        << QStringList{row("0.0 0.0 0.0", "0.0 0.0 0.0"), row("0.0 9.0 -9.0", "0.0 4.0 -4.0"),
                       row("10.0 9.0 1.0", "5.0 4.0 1.0")}
        << "3 Moves" << QStringList{"9.00", "4.00", "3.333", "1.667"};
    // The first row after a restart also replaces the held position with its destination: 7 7
    // becomes 1 1, so the second row shows 10 - 1 = 9 and 5 - 1 = 4.
    QTest::newRow("two destinations right after a restart")
        << "start; des 1 1; pos 7 7; restart; des 10 5; des 20 6"
        << QStringList{row("1.0 1.0 0.0", "1.0 1.0 0.0"), row("10.0 1.0 9.0", "5.0 1.0 4.0")} << "2 Moves"
        << QStringList{"9.00", "4.00", "4.500", "2.000"};
    QTest::newRow("negative differences count by their size")
        << "start; des 0 0; des 10 -20; pos 10.5 -20.7; des 0 0"
        << QStringList{row("0.0 0.0 0.0", "0.0 0.0 0.0"), row("0.0 0.0 0.0", "0.0 0.0 0.0"),
                       row("10.0 10.5 -0.5", "-20.0 -20.7 0.7")}
        << "3 Moves" << QStringList{"0.50", "0.70", "0.167", "0.233"};
    // The count text stays at its old value until the next row is recorded, which then shows "1
    // Moves", as the next script checks.
    QTest::newRow("restart while recording empties the list, keeps the count")
        << "start; des 0 0; pos 1 2; des 5 5; pos 4 4; restart" << QStringList{} << "2 Moves"
        << QStringList{"0.00", "0.00", "0.000", "0.000"};
    QTest::newRow("next row after a restart has zero differences")
        << "start; des 0 0; pos 1 2; des 5 5; pos 4 4; restart; des 8 8"
        << QStringList{row("5.0 5.0 0.0", "5.0 5.0 0.0")} << "1 Moves" << QStringList{"0.00", "0.00", "0.000", "0.000"};
    // The pan difference of 3 from before the stop is gone from the maximum but still in the
    // average: (0 + 3 + 1) / 3 = 1.333.
    QTest::newRow("stop and start keep rows and sums, maxima restart")
        << "start; des 0 0; pos 3 1; des 10 10; stop; start; pos 9 9; des 0 0"
        << QStringList{row("0.0 0.0 0.0", "0.0 0.0 0.0"), row("0.0 3.0 -3.0", "0.0 1.0 -1.0"),
                       row("10.0 9.0 1.0", "10.0 9.0 1.0")}
        << "3 Moves" << QStringList{"1.00", "1.00", "1.333", "0.667"};
    // The destination 6 6 arrives while stopped and adds no row, yet it is what the next recorded
    // row compares with 6.5 6. That row keeps its difference because the list already holds one.
    QTest::newRow("stopped rows are not recorded, nor counted")
        << "start; des 0 0; stop; pos 5 5; des 6 6; start; pos 6.5 6 ; des 1 1"
        << QStringList{row("0.0 0.0 0.0", "0.0 0.0 0.0"), row("6.0 6.5 -0.5", "6.0 6.0 0.0")} << "2 Moves"
        << QStringList{"0.50", "0.00", "0.250", "0.000"};
  }
  void scripts() {
    QFETCH(QString, script);
    QFETCH(QStringList, rows);
    QFETCH(QString, count);
    QFETCH(QStringList, stats);
    MoveMonitor m;
    run(m, script);
    QCOMPARE(QStringList(m.rows().begin(), m.rows().end()), rows);
    QCOMPARE(m.countText(), count);
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    QCOMPARE((QStringList{m.maxPanText(), m.maxTiltText(), m.avgPanText(), m.avgTiltText()}), stats);
  }

  void buttonCaptionFollowsRecording() {
    MoveMonitor m;
    QSignalSpy spy(&m, &MoveMonitor::runningChanged);
    QCOMPARE(m.buttonCaption(), QStringLiteral("Start Monitor"));
    m.toggleRunning();
    QCOMPARE(m.buttonCaption(), QStringLiteral("Stop Monitor"));
    // A restart neither stops the recording nor signals a change, so the spy counts just the two
    // toggles.
    m.restart();
    QVERIFY(m.MonRunning());
    m.toggleRunning();
    QCOMPARE(m.buttonCaption(), QStringLiteral("Start Monitor"));
    QCOMPARE(spy.count(), 2);
  }

  // Beyond the bound the oldest rows go; the count and the averages keep
  // every row recorded since the restart.
  void listIsBoundedCountIsNot() {
    MoveMonitor m;
    QSignalSpy added(&m, &MoveMonitor::rowAdded);
    m.toggleRunning();
    m.destinationReported(1, 0);  // row 1: zero differences
    // Three rows past the bound, so exactly rows 1 to 3 are dropped.
    const int total = MoveMonitor::kMaxRows + 3;
    for (int i = 2; i <= total; ++i) {
      // Needed from the first pass on, because row 1 set the held position to its own destination,
      // 0.
      m.positionReported(1, 0);
      m.destinationReported(float(i % 2), 0);  // pan difference alternates between -1 and 0
    }
    QCOMPARE(int(m.rows().size()), MoveMonitor::kMaxRows);
    QCOMPARE(m.countText(), QStringLiteral("%1 Moves").arg(total));
    QCOMPARE(m.rowsSeen(), qint64(total));
    // Rows 1-3 went; row 4 compares destination 1 (from report 3) with position 1.
    QCOMPARE(m.rows().front(), row("1.0 1.0 0.0", "0.0 0.0 0.0"));
    QCOMPARE(m.maxPanText(), QStringLiteral("1.00"));
    // Rows 3..total with an odd number compare destination 0 with position 1.
    const int ones = (total - 1) / 2;
    QCOMPARE(m.avgPanText(), AvgDevText(float(double(ones) / total)));
    QCOMPARE(added.count(), total);
    // The signal's second argument tells whether the oldest row was dropped: false for the row
    // that just fills the list, true for the one after it.
    QCOMPARE(added.at(MoveMonitor::kMaxRows - 1).at(1).toBool(), false);
    QCOMPARE(added.at(MoveMonitor::kMaxRows).at(1).toBool(), true);
  }
};

// The monitor is tested without widgets, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(MoveMonitorTest)
#include "tst_move_monitor.moc"
