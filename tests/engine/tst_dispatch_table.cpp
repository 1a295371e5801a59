// The station's own dispatch table against the list of reply opcodes the
// station handles: a handler that is not registered, or one registered
// without being listed here, shows.

#include "ManualClock.h"
#include "Station.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace vt;

namespace {

// THE list of reply opcodes that have an owner in the station. Every
// subsystem that registers reply handlers appends its opcodes here, in this
// one place, with the owner named in a comment.
const std::set<int> kHandledReplies = {
    0x31, 0x32, 0x33, 0x34, 0x35, 0x36,  // poll and drive replies (status/StatusModel)
    0x37,                                // tour started, 255 for an empty tour (tours/TourRunner)
    0x40, 0x41, 0x42, 0x43,              // preset record (positioning/PresetTable)
    0x50, 0x51, 0x52, 0x55, 0x56,        // tour cleared, entry read/appended/replaced, count (tours/TourEditor)
    0x60, 0x63, 0x65, 0x66,              // camera ports, video/power, timeouts, aux (camera/CameraConfig)
    0x61,                                // lens configuration (camera/LensConfig)
    0x80, 0x82, 0x83, 0x84, 0x85,        // angle offsets (positioning/AngleOffsets)
    0x81,                                // one soft limit (status/SoftLimits)
    0x86, 0x92,                          // ramp, motion profile (setup/MotionProfile)
    0x90, 0x91, 0x96, 0x97, 0x9A,        // centre, comm timeout, heater, firmware (setup/Housekeeping)
    0x95, 0x98, 0x99, 0xA1, 0xA2, 0xA3,  // factory settings (setup/FactorySettings)
    0x9D, 0x9E,                          // encoder alignment, homing (setup/IndexReadings)
    0x9F,                                // unit identity (setup/UnitIdentity)
};

QString hexOf(int op) { return QStringLiteral("0x") + QStringLiteral("%1").arg(op, 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

class DispatchTableTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void stationOwnsExactlyTheListedReplies() {
    QTemporaryDir dir;
    ManualClock clock;
    StationOptions o;
    o.simulate = true;
    o.settingsDir = dir.path();
    o.clock = &clock;
    Station station(o);
    station.load();
    const DispatchTable& table = station.link().dispatch();
    QStringList missing, unlisted;
    for (int op = 0; op <= 0xFF; ++op) {
      const bool owned = table.hasOwner(std::uint8_t(op));
      const bool listed = kHandledReplies.count(op) != 0;
      if (listed && !owned) missing << hexOf(op);
      if (owned && !listed) unlisted << hexOf(op);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no handler registered for ") + missing.join(u' ')));
    QVERIFY2(unlisted.isEmpty(),
             qPrintable(QStringLiteral("handlers missing from kHandledReplies: ") + unlisted.join(u' ')));
  }
};

QTEST_GUILESS_MAIN(DispatchTableTest)
#include "tst_dispatch_table.moc"
