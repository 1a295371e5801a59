// The serial port adapter on a pseudo-terminal that the test drives itself:
// noise that never ends a frame must not grow the input buffer, and a reply
// after it is still taken.

#include "Frame.h"
#include "Reception.h"
#include "SerialPortCtl.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

using namespace vt;

namespace {

// The master side of a pseudo-terminal; the adapter opens its slave device.
class Terminal {
 public:
  Terminal() {
    fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ >= 0 && grantpt(fd_) == 0 && unlockpt(fd_) == 0) device_ = QString::fromLocal8Bit(ptsname(fd_));
  }
  ~Terminal() {
    if (fd_ >= 0) ::close(fd_);
  }
  QString device() const { return device_; }
  // Writes everything, letting the adapter read between pieces when the terminal is full.
  bool send(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    for (int tries = 0; done < bytes.size() && tries < 5000; ++tries) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += std::size_t(n);
      if (done < bytes.size()) QTest::qWait(1);
    }
    return done == bytes.size();
  }

 private:
  int fd_ = -1;
  QString device_;
};

}  // namespace

class SerialPortTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void noiseWithoutAnEndIsBoundedAndAReplyStillComesThrough() {
    Terminal t;
    QVERIFY(!t.device().isEmpty());
    SerialPortCtl port;
    QVERIFY(port.OpenPort(PortConfig{t.device(), 9600}) >= 1);
    QSignalSpy arrived(&port, &PortCtl::DataArrived);

    // Ten limits' worth of 0x41, in pieces, as a unit that sends without end.
    const std::vector<std::uint8_t> noise(std::size_t(SerialPortCtl::kInputLimit), 0x41);
    for (int i = 0; i < 10; ++i) {
      QVERIFY(t.send(noise));
      QVERIFY(port.BytesWaiting() <= SerialPortCtl::kInputLimit);
    }
    QTRY_COMPARE(port.droppedBytes(), quint64(SerialPortCtl::kInputLimit) * 9);
    QCOMPARE(port.BytesWaiting(), int(SerialPortCtl::kInputLimit));
    QCOMPARE(arrived.size(), 0);

    const std::vector<std::uint8_t> payload{0x9F, 0x05};
    QVERIFY(t.send(encodeReply(0, payload, 0)));
    QTRY_COMPARE(arrived.size(), 1);
    RxBuffer rx{};
    const RxResult r = receiveFrame(port, 0, rx);
    QCOMPARE(int(r.outcome), int(RxOutcome::Good));
    QCOMPARE(rx[0], std::uint8_t(0x9F));
    QCOMPARE(rx[1], std::uint8_t(0x05));
    QCOMPARE(port.BytesWaiting(), 0);
  }
};

QTEST_GUILESS_MAIN(SerialPortTest)
#include "tst_serial_port.moc"
