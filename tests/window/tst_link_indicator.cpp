// What the window makes of the link's report: the picture StartBut shows for
// the latest answer, and Label25's text for the address last heard.

#include "Icons.h"
#include "LinkEngine.h"
#include "LinkIndicator.h"

#include <QImage>
#include <QTest>

using namespace vt;

namespace {

// A null icon gives a null image, which equals the QImage() expected when the caption stands
// alone. Other icons are drawn at 32 x 32, so pictures are compared by their pixels.
QImage pictureOf(const QIcon& icon) { return icon.isNull() ? QImage() : icon.pixmap(32, 32).toImage(); }

}  // namespace

// Both functions under test map a value straight to a picture or a text, so no window, station or
// clock is needed.
class LinkIndicatorTest : public QObject {
  Q_OBJECT
 private slots:
  void pictureFollowsTheAnswer_data() {
    QTest::addColumn<LinkAnswer>("answer");
    QTest::addColumn<QImage>("picture");
    QTest::newRow("untold: the caption alone") << LinkAnswer::Untold << QImage();
    QTest::newRow("answering: handshake") << LinkAnswer::Answering << pictureOf(icons::handshake());
    QTest::newRow("not answering: broken cable") << LinkAnswer::NotAnswering << pictureOf(icons::brokenCable());
  }
  void pictureFollowsTheAnswer() {
    QFETCH(LinkAnswer, answer);
    QFETCH(QImage, picture);
    // Guards the comparison below: if the two pictures were empty or alike, a wrong choice between
    // them would still pass.
    QVERIFY(!pictureOf(icons::handshake()).isNull());
    QVERIFY(pictureOf(icons::handshake()) != pictureOf(icons::brokenCable()));
    QCOMPARE(pictureOf(linkPicture(answer)), picture);
  }

  void identityTextNamesTheAddress_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    // Minus one means that nothing has been heard. Zero is a real address and must be named, so a
    // plain test for non-zero would get the next row wrong.
    QTest::newRow("none heard yet") << -1 << QStringLiteral("Received Identity");
    QTest::newRow("broadcast address") << 0 << QStringLiteral("Currently Receiving ID Of 0");
    QTest::newRow("one digit") << 7 << QStringLiteral("Currently Receiving ID Of 7");
    QTest::newRow("highest shown") << 99 << QStringLiteral("Currently Receiving ID Of 99");
  }
  void identityTextNamesTheAddress() {
    QFETCH(int, address);
    QFETCH(QString, text);
    QCOMPARE(receivedIdentityText(address), text);
  }
};

QTEST_MAIN(LinkIndicatorTest)
#include "tst_link_indicator.moc"
