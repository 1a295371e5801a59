// The station at a device pixel ratio of 2 (the test runs with
// QT_SCALE_FACTOR=2): icons show the picture drawn for twice their size, and
// the instruments paint at the full resolution of the screen, not a picture
// of half the size blown up.

#include "DataWatch.h"
#include "Icons.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QPushButton>

using namespace vt;
using vt::test::WindowRig;

namespace {

QImage normalised(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// 2 x 2 blocks (at even coordinates) whose pixels are not all alike. A picture
// painted at half the resolution and scaled up pixel by pixel has none.
int detailedBlocks(const QImage& image) {
  int blocks = 0;
  for (int y = 0; y + 1 < image.height(); y += 2)
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb a = image.pixel(x, y);
      if (image.pixel(x + 1, y) != a || image.pixel(x, y + 1) != a || image.pixel(x + 1, y + 1) != a) ++blocks;
    }
  return blocks;
}

}  // namespace

class HighDpiTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }
  void init() { test::failOnAnyWarning(); }

  // Each icon at 32 device-independent pixels: the 64-pixel drawing itself.
  void icons_data() {
    QTest::addColumn<QString>("icon");
    QTest::newRow("window") << "window";
    QTest::newRow("link up") << "handshake";
    QTest::newRow("link down") << "brokenCable";
    QTest::newRow("stop") << "stopSign";
  }
  void icons() {
    QFETCH(QString, icon);
    WindowRig r;
    QIcon shown;
    QImage drawn;
    if (icon == QLatin1String("window")) {
      shown = r.window->windowIcon();
      drawn = QImage(QStringLiteral(":/icons/vantelor-64.png"));
    } else if (icon == QLatin1String("handshake")) {
      shown = icons::handshake();
      drawn = icons::handshakePixmap(64).toImage();
    } else if (icon == QLatin1String("brokenCable")) {
      shown = icons::brokenCable();
      drawn = icons::brokenCablePixmap(64).toImage();
    } else {
      shown = r.find<QPushButton>(QStringLiteral("StopBut"))->icon();
      drawn = icons::stopSignPixmap(64).toImage();
    }
    QVERIFY(!drawn.isNull());
    drawn.setDevicePixelRatio(2.0);
    const QPixmap pixmap = shown.pixmap(QSize(32, 32), 2.0);
    QCOMPARE(pixmap.size(), QSize(64, 64));
    QCOMPARE(normalised(pixmap.toImage()), normalised(drawn));
  }

  // The first of each kind of instrument shown, online so that they show values (the spin button is the analyzer's).
  void instruments_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"vt::AngularGauge", "vt::LedDisplay", "vt::SpinButton", "vt::ShapeLed"})
      QTest::newRow(kind) << kind;
  }
  void instruments() {
    QFETCH(QString, kind);
    WindowRig r;
    QVERIFY(QTest::qWaitForWindowExposed(r.window.get()));
    QVERIFY(r.goOnline());
    r.click(QStringLiteral("Command1"));
    QVERIFY(r.window->dataWatch() && QTest::qWaitForWindowExposed(r.window->dataWatch()));
    QWidget* instrument = nullptr;
    for (QWidget* window : {static_cast<QWidget*>(r.window.get()), static_cast<QWidget*>(r.window->dataWatch())})
      for (QWidget* w : window->findChildren<QWidget*>())
        if (!instrument && w->inherits(qPrintable(kind)) && w->isVisible()) instrument = w;
    QVERIFY2(instrument, qPrintable(kind));
    const QPixmap grabbed = instrument->grab();
    QCOMPARE(grabbed.devicePixelRatio(), 2.0);
    QCOMPARE(grabbed.size(), instrument->size() * 2);
    const int detailed = detailedBlocks(grabbed.toImage());
    QVERIFY2(detailed >= 10, qPrintable(QStringLiteral("%1 blocks with detail").arg(detailed)));
  }
};

QTEST_MAIN(HighDpiTest)
#include "tst_high_dpi.moc"
