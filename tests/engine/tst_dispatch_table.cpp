// The station's own dispatch table against the opcode table's handled
// replies: a reply the table says the station handles without a handler, or a
// handler for a reply the table does not mark, shows. The analyzer decodes
// with the same table, so a new opcode is named, decoded and handled alike.

#include "ManualClock.h"
#include "Opcodes.h"
#include "Station.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vt;

namespace {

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
      const OpcodeInfo* info = findOpcode(std::uint8_t(op));
      const bool listed = info && info->handled;
      if (listed && !owned) missing << hexOf(op);
      if (owned && !listed) unlisted << hexOf(op);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no handler registered for ") + missing.join(u' ')));
    QVERIFY2(unlisted.isEmpty(),
             qPrintable(QStringLiteral("handlers for replies the opcode table does not mark handled: ") +
                        unlisted.join(u' ')));
  }
};

QTEST_GUILESS_MAIN(DispatchTableTest)
#include "tst_dispatch_table.moc"
