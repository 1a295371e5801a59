// vantelor-sim as its own program: it prints its pseudo-terminal, answers a
// poll through a real serial port, idles without using the processor, and
// keeps what it stores in a state file across runs.

#include <unistd.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include "LinkFixtures.h"
#include "Reception.h"
#include "SimFixture.h"
#include "SimProcess.h"
#include "TestSupport.h"

using namespace vt;
using vt::test::hex;
using vt::test::hexText;

namespace {

using SimProgram = vt::test::SimProcess;

// Writes a command and collects what comes back until an ETX or the deadline.
QByteArray exchange(QSerialPort& port, const std::vector<std::uint8_t>& frame, int ms) {
  // A reply is read up to its first ETX. That is enough because a data byte equal to ETX travels
  // escaped, as address 3 does in the poll below. Input is not emptied first, so a reply arriving
  // after one call's deadline would be taken for the answer to the next command.
  port.write(reinterpret_cast<const char*>(frame.data()), qint64(frame.size()));
  port.waitForBytesWritten(1000);
  QByteArray in;
  QDeadlineTimer deadline(ms);
  // Each wait gets only the time still left, so a reply coming in pieces cannot stretch the
  // deadline. A wait that times out also ends the loop, and an empty result then means the unit
  // stayed silent.
  while (!in.contains(char(ETX)) && !deadline.hasExpired() && port.waitForReadyRead(int(deadline.remainingTime())))
    in += port.readAll();
  return in;
}

// Runs the raw bytes through the receiver from memory. On a good frame rx holds the payload from
// its opcode on, without STX or address, which is why callers compare rx[0] with the opcode they
// sent.
RxOutcome judge(const QByteArray& in, std::uint8_t unitId, RxBuffer& rx) {
  vt::test::MemorySource src({in.begin(), in.end()});
  return receiveFrame(src, unitId, rx).outcome;
}

bool openPort(QSerialPort& port, const QString& device) {
  port.setPortName(device);
  port.setBaudRate(9600);
  return port.open(QIODevice::ReadWrite);
}

// Waits with the event loop running, so QProcess can still pass on console lines and notice that
// the program has ended.
void idleFor(int ms) { QTest::qWait(ms); }

}  // namespace

// Each test starts its own program. The port is declared after the program it talks to, so it is
// destroyed, and thereby closed, first.
class SimPtyTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void answersAPollThroughARealPort() {
    SimProgram sim({QStringLiteral("--address"), QStringLiteral("3")});
    QVERIFY2(QFileInfo::exists(sim.device()), qPrintable(sim.device()));
    QSerialPort port;
    QVERIFY2(openPort(port, sim.device()), qPrintable(port.errorString()));
    RxBuffer rx{};
    // Address 3 has the value of ETX, so it is sent as 1B 83: the escape byte, then 03 with its
    // top bit set. The LRC covers the plain values: 03 xor 31 gives 32.
    const QByteArray in = exchange(port, hex("02 1B 83 31 00 00 00 00 00 00 00 32 03"), 2000);
    QCOMPARE(judge(in, 3, rx), RxOutcome::Good);
    QCOMPARE(rx[0], std::uint8_t(0x31));

    // Console lines apply at once.
    sim.command("silent on");
    // Console and serial line are separate channels with no order between them. The pause lets the
    // program take in the console line before the next frame reaches it.
    idleFor(100);
    QVERIFY(exchange(port, hex("02 1B 83 9A 99 03"), 400).isEmpty());
    sim.command("silent off");
    sim.command("address 4");
    idleFor(100);
    QCOMPARE(judge(exchange(port, hex("02 04 9A 9E 03"), 2000), 4, rx), RxOutcome::Good);
    QCOMPARE(rx[0], std::uint8_t(0x9A));
  }

  void losesAndSpoilsRepliesByOpcodeAsTold() {
    // Opcodes are hexadecimal, with or without 0x. The number after the colon says how many
    // replies are hit, and without one it is a single reply.
    SimProgram sim({QStringLiteral("--drop-reply"), QStringLiteral("9A"), QStringLiteral("--spoil-reply"),
                    QStringLiteral("0x85:2")});
    QSerialPort port;
    QVERIFY2(openPort(port, sim.device()), qPrintable(sim.device()));
    RxBuffer rx{};
    const auto firmware = hex("02 00 9A 9A 03");
    const auto offsets = hex("02 00 85 85 03");
    // The first 9A reply is lost and the second comes through. For 85 the count of 2 spoils two
    // replies, and the third is good.
    QVERIFY(exchange(port, firmware, 400).isEmpty());
    QCOMPARE(judge(exchange(port, firmware, 2000), 0, rx), RxOutcome::Good);
    QCOMPARE(judge(exchange(port, offsets, 2000), 0, rx), RxOutcome::BadLrc);
    QCOMPARE(judge(exchange(port, offsets, 2000), 0, rx), RxOutcome::BadLrc);
    QCOMPARE(judge(exchange(port, offsets, 2000), 0, rx), RxOutcome::Good);
    sim.command("drop-reply 85");
    idleFor(100);
    QVERIFY(exchange(port, offsets, 400).isEmpty());
    QCOMPARE(judge(exchange(port, offsets, 2000), 0, rx), RxOutcome::Good);

    // A count that is not a number ends the program with exit code 2. The exit code means
    // something only once the process has finished, hence the wait before it.
    SimProgram refused({QStringLiteral("--spoil-reply"), QStringLiteral("85:many")});
    QTRY_COMPARE_WITH_TIMEOUT(refused.process().state(), QProcess::NotRunning, 3000);
    QCOMPARE(refused.process().exitCode(), 2);
  }

  void idlesWithoutSpinning() {
    SimProgram sim;
    {
      // Opening and closing the port once matters: a pseudo-terminal whose other end has closed
      // can report hang-up without pause, and a loop that just polls again would use a whole
      // processor.
      QSerialPort port;
      QVERIFY(openPort(port, sim.device()));
      port.close();  // the station lets go of the port: no hang-up for the program
    }
    sim.process().closeWriteChannel();  // end of input: the program keeps running
    // Measured after start-up, so only idling counts. The limit of 0.1 s in a wait of 1 s is a
    // tenth of one processor.
    const double before = sim.cpuSeconds();
    idleFor(1000);
    QVERIFY(sim.process().state() == QProcess::Running);
    QVERIFY2(sim.cpuSeconds() - before < 0.1, "vantelor-sim spins while idle");

    QSerialPort port;
    QVERIFY(openPort(port, sim.device()));  // and it still answers
    RxBuffer rx{};
    QCOMPARE(judge(exchange(port, hex("02 00 9A 9A 03"), 2000), 0, rx), RxOutcome::Good);
  }

  void hangupRemovesTheDeviceAndStaysQuiet() {
    SimProgram sim;
    QVERIFY(QFileInfo::exists(sim.device()));
    sim.command("hangup");
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(sim.device()), 10000);  // a loaded machine may take its time
    const double before = sim.cpuSeconds();
    idleFor(1000);
    QVERIFY2(sim.cpuSeconds() - before < 0.1, "vantelor-sim spins after hangup");
    // The console must still work once the device is gone, and the program must end normally with
    // code 0.
    sim.command("quit");
    QVERIFY(sim.process().waitForFinished(3000));
    QCOMPARE(sim.process().exitCode(), 0);
  }

  void keepsWhatItStoresInAStateFileAcrossRuns() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.json"));
    const QStringList args{QStringLiteral("--state"), path};
    RxBuffer rx{};
    // Sends a payload to address 0 and leaves the reply in the shared rx, so the comparison after
    // a call has to come before the next call overwrites it.
    const auto ask = [&](QSerialPort& port, std::vector<std::uint8_t> payload) {
      return judge(exchange(port, vt::test::commandFrame(0, std::move(payload)), 2000), 0, rx);
    };
    {
      SimProgram sim(args);
      QSerialPort port;
      QVERIFY(openPort(port, sim.device()));
      // Angles are signed tenths of a degree, low byte first: 85 FF is -123 and 20 00 is 32.
      QCOMPARE(ask(port, hex("41 05 85 FF 20 00")), RxOutcome::Good);  // preset 5 at -12.3 / 3.2
      QCOMPARE(ask(port, hex("80 64 00 00 00")), RxOutcome::Good);     // pan offset 10.0
      QCOMPARE(ask(port, hex("96 07")), RxOutcome::Good);              // comm timeout 7 s
      QCOMPARE(ask(port, hex("52 01 05 0A")), RxOutcome::Good);        // tour 2: preset 5 for 10 s
      // 4C is 0C with the 40 flag, which stores the state for power-up. The 0D that follows has no
      // such flag and changes only the present state, so the next run must report 0C.
      QCOMPARE(ask(port, hex("63 4C")), RxOutcome::Good);              // power-up: camera 2 powered only
      QCOMPARE(ask(port, hex("63 0D")), RxOutcome::Good);
      sim.command("quit");
      // The first program has to be gone before the second starts on the same file.
      QVERIFY(sim.process().waitForFinished(3000));
    }
    {
      SimProgram sim(args);
      QSerialPort port;
      QVERIFY(openPort(port, sim.device()));
      // The angle expected back is -123 + 100 = -23 tenths, which is E9 FF low byte first.
      QCOMPARE(ask(port, hex("40 05")), RxOutcome::Good);
      // Stored at -12.3 in the mechanical frame, reported through the kept offset of 10.0.
      QCOMPARE(hexText(std::span(rx).first(10)), QStringLiteral("40 05 E9 FF 20 00 00 00 00 00"));
      QCOMPARE(ask(port, hex("85")), RxOutcome::Good);
      QCOMPARE(hexText(std::span(rx).first(5)), QStringLiteral("85 64 00 00 00"));
      // The 80 flag asks for the value without setting it, here and in the 63 command below.
      QCOMPARE(ask(port, hex("96 80")), RxOutcome::Good);
      QCOMPARE(hexText(std::span(rx).first(2)), QStringLiteral("96 07"));
      QCOMPARE(ask(port, hex("51 01 00")), RxOutcome::Good);
      QCOMPARE(hexText(std::span(rx).first(5)), QStringLiteral("51 01 00 05 0A"));
      QCOMPARE(ask(port, hex("63 80")), RxOutcome::Good);  // powered up in the stored state
      QCOMPARE(hexText(std::span(rx).first(2)), QStringLiteral("63 0C"));
      // The reply to the ID change is still judged at address 0. The new address is tried only by
      // the runs that follow.
      QCOMPARE(ask(port, hex("9F 05")), RxOutcome::Good);  // a new ID, kept too
    }
    // The kept ID answers, unless --address names another.
    const auto answersAt = [&](const QStringList& more, std::uint8_t address) {
      // The program lives only for this call, so two runs never share the state file. The frame is
      // sent only if the port opened.
      SimProgram sim(args + more);
      QSerialPort port;
      return openPort(port, sim.device()) &&
             judge(exchange(port, vt::test::commandFrame(address, {0x9A}), 2000), address, rx) == RxOutcome::Good;
    };
    QVERIFY(answersAt({}, 5));
    QVERIFY(answersAt({QStringLiteral("--address"), QStringLiteral("6")}, 6));
    // A file it cannot read is refused, not overwritten.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a state file");
    // QFile buffers what is written, so the file must be closed before the program is started to
    // read it.
    f.close();
    SimProgram refused(args);
    QTRY_COMPARE_WITH_TIMEOUT(refused.process().state(), QProcess::NotRunning, 3000);
    // No device name means the program gave up before offering a port.
    QVERIFY(refused.device().isEmpty());
    QCOMPARE(refused.process().exitCode(), 2);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("not a state file"));
  }
};

QTEST_GUILESS_MAIN(SimPtyTest)
#include "tst_sim_pty.moc"
