// The bus scan against the simulated unit in virtual time: every address
// asked once, in order, with nothing else on the line; the unit found where
// it listens (not at the broadcast address it also answers); none found on
// a silent line; a port that cannot be opened; and the station's "Scan For
// Units" with the link closed and with it running.

#include "Offsets.h"
#include "BusScan.h"
#include "FrameWatch.h"
#include "LinkRig.h"
#include "SimStation.h"
#include "TestSupport.h"
#include "TourEditor.h"
#include "UnitIdentity.h"

#include <QTest>

using namespace vt;
using vt::test::LinkRig;
using vt::test::onWritten;

namespace {

struct Scanned {
  QStringList lines;
  int exitCode = -1;
};

Scanned scanCommand(LinkRig& r) {
  Scanned out;
  ScanCommand scan(r.link, [&](const QString& line) { out.lines << line; });
  QObject::connect(&scan, &ScanCommand::done, [&](int code) { out.exitCode = code; });
  if (!scan.start({QStringLiteral("sim"), 9600})) return out;
  r.clock.runUntil([&] { return out.exitCode >= 0; }, 60000);
  return out;
}

}  // namespace

class BusScanTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void findsTheUnitAtItsAddress() {
    LinkRig r;
    r.unit.setAddress(7);
    const Scanned s = scanCommand(r);
    QCOMPARE(s.lines, QStringList{QStringLiteral("address 7: ID 7")});
    QCOMPARE(s.exitCode, 0);
    // Get ID to each address in turn, and nothing else: no poll went out.
    QCOMPARE(r.sent.size(), std::size_t(100));
    for (std::size_t a = 0; a < r.sent.size(); ++a) {
      QVERIFY(!r.sent[a].poll);
      QCOMPARE(r.sent[a].opcode, std::uint8_t(0x9F));
      QVERIFY2(r.sent[a].dump.contains(QStringLiteral(" 9F 80 ")), qPrintable(r.sent[a].dump));
    }
    QCOMPARE(r.sent[7].dump, QStringLiteral("02 07 9F 80 18 03"));
    QCOMPARE(r.unit.framesHeard(0x9F), 2);  // its own address and the broadcast
    QCOMPARE(r.link.UnitID(), std::uint8_t(0));
    QVERIFY(!r.link.portIsOpen());
    QVERIFY(!r.link.polling());
  }

  void noneAnswer() {
    LinkRig r;
    r.unit.faults().silent = true;
    const Scanned s = scanCommand(r);
    QVERIFY(s.lines.isEmpty());
    QCOMPARE(s.exitCode, 1);
    QCOMPARE(r.sent.size(), std::size_t(100));
    // Each address waited for its reply timeout before the next was asked.
    for (std::size_t a = 1; a < r.sent.size(); ++a)
      QVERIFY(r.sent[a].atMs - r.sent[a - 1].atMs >= r.link.replyTimeout());
  }

  void portThatCannotBeOpened() {
    LinkRig r;
    r.port.setAvailable(false);
    ScanCommand scan(r.link, [](const QString&) {});
    QVERIFY(!scan.start({QStringLiteral("/dev/nothing-here"), 9600}));
    QVERIFY2(scan.errorText().contains(QStringLiteral("/dev/nothing-here")), qPrintable(scan.errorText()));
    QVERIFY(r.sent.empty());
  }

  void stationScanWithTheLinkClosed() {
    vt::test::SimStation s;
    Station& st = *s.station;
    st.load();
    st.simUnit().setAddress(7);
    st.session().scanForUnits();
    QVERIFY(st.session().busScan().running());
    QVERIFY(st.session().scanStatus().startsWith(QStringLiteral("Asking address")));
    // The operator picks another unit meanwhile: that choice is kept.
    s.clock.advanceMs(1000);
    st.unitIdentity().selectUnit(50);  // not the address being asked
    QVERIFY(s.clock.runUntil([&] { return !st.session().busScan().running(); }, 60000));
    QCOMPARE(st.session().busScan().hits(), (std::vector<ScanHit>{{7, 7}}));
    QCOMPARE(st.session().scanStatus(), QStringLiteral("1 unit answered"));
    QCOMPARE(st.unitIdentity().currentId(), 50);
    QVERIFY(!st.link().portIsOpen());
    QCOMPARE(st.link().answer(), LinkAnswer::Untold);
    st.useScannedUnit(0);
    QCOMPARE(st.unitIdentity().currentId(), 7);
    QCOMPARE(int(st.link().UnitID()), 7);
    st.useScannedUnit(1);  // no such row: nothing changes
    QCOMPARE(st.unitIdentity().currentId(), 7);
  }

  // Found by the station fuzzer: Exit while a scan that opened the port for
  // itself is asking. The scan ends on its refused send and would stop the
  // poll it started, so the poll with the stop bit never went out and Exit
  // waited for it without end.
  void exitDuringAScanOnTheScansOwnPort() {
    vt::test::SimStation s;
    Station& st = *s.station;
    st.load();
    bool exited = false;
    QObject::connect(&st, &Station::exitFinished, [&] { exited = true; });
    st.session().scanForUnits();
    s.clock.advanceMs(101);  // the first ID request is out, its answer on its way
    QVERIFY(st.session().busScan().running());
    bool stopSent = false;
    QObject::connect(&st.link(), &LinkEngine::frameEvent, [&](const FrameEvent& e) {
      if (e.tx && e.poll && (e.payload[1] >> kFlagStop & 1)) stopSent = true;
    });
    st.session().exit();
    QVERIFY(s.clock.runUntil([&] { return exited; }, 5000));
    QVERIFY(stopSent);
    QVERIFY(!st.link().portIsOpen());
    QVERIFY(!st.session().busScan().running());
  }

  // Found by the station fuzzer: sequences begun while the link was up stand
  // ahead of a scan that opens the port for itself once the link is lost.
  // The scan starts its poll before its turn, so what stands ahead goes out
  // or is refused, and the scan runs; before, both waited for a tick without end.
  void scanOnItsOwnPortBehindTheSequencesOfALostLink() {
    vt::test::SimStation s;
    Station& st = *s.station;
    st.load();
    st.session().start();
    st.tours().selectTour(1);
    st.tours().selectTour(2);
    st.offsets().zeroOffsets();
    QVERIFY(s.clock.runUntil([&] { return st.link().receivedFrames() > 0; }, 1000));
    st.simPort().ClosePort();
    emit st.simPort().PortLost(QStringLiteral("device gone"));
    st.offsets().zeroOffsets();
    st.session().scanForUnits();
    QVERIFY(s.clock.runUntil([&] { return !st.session().busScan().running(); }, 60000));
    QCOMPARE(st.session().busScan().hits(), (std::vector<ScanHit>{{0, 0}}));
    QVERIFY(s.clock.runUntil([&] { return st.tasks().running() == 0 && st.link().queuedOwners() == 0; }, 10000));
  }

  void stationScanWhileConnectedHandsTheLinkBack() {
    vt::test::SimStation s;
    Station& st = *s.station;
    st.load();
    st.session().start();
    QVERIFY(s.clock.runUntil([&] { return st.tabsEnabled(); }, 20000));
    int polls = 0;
    onWritten(st.link(), [&](std::uint8_t, bool poll) { polls += poll; });
    st.session().scanForUnits();
    QVERIFY(s.clock.runUntil([&] { return !st.session().busScan().running(); }, 60000));
    QCOMPARE(polls, 0);  // the scan held the line
    QCOMPARE(st.session().busScan().hits(), (std::vector<ScanHit>{{0, 0}}));
    QVERIFY(st.link().portIsOpen());
    s.clock.advanceMs(1000);
    QVERIFY(polls >= 9);  // the poll goes on where it was
    QCOMPARE(st.link().answer(), LinkAnswer::Answering);
  }
};

QTEST_GUILESS_MAIN(BusScanTest)
#include "tst_bus_scan.moc"
