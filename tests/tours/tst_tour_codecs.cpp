// The tour entry's two bytes, the tour row and the dwell label.

#include "TestSupport.h"
#include "TourEntry.h"

#include <QTest>

using namespace vt;

// Checks the pure conversions behind the tour list against literal results: a tour entry packed
// into two bytes, two raw bytes formatted as a list row, and a dwell time turned into its label.
// Each _data function fills the table that the slot of the same name runs through once per row,
// fetching columns by name and type, so the two must change together.
Q_DECLARE_METATYPE(vt::TourCamera)

class TourCodecsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void entryBytes_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<TourCamera>("camera");
    QTest::addColumn<int>("dwell");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    // The first byte is camera times 64 plus preset, 0x80 | 7 = 0x87; the second is the blank flag
    // in bit 7 over the seconds, 0x80 | 15 = 0x8F.
    QTest::newRow("camera 2, blanked, preset 7, 15 s") << 7 << TourCamera::Camera2 << 15 << true << 0x87 << 0x8F;
    QTest::newRow("default camera, preset 0, 0 s") << 0 << TourCamera::Default << 0 << false << 0x00 << 0x00;
    QTest::newRow("camera 1, preset 31, 99 s") << 31 << TourCamera::Camera1 << 99 << false << 0x5F << 0x63;
    QTest::newRow("camera 2, preset 1, 1 s, blanked") << 1 << TourCamera::Camera2 << 1 << true << 0x81 << 0x81;
  }
  void entryBytes() {
    QFETCH(int, preset);
    QFETCH(TourCamera, camera);
    QFETCH(int, dwell);
    QFETCH(bool, blank);
    QFETCH(int, a);
    QFETCH(int, b);
    const EntryBytes e = packEntry(TourEntry{preset, camera, dwell, blank});
    QCOMPARE(int(e.a), a);
    QCOMPARE(int(e.b), b);
  }

  void tourRow_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("row");
    QTest::newRow("step 0, preset 5, 10 s") << 0 << 0x05 << 10 << QStringLiteral(" 0   Pre  5   10 Secs   0     N ");
    QTest::newRow("two-digit fields") << 12 << 0x9F << (0x80 | 99)
                                      << QStringLiteral("12   Pre 31   99 Secs   2     Y ");
    // 127 fills all seven dwell bits; its third digit takes up a padding space, so the row keeps
    // its width.
    QTest::newRow("dwell beyond the scroll bar")
        << 63 << 0x40 << 127 << QStringLiteral("63   Pre  0  127 Secs   1     N ");
    // 0xC1 splits into camera bits 3 and preset 1; the row shows the 3 unchanged.
    QTest::newRow("camera select 3 as it came") << 1 << 0xC1 << 0 << QStringLiteral(" 1   Pre  1    0 Secs   3     N ");
    QTest::newRow("three-digit step of a corrupt tour")
        << 254 << 0x02 << 3 << QStringLiteral("254   Pre  2    3 Secs   0     N ");
  }
  void tourRow() {
    QFETCH(int, step);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, row);
    const QString got = formatTourRow(step, EntryBytes{std::uint8_t(a), std::uint8_t(b)});
    QCOMPARE(got, row);
    // The step is padded to two places, so step 254 makes the row 33 characters long.
    if (step < 100) QCOMPARE(got.size(), 32);
  }

  void dwellLabel_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // Only 1 takes the singular; 0 reads "Secs".
    QTest::newRow("1") << 1 << QStringLiteral("Dwell 1 Sec");
    QTest::newRow("0") << 0 << QStringLiteral("Dwell 0 Secs");
    QTest::newRow("99") << 99 << QStringLiteral("Dwell 99 Secs");
  }
  void dwellLabel() {
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(dwellText(seconds), text);
  }
};

QTEST_APPLESS_MAIN(TourCodecsTest)
#include "tst_tour_codecs.moc"
