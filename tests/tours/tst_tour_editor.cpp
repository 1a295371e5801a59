// The tour editor against the simulated unit in virtual time: loading a tour,
// where entry replies put their rows, append, insert, replace, delete and
// clear as the unit answers them, and what happens without a selection.

#include "FrameWatch.h"
#include "ReplyFaults.h"
#include "TestSupport.h"
#include "TourRig.h"

#include <QSignalSpy>

using namespace vt;
using vt::test::onWritten;
using vt::test::TourRig;

Q_DECLARE_METATYPE(vt::TourEditor::AddMode)

namespace {

QStringList entryReads(int tour, int count) {
  QStringList out;
  for (int i = 0; i < count; ++i)
    out << QStringLiteral("51 %1 %2").arg(tour, 2, 10, QLatin1Char('0')).arg(i, 2, 16, QLatin1Char('0')).toUpper();
  return out;
}

}  // namespace

class TourEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void selectionLoadsTheTour_data() {
    QTest::addColumn<int>("tour");
    QTest::addColumn<int>("entries");
    QTest::newRow("tour 1, three entries") << 0 << 3;
    QTest::newRow("tour 2, empty: no entry read") << 1 << 0;
    QTest::newRow("tour 3, five entries") << 2 << 5;
  }
  void selectionLoadsTheTour() {
    QFETCH(int, tour);
    QFETCH(int, entries);
    TourRig r;
    r.sim().tours.entries[2].assign(5, sim::TourEntry{0x44, 0x85});
    QVERIFY(r.goOnline());
    r.editor().selectTour(tour);
    QVERIFY(r.settle());
    QCOMPARE(r.commands, QStringList{QStringLiteral("56 0%1").arg(tour)} + entryReads(tour, entries));
    QCOMPARE(r.editor().rows(), r.simRows(tour));
    QCOMPARE(r.editor().TourCount(), entries);
    QCOMPARE(r.editor().CurrTour(), tour);
    QCOMPARE(r.editor().checkedTour(), tour);
    QCOMPARE(r.editor().selectedRow(), -1);
    QCOMPARE(r.editor().clearCaption(), QStringLiteral("Clear Tour %1").arg(tour + 1));
    QCOMPARE(r.runner().execCaption(), QStringLiteral("Execute Tour %1").arg(tour + 1));
  }

  // Tour 1 as loaded at start-up: three rows, none selected.
  void entryReplyPlacement_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QList<int>>("rowsFromReply");  // which rows show the reply's entry
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("selected");
    QTest::newRow("read, before the last row: in place") << "51 00 01 07 09" << QList<int>{1} << 3 << 1;
    QTest::newRow("replace, before the last row: in place") << "55 00 00 07 09" << QList<int>{0} << 3 << 0;
    QTest::newRow("append, the last row's step: appended") << "52 00 02 07 09" << QList<int>{3} << 4 << -1;
    // A read reply names its own row: the last one is refreshed, the next
    // one appended, and one further on, or of a tour not shown, is a late
    // reply with no row here.
    QTest::newRow("read, the last row's step: in place") << "51 00 02 07 09" << QList<int>{2} << 3 << 2;
    QTest::newRow("read, the next step: appended") << "51 00 03 07 09" << QList<int>{3} << 4 << -1;
    QTest::newRow("read, beyond the next step: put aside") << "51 00 09 07 09" << QList<int>{} << 3 << -1;
    QTest::newRow("read of a tour not shown: put aside") << "51 01 01 07 09" << QList<int>{} << 3 << -1;
    QTest::newRow("append, 255: nothing") << "52 00 FF 07 09" << QList<int>{} << 3 << -1;
    QTest::newRow("replace of the last: stays last, selected") << "55 00 02 07 09" << QList<int>{2} << 3 << 2;
  }
  void entryReplyPlacement() {
    QFETCH(QString, reply);
    QFETCH(QList<int>, rowsFromReply);
    QFETCH(int, rowCount);
    QFETCH(int, selected);
    TourRig r;
    QVERIFY(r.goOnline());
    const QStringList before = r.editor().rows();
    QCOMPARE(before.size(), 3);
    r.reply(reply);
    const QStringList& after = r.editor().rows();
    QCOMPARE(after.size(), rowCount);
    const auto bytes = vt::test::hex(reply);
    for (int i = 0; i < rowCount; ++i) {
      const bool fromReply = rowsFromReply.contains(i);
      const QString expected = fromReply ? formatTourRow(bytes[2], EntryBytes{bytes[3], bytes[4]}) : before[i];
      QCOMPARE(after[i], expected);
    }
    QCOMPARE(r.editor().selectedRow(), selected);
    QCOMPARE(r.editor().CurrTour(), 0);
    QVERIFY(r.commands.isEmpty());
  }

  // The unit's answer decides the list: after each operation the list is the unit's tour.
  void addPreset_data() {
    QTest::addColumn<TourEditor::AddMode>("mode");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("append") << TourEditor::AddMode::Append << -1 << QStringList{QStringLiteral("52 00 87 8F")} << -1;
    QTest::newRow("insert at row 1, then the reload")
        << TourEditor::AddMode::Insert << 1
        << (QStringList{QStringLiteral("53 00 01 87 8F"), QStringLiteral("56 00")} + entryReads(0, 4)) << -1;
    QTest::newRow("replace row 0") << TourEditor::AddMode::Replace << 0 << QStringList{QStringLiteral("55 00 00 87 8F")}
                                   << 0;
    QTest::newRow("replace the last row")
        << TourEditor::AddMode::Replace << 2 << QStringList{QStringLiteral("55 00 02 87 8F")} << 2;
    QTest::newRow("no add mode: nothing") << TourEditor::AddMode::None << 1 << QStringList{} << 1;
  }
  void addPreset() {
    QFETCH(TourEditor::AddMode, mode);
    QFETCH(int, selectedRow);
    QFETCH(QStringList, commands);
    QFETCH(int, selectedAfter);
    TourRig r;
    QVERIFY(r.goOnline());
    TourEditor& e = r.editor();
    r.pickFrom(32);
    e.setAddMode(mode);
    e.selectPickerRow(7);
    e.setCamera(TourCamera::Camera2);
    e.setBlank(true);
    e.setDwell(15);
    e.selectRow(selectedRow);
    e.addPreset();
    QVERIFY(r.settle());
    QCOMPARE(r.commands, commands);
    QCOMPARE(e.rows(), r.simRows(0));
    QCOMPARE(e.selectedRow(), selectedAfter);
    QVERIFY(r.messages.isEmpty());
  }

  void deleteReloadsTheTour() {
    TourRig r;
    QVERIFY(r.goOnline());
    r.editor().selectRow(1);
    r.editor().deleteEntry();
    QVERIFY(r.settle());
    QCOMPARE(r.commands, (QStringList{QStringLiteral("54 00 01"), QStringLiteral("56 00")} + entryReads(0, 2)));
    QCOMPARE(r.sim().tours.entries[0].size(), std::size_t(2));
    QCOMPARE(r.editor().rows(), r.simRows(0));
  }

  void nothingToSend_data() {
    QTest::addColumn<TourEditor::AddMode>("mode");
    QTest::addColumn<int>("pickerRows");
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<QString>("message");
    QTest::newRow("insert without a tour row")
        << TourEditor::AddMode::Insert << 32 << false
        << "Could Not Insert Into Tour: You must select a position in the tour list to insert.";
    QTest::newRow("replace without a tour row")
        << TourEditor::AddMode::Replace << 32 << false
        << "Could Not Replace In The Tour: You must select a position in the tour list to replace.";
    QTest::newRow("double-click on an empty picker") << TourEditor::AddMode::Append << 0 << false << QString();
    QTest::newRow("double-click on an empty tour list") << TourEditor::AddMode::Append << 32 << true << QString();
  }
  void nothingToSend() {
    QFETCH(TourEditor::AddMode, mode);
    QFETCH(int, pickerRows);
    QFETCH(bool, deleting);
    QFETCH(QString, message);
    TourRig r;
    r.sim().tours.entries[0].clear();
    QVERIFY(r.goOnline());
    r.pickFrom(pickerRows);
    r.editor().setAddMode(mode);
    if (deleting)
      r.editor().deleteEntry();
    else
      r.editor().addPreset();
    QVERIFY(r.settle());
    QVERIFY(r.commands.isEmpty());
    QCOMPARE(r.messages, message.isEmpty() ? QStringList{} : QStringList{message});
  }

  void clearEmptiesTheList() {
    TourRig r;
    QVERIFY(r.goOnline());
    r.editor().selectRow(2);
    r.editor().clearTour();
    QVERIFY(r.settle());
    QCOMPARE(r.commands, QStringList{QStringLiteral("50 00")});
    QVERIFY(r.sim().tours.entries[0].empty());
    QVERIFY(r.editor().rows().isEmpty());
    QCOMPARE(r.editor().selectedRow(), -1);
  }

  // A clear reply for tour 3 while tour 1 is shown selects tour 3; one naming no tour changes nothing.
  void clearReplyTourByte_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("tour");
    QTest::addColumn<int>("rows");
    QTest::newRow("tour 3") << "50 02" << 2 << 0;
    QTest::newRow("tour byte 3") << "50 03" << 0 << 3;
    QTest::newRow("tour byte 255") << "50 FF" << 0 << 3;
  }
  void clearReplyTourByte() {
    QFETCH(QString, reply);
    QFETCH(int, tour);
    QFETCH(int, rows);
    TourRig r;
    QVERIFY(r.goOnline());
    r.reply(reply);
    QCOMPARE(r.editor().CurrTour(), tour);
    QCOMPARE(r.editor().checkedTour(), tour);
    QCOMPARE(r.editor().clearCaption(), QStringLiteral("Clear Tour %1").arg(tour + 1));
    QCOMPARE(r.editor().rows().size(), rows);
  }

  void countShowsTheReply() {
    TourRig r;
    QVERIFY(r.goOnline());
    r.sim().tours.corrupt[0] = true;
    QSignalSpy counts(&r.editor(), &TourEditor::countChanged);
    r.editor().requestCount();
    QVERIFY(r.settle());
    QCOMPARE(r.commands, QStringList{QStringLiteral("56 00")});
    QCOMPARE(r.editor().TourCount(), 255);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(r.editor().rows(), r.simRows(0));  // a count alone does not reload
  }

  // A corrupt tour reports 255, a count no tour can hold: entries are read
  // until the unit says there is no such entry, and never more than a tour
  // holds; the poll still goes out at least every 1.5 s, so Stop and the jog
  // keep working.
  void corruptTourCountIsNotBelieved_data() {
    QTest::addColumn<int>("entries");  // what the corrupt tour really holds
    QTest::addColumn<int>("reads");
    QTest::newRow("three entries: the fourth read says there is none") << 3 << 4;
    QTest::newRow("a full tour: no read past its size") << 64 << 64;
  }
  void corruptTourCountIsNotBelieved() {
    QFETCH(int, entries);
    TourRig r;
    r.sim().tours.entries[0].assign(std::size_t(entries), sim::TourEntry{0x02, 0x03});
    QVERIFY(r.goOnline());
    r.sim().tours.corrupt[0] = true;
    std::vector<qint64> polls;
    onWritten(r.station->link(), [&](std::uint8_t, bool poll) {
      if (poll) polls.push_back(r.clock.nowMs());
    });
    polls.push_back(r.clock.nowMs());
    r.editor().selectTour(0);
    QVERIFY(r.settle(20000));
    QFETCH(int, reads);
    QCOMPARE(r.commands, QStringList{QStringLiteral("56 00")} + entryReads(0, reads));
    QCOMPARE(r.editor().rows(), r.simRows(0));
    QCOMPARE(r.editor().TourCount(), 255);
    qint64 longest = 0;
    for (std::size_t i = 1; i < polls.size(); ++i) longest = std::max(longest, polls[i] - polls[i - 1]);
    QVERIFY2(longest <= 1500, qPrintable(QStringLiteral("%1 ms between two polls").arg(longest)));
  }

  // An entry read takes only its own reply and is asked again when it is lost
  // or spoiled; one never answered keeps its row, so that every later entry
  // stays on the row of its step and a Delete hits the entry the row shows.
  // The tour shown before holds another count, which a count read must not reuse.
  void everyEntryStaysOnItsRow_data() {
    QTest::addColumn<QString>("command");  // whose reply is lost or spoiled
    QTest::addColumn<bool>("spoil");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("unreadRow");  // -1: every row read
    QTest::addColumn<QString>("gaps");
    QTest::newRow("entry reply spoiled once") << "51 02 01" << true << 1 << -1 << QString();
    QTest::newRow("entry reply lost once") << "51 02 01" << false << 1 << -1 << QString();
    QTest::newRow("count reply spoiled once") << "56 02" << true << 1 << -1 << QString();
    QTest::newRow("entry never answered")
        << "51 02 01" << false << 3 << 1 << QStringLiteral("Tour 3 entries 1 not read from the unit");
    QTest::newRow("count never answered: read to the end")
        << "56 02" << false << 3 << -1 << QStringLiteral("Tour 3 count not read from the unit");
  }
  void everyEntryStaysOnItsRow() {
    QFETCH(QString, command);
    QFETCH(bool, spoil);
    QFETCH(int, times);
    QFETCH(int, unreadRow);
    TourRig r;
    auto& tour3 = r.sim().tours.entries[2];
    for (std::uint8_t p = 1; p <= 5; ++p) tour3.push_back(sim::TourEntry{p, 0x05});
    QVERIFY(r.goOnline());  // tour 1 shown, three entries
    vt::test::faultReplyTo(r.station->link(), r.unit(), vt::test::hex(command),
                           spoil ? vt::test::ReplyFault::Spoil : vt::test::ReplyFault::Drop, times);
    r.editor().selectTour(2);
    QVERIFY(r.settle());
    QStringList rows = r.simRows(2);
    if (unreadRow >= 0) rows[unreadRow] = formatUnreadTourRow(unreadRow);
    QCOMPARE(r.editor().rows(), rows);
    QList<int> presets;
    for (int i = 0; i < int(tour3.size()); ++i) presets << (i == unreadRow ? -1 : int(tour3[i].a & 0x3F));
    QCOMPARE(r.editor().rowPresets(), presets);
    QTEST(r.station->link().readGaps().text(), "gaps");
    // Delete on row 2 deletes the unit's entry 2, the one the row shows.
    r.editor().selectRow(2);
    r.editor().deleteEntry();
    QVERIFY(r.settle());
    QCOMPARE(int(tour3.size()), 4);
    QCOMPARE(int(tour3[1].a), 2);
    QCOMPARE(int(tour3[2].a), 4);
    QCOMPARE(r.editor().rows(), r.simRows(2));
  }

  // A unit that stops answering halfway through a load: the entry it left
  // unanswered was asked three times, the rest of the count keeps rows unread,
  // and the link is free again for the next command.
  void unitSilentHalfwayLeavesTheRestUnread() {
    TourRig r;
    r.sim().tours.entries[0].assign(20, sim::TourEntry{0x02, 0x03});
    QVERIFY(r.goOnline());
    int reads = 0;
    onWritten(r.station->link(), [&](std::uint8_t op, bool) {
      if (op == 0x51 && ++reads == 6) r.unit().faults().silent = true;
    });
    r.editor().selectTour(0);
    const qint64 started = r.clock.nowMs();
    QVERIFY(r.settle(5000));
    QVERIFY(r.clock.nowMs() - started < 6 * 100 + 3 * (100 + 250) + 2 * 100);
    QCOMPARE(r.commands, QStringList{QStringLiteral("56 00")} + entryReads(0, 6) + entryReads(0, 6).mid(5) +
                             entryReads(0, 6).mid(5));
    QStringList rows = r.simRows(0).mid(0, 5);
    for (int i = 5; i < 20; ++i) rows << formatUnreadTourRow(i);
    QCOMPARE(r.editor().rows(), rows);
    QCOMPARE(r.station->link().readGaps().text(), QStringLiteral("Tour 1 entries 5-19 not read from the unit"));

    r.unit().faults().silent = false;
    r.editor().requestCount();
    QVERIFY(r.settle());
    QCOMPARE(r.commands.back(), QStringLiteral("56 00"));
    QCOMPARE(r.editor().TourCount(), 20);
  }

  // Tour options clicked faster than the unit answers: the load under way
  // ends, the ones still waiting give way to the last one asked for.
  void onlyTheLastOfQuickSelectionsIsLoaded() {
    TourRig r;
    QVERIFY(r.goOnline());
    r.editor().selectTour(1);
    r.editor().selectTour(2);
    r.editor().selectTour(0);
    r.editor().selectTour(2);
    QVERIFY(r.settle());
    QCOMPARE(r.commands.filter(QStringLiteral("56 ")), (QStringList{QStringLiteral("56 01"), QStringLiteral("56 02")}));
    QCOMPARE(r.editor().checkedTour(), 2);
    QCOMPARE(r.editor().rows(), r.simRows(2));
  }

  void pickerRefreshOnTheToursTab() {
    TourRig r;
    QVERIFY(r.goOnline());
    r.pickFrom(32);
    r.editor().setAddMode(TourEditor::AddMode::Replace);
    r.editor().selectPickerRow(5);
    r.station->selectTab(TabTours);
    QCOMPARE(r.editor().pickerRows(), r.station->presetRows());
    QCOMPARE(r.editor().pickerSelectedRow(), r.editor().pickerRows().isEmpty() ? -1 : 0);
    QCOMPARE(r.editor().addMode(), TourEditor::AddMode::Append);
  }
};

QTEST_GUILESS_MAIN(TourEditorTest)
#include "tst_tour_editor.moc"
