// The station's start-up against a unit that answers every command 200 ms
// late, inside the reply timeout, in virtual time: every table comes in
// whole and in its place.

#include "LensConfig.h"
#include "Offsets.h"
#include "PresetTable.h"
#include "SimStation.h"
#include "SimUnit.h"
#include "SoftLimits.h"
#include "TestSupport.h"
#include "TourEditor.h"

#include <QTest>

using namespace vt;

namespace {

constexpr int kSlowMs = 200;

QString text(const PresetRecord& p) {
  return QStringLiteral("%1: %2 %3 %4 %5 %6 %7")
      .arg(p.number)
      .arg(p.pan)
      .arg(p.tilt)
      .arg(p.zoom1)
      .arg(p.focus1)
      .arg(p.zoom2)
      .arg(p.focus2);
}

// Distinct values in every table, so that an entry read short, shifted or not at all shows.
void fillTables(sim::SimState& s) {
  for (int n = 0; n < sim::kPresetCount; ++n) {
    const auto b = static_cast<std::uint8_t>(n);
    s.presets[std::size_t(n)] =
        sim::Preset{{10 * n + 1, -5 * n - 2}, {b, std::uint8_t(b + 40), std::uint8_t(b + 80), std::uint8_t(b + 120)}};
  }
  s.platform.softLimits = {1650, -1550, 850, -250};
  s.platform.offset = {12, -7};
  s.tours.entries[0].clear();
  for (std::uint8_t i = 0; i < 10; ++i)
    s.tours.entries[0].push_back(sim::TourEntry{std::uint8_t(i + 1), std::uint8_t(i + 2)});
  s.cameras.lensConfig = {0x5A, 11, 12, 0x24, 13, 14};
}

}  // namespace

class SlowUnitStartupTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void everyTableIsReadWhole() {
    test::SimStation r;
    QStringList messages;
    QObject::connect(r.station.get(), &Station::messageRequested, [&](const QString& title, const QString& text) {
      messages << title + QStringLiteral(": ") + text;
    });
    r.station->load();
    sim::SimUnit& unit = r.station->simUnit();
    unit.faults().slowMs = kSlowMs;
    fillTables(unit.state());
    const sim::SimState& s = unit.state();

    r.station->session().start();
    QVERIFY(r.clock.runUntil([&] { return r.station->tabsEnabled(); }, 120000));
    r.clock.advanceMs(1000);  // the answer to the last request may still be on its way
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));

    QCOMPARE(r.station->offsets().PanOffset(), 1.2f);
    QCOMPARE(r.station->offsets().TiltOffset(), -0.7f);
    // The limits and presets as the unit reports them: mechanical plus offset.
    for (int i = 0; i < 4; ++i) {
      const int reported = s.platform.softLimits[std::size_t(i)] + s.platform.offset[sim::axisOf(i)];
      QCOMPARE(r.station->softLimits().limit(i), float(reported) / 10.0f);
    }
    QStringList wrong;  // each preset the station holds otherwise than the unit, as held / as stored
    for (int n = 0; n < sim::kPresetCount; ++n) {
      const sim::Preset& p = s.presets[std::size_t(n)];
      const sim::LensPositions lens = s.cameras.reportedLens(p.lens);  // camera 1's drives read inverted
      const PresetRecord expected{n,
                                  10 * (p.angle[sim::Pan] + s.platform.offset[sim::Pan]),
                                  10 * (p.angle[sim::Tilt] + s.platform.offset[sim::Tilt]),
                                  lens[0],
                                  lens[1],
                                  lens[2],
                                  lens[3]};
      if (text(r.station->presets().preset(n)) != text(expected))
        wrong << text(r.station->presets().preset(n)) + QStringLiteral(" / ") + text(expected);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    QCOMPARE(r.station->tours().TourCount(), 10);
    QCOMPARE(r.station->tours().rows().size(), qsizetype(10));
    // The last table of the start-up.
    QCOMPARE(int(r.station->lensConfig().LensCfg(0)), 0x5A);
    QCOMPARE(r.station->lensConfig().focusMin(1), 14);
  }
};

QTEST_GUILESS_MAIN(SlowUnitStartupTest)
#include "tst_slow_unit_startup.moc"
