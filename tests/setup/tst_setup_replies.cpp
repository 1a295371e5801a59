// What the Setup and Factory tabs show for each reply: the clamping of values
// a scroll bar cannot take, the minimum/maximum rule of the step rates and
// the firmware date.

#include "FirmwareRev.h"
#include "SetupRig.h"
#include "TestSupport.h"

#include <QTest>

using namespace vt;
using vt::test::SetupRig;

namespace {

// Joins the bar positions in the order of the parameter enum, so that one string comparison covers
// the whole profile and a failure prints it complete.
QString bars(const MotionProfile& m) {
  QStringList out;
  for (int p = 0; p < MotionProfile::Count; ++p) out << QString::number(m.param(p).value);
  return out.join(QLatin1Char(' '));
}

// The label texts are compared apart from the positions because the two can differ: a label may
// still show 0 before the first reply.
QString labels(const MotionProfile& m) {
  QStringList out;
  for (int p = 0; p < MotionProfile::Count; ++p) out << m.param(p).label;
  return out.join(QLatin1Char(' '));
}

}  // namespace

// A test that hands over replies builds its own SetupRig for each data row, so nothing shown by
// one row can satisfy the next. The replies go straight into the dispatch table; only the heater
// tests open the port.
class SetupRepliesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // The reply is the opcode and eight bytes, the four pan values (start speed, rate, ramp, stop)
  // before the same four for tilt. The expected text lists them in that order.
  void motionProfileReply_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("as sent") << "92 14 32 0A 0F 12 28 08 0C"
                             << "20 50 10 15 18 40 8 12";
    // The start speed loses its top bit: 0x85 & 0x7F is 5, and 0xFF & 0x7F is 127.
    QTest::newRow("start speed low 7 bits") << "92 85 01 01 01 FF 01 01 01"
                                            << "5 1 1 1 127 1 1 1";
    // A ramp or stop just past its top value falls to 1 and does not stick at the upper end: 0x40
    // is 64 and 0x80 is 128. The next row has the largest values that still pass, 63 and 127.
    QTest::newRow("ramp 64 and stop 128 are 1") << "92 01 01 40 80 01 01 40 80"
                                                << "1 1 1 1 1 1 1 1";
    QTest::newRow("ramp 63 and stop 127 stay") << "92 01 01 3F 7F 01 01 3F 7F"
                                               << "1 1 63 127 1 1 63 127";
    // The rate keeps its eighth bit here, so 0xFF shows 255 and 0x80 shows 128. The two-rate reply
    // 86 below drops that bit.
    QTest::newRow("rate takes the whole byte") << "92 01 FF 01 01 01 80 01 01"
                                               << "1 255 1 1 1 128 1 1";
    QTest::newRow("all zero shows 1") << "92 00 00 00 00 00 00 00 00"
                                      << "1 1 1 1 1 1 1 1";
    // The order matters: the top bit goes first, leaving 0, and only then is the result raised to
    // the minimum of 1. A check for zero before the masking would let a 0 through.
    QTest::newRow("start speed 0x80 is 0, shown as 1") << "92 80 01 01 01 80 01 01 01"
                                                       << "1 1 1 1 1 1 1 1";
  }
  void motionProfileReply() {
    QFETCH(QString, reply);
    QFETCH(QString, shown);
    SetupRig r;
    QCOMPARE(labels(r.profile), QStringLiteral("0 0 0 0 0 0 0 0"));  // until the first value
    r.reply(reply);
    QCOMPARE(bars(r.profile), shown);
    QCOMPARE(labels(r.profile), shown);
    QVERIFY(r.sent.empty());  // a reply never sends
  }

  // Reply 86 carries the pan and tilt rates alone, seven bits each: 0xFF becomes 127, 0x85 becomes
  // 5, and 0 is raised to 1.
  void rampRatesReply_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0 and FF") << "86 00 FF"
                              << "1 127";
    QTest::newRow("high bit dropped") << "86 85 32"
                                      << "5 50";
  }
  void rampRatesReply() {
    QFETCH(QString, reply);
    QFETCH(QString, shown);
    SetupRig r;
    // A full profile comes first, so that the parameters outside reply 86 hold known values that
    // an unwanted overwrite would change.
    r.reply(QStringLiteral("92 14 32 0A 0F 12 28 08 0C"));
    r.reply(reply);
    const QStringList v = shown.split(QLatin1Char(' '));
    QCOMPARE(r.profile.param(MotionProfile::PanRate).label, v[0]);
    QCOMPARE(r.profile.param(MotionProfile::TiltRate).label, v[1]);
    QCOMPARE(r.profile.param(MotionProfile::PanRate).value, v[0].toInt());
    // The other six stay as the profile reply left them.
    QCOMPARE(r.profile.param(MotionProfile::PanStart).value, 20);
    QCOMPARE(r.profile.param(MotionProfile::TiltStop).value, 12);
  }

  // A reply with too few bytes is dropped whole; the part that did arrive is not used either. Had
  // the short 92 been taken, the pan start speed would go from 20 to 5, and the short A1 would
  // label the pan minimum 500.
  void shortReplyIsNotTaken() {
    SetupRig r;
    r.reply(QStringLiteral("92 14 32 0A 0F 12 28 08 0C"));
    r.reply(QStringLiteral("92 05 06"));  // bytes 3-8 would be left over from the reply before
    QCOMPARE(r.profile.param(MotionProfile::PanStart).value, 20);
    r.reply(QStringLiteral("A1 F4 01"));
    QCOMPARE(r.factory.bar(FactorySettings::PanMin).label, QStringLiteral("0"));
  }

  // Zero is a setting of its own and must not be raised to 1 as the motion values are. Values over
  // 120 stop at 120.
  void commTimeoutReply_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("value");
    QTest::newRow("0 disables") << 0 << 0;
    QTest::newRow("120") << 120 << 120;
    QTest::newRow("200 shows 120") << 200 << 120;
  }
  void commTimeoutReply() {
    QFETCH(int, byte);
    QFETCH(int, value);
    SetupRig r;
    // The bar stands at 1 before the first reply, so the row with 0 proves that the reply moved
    // it.
    QCOMPARE(r.housekeeping.commTimeout().value, 1);
    r.reply(QStringLiteral("96 %1").arg(byte, 2, 16, QLatin1Char('0')));
    QCOMPARE(r.housekeeping.commTimeout().value, value);
    // The label gives the limited number without a mark: 200 reads "120", whereas an out-of-range
    // unit ID keeps the received number and gets " !".
    QCOMPARE(r.housekeeping.commTimeout().label, QString::number(value));
  }

  // The byte on the wire and the mode index are not the same number: 01 and 03 map to themselves,
  // but 06 maps to mode 2.
  void heaterReply_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("mode");
    QTest::newRow("share power") << "97 01" << 1;
    QTest::newRow("06 is full power") << "97 06" << 2;
    QTest::newRow("03 is the hidden option") << "97 03" << 3;
  }
  void heaterReply() {
    QFETCH(QString, reply);
    QFETCH(int, mode);
    SetupRig r;
    QVERIFY(r.open());
    r.reply(reply);
    QCOMPARE(r.housekeeping.heaterMode(), mode);
    r.clock.advanceMs(500);
    QVERIFY(r.commandDumps().isEmpty());  // showing it is no click
  }

  // Housekeeping asks the rig's armed flag through a callback, so changing the flag between clicks
  // acts on the same object.
  void heaterClickSendsOnlyWhenArmed() {
    SetupRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    r.armed = false;
    r.housekeeping.chooseHeater(2);
    r.clock.advanceMs(300);
    QVERIFY(r.commandDumps().isEmpty());
    r.armed = true;
    // The click refused while disarmed is dropped, not kept for later: after arming, the single
    // frame written carries mode 1, with no trace of the earlier 2. Its check byte is 0x97 ^ 0x01
    // = 0x96.
    r.housekeeping.chooseHeater(1);
    r.clock.advanceMs(300);
    QCOMPARE(r.commandDumps(), QStringList{QStringLiteral("02 00 97 01 96 03")});
    QCOMPARE(r.housekeeping.heaterMode(), 1);  // and the unit's answer agrees
  }

  // Pan comes first, each value a 16-bit two's complement word with the low byte first: "00 80" is
  // 0x8000, or -32768, and "00 01" is 0x0100, or 256.
  void centreAndIndexReadingsAreSigned_data() {
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("tilt");
    QTest::newRow("-1 and -32768") << "FF FF 00 80" << -1 << -32768;
    QTest::newRow("-32767 and 0") << "01 80 00 00" << -32767 << 0;
    QTest::newRow("32767 and 256") << "FF 7F 00 01" << 32767 << 256;
  }
  void centreAndIndexReadingsAreSigned() {
    QFETCH(QString, bytes);
    QFETCH(int, pan);
    QFETCH(int, tilt);
    for (const char* op : {"90", "91", "9D", "9E"}) {
      // A new rig for each opcode keeps the values left by 90 from making 91 pass, and those of 9D
      // from making 9E pass.
      SetupRig r;
      r.reply(QLatin1String(op) + QLatin1Char(' ') + bytes);
      // The second hex digit picks the model to look at: 90 and 91 have a decimal digit, which
      // sorts before 'A', and fill the centre; 9D and 9E fill the index readings.
      const bool centre = op[1] < 'A';
      QCOMPARE(centre ? r.housekeeping.centre(0) : r.readings.reading(0), pan);
      QCOMPARE(centre ? r.housekeeping.centre(1) : r.readings.reading(1), tilt);
    }
  }

  // The bar ends at 99, but the label keeps the number received, so 255 leaves the bar at 99 and
  // reads "255 !".
  void unitIdReply_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("label");
    QTest::newRow("7") << 7 << 7 << "7";
    QTest::newRow("99") << 99 << 99 << "99";
    QTest::newRow("100 leaves the bar at 99, marked") << 100 << 99 << "100 !";
    QTest::newRow("255") << 255 << 99 << "255 !";
  }
  void unitIdReply() {
    QFETCH(int, byte);
    QFETCH(int, bar);
    QFETCH(QString, label);
    SetupRig r;
    r.reply(QStringLiteral("9F %1").arg(byte, 2, 16, QLatin1Char('0')));
    QCOMPARE(r.identity.newId().value, bar);
    QCOMPARE(r.identity.newId().label, label);
    QCOMPARE(int(r.link.UnitID()), 0);  // the reply never changes whom the station talks to
  }

  // Pan bars by axis 0 (0xA1), tilt by axis 1 (0xA2); min and max as words.
  void stepRatesReply_data() {
    // The minimum bar starts at 115 and the maximum bar at 116; both end at 30000. A label is
    // marked when its value lies outside its bar, and the minimum also when it is not strictly
    // below the maximum. In that second case both bars still stand where the unit put them.
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("minBar");
    QTest::addColumn<QString>("minLabel");
    QTest::addColumn<int>("maxBar");
    QTest::addColumn<QString>("maxLabel");
    QTest::newRow("in order, right after start-up") << 500 << 1000 << 500 << "500" << 1000 << "1000";
    QTest::newRow("min above max, as reported") << 1000 << 500 << 1000 << "1000 !" << 500 << "500";
    QTest::newRow("min equal to max") << 700 << 700 << 700 << "700 !" << 700 << "700";
    QTest::newRow("below the bars") << 50 << 100 << 115 << "50 !" << 116 << "100 !";
    QTest::newRow("above the bars") << 40000 << 40000 << 30000 << "40000 !" << 30000 << "40000 !";
    QTest::newRow("both at the top") << 29999 << 30000 << 29999 << "29999" << 30000 << "30000";
  }
  void stepRatesReply() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, minBar);
    QFETCH(QString, minLabel);
    QFETCH(int, maxBar);
    QFETCH(QString, maxLabel);
    for (int axis = 0; axis < 2; ++axis) {
      SetupRig r;
      // Writes a value as two hex bytes, low byte first: 500 is 0x01F4 and gives "f4 01". For axis
      // 0 the first row therefore sends "A1 f4 01 e8 03".
      const auto word = [](int v) {
        return QStringLiteral("%1 %2").arg(v & 0xFF, 2, 16, QLatin1Char('0')).arg(v >> 8, 2, 16, QLatin1Char('0'));
      };
      r.reply(QStringLiteral("A%1 %2 %3").arg(axis + 1).arg(word(min), word(max)));
      const auto& minB = r.factory.bar(axis == 0 ? FactorySettings::PanMin : FactorySettings::TiltMin);
      const auto& maxB = r.factory.bar(axis == 0 ? FactorySettings::PanMax : FactorySettings::TiltMax);
      QCOMPARE(minB.value, minBar);
      QCOMPARE(minB.label, minLabel);
      QCOMPARE(maxB.value, maxBar);
      QCOMPARE(maxB.label, maxLabel);
      // The other axis is untouched.
      QCOMPARE(r.factory.bar(axis == 0 ? FactorySettings::TiltMax : FactorySettings::PanMax).label,
               QStringLiteral("0"));
    }
  }

  // Both opcodes carry one byte for each axis, pan then tilt, and set the two maximum bars: 0x64
  // is 100 and 0xC8 is 200.
  void maximumRateReplies_data() {
    QTest::addColumn<QString>("reply");
    QTest::newRow("98") << "98 64 C8";
    QTest::newRow("99") << "99 64 C8";
  }
  void maximumRateReplies() {
    QFETCH(QString, reply);
    SetupRig r;
    r.reply(reply);
    // 100 is below the bars' 116: the bar stands at its end, the label tells what came.
    QCOMPARE(r.factory.bar(FactorySettings::PanMax).value, 116);
    QCOMPARE(r.factory.bar(FactorySettings::PanMax).label, QStringLiteral("100 !"));
    QCOMPARE(r.factory.bar(FactorySettings::TiltMax).value, 200);
    QCOMPARE(r.factory.bar(FactorySettings::TiltMax).label, QStringLiteral("200"));
    // The minimum bars take nothing from these replies: pan stands at its low end, 115, and the
    // tilt label still has its initial 0.
    QCOMPARE(r.factory.bar(FactorySettings::PanMin).value, 115);
    QCOMPARE(r.factory.bar(FactorySettings::TiltMin).label, QStringLiteral("0"));
  }

  // After the opcode come a flag byte and five words, low byte first, in the order of the bars
  // column; "10 0E" is 0x0E10, or 3600.
  void encoderSetupReply_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("flags");  // pan encoder, tilt encoder, continuous rotation
    QTest::addColumn<QString>("bars");   // pan UP, pan DOWN, rollover, tilt UP, tilt DOWN
    QTest::addColumn<QString>("labels");
    QTest::newRow("flags 05") << "A3 05 D0 07 D0 07 10 0E DC 05 DC 05"
                              << "101"
                              << "2000 2000 3600 1500 1500"
                              << "2000|2000|3600|1500|1500";
    // Only the low three bits count, and the flags text starts with bit 0: 0xFA ends in binary
    // 010, which sets the tilt encoder alone. The rollover accepts 0 without a mark, unlike the
    // other four bars, which start at 1.
    QTest::newRow("other flag bits ignored") << "A3 FA 01 00 01 00 00 00 01 00 01 00"
                                             << "010"
                                             << "1 1 0 1 1"
                                             << "1|1|0|1|1";
    // These words are read unsigned, so FFFF is 65535 and not -1, and 0x8000 is 32768, one past
    // the end. 0x7FFF is the last value that fits and stays unmarked.
    QTest::newRow("0 and above 32767") << "A3 00 00 00 FF FF FF FF 00 80 FF 7F"
                                       << "000"
                                       << "1 32767 32767 32767 32767"
                                       << "0 !|65535 !|65535 !|32768 !|32767";
  }
  void encoderSetupReply() {
    QFETCH(QString, reply);
    QFETCH(QString, flags);
    QFETCH(QString, bars);
    QFETCH(QString, labels);
    SetupRig r;
    r.reply(reply);
    QString f;
    for (int i = 0; i < FactorySettings::FlagCount; ++i) f += r.factory.flag(i) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(f, flags);
    QStringList b, l;
    // The bars are named one by one to follow the word order of the reply, whatever order the enum
    // has.
    for (auto bar : {FactorySettings::PanUp, FactorySettings::PanDown, FactorySettings::PanRollover,
                     FactorySettings::TiltUp, FactorySettings::TiltDown}) {
      b << QString::number(r.factory.bar(bar).value);
      l << r.factory.bar(bar).label;
    }
    QCOMPARE(b.join(QLatin1Char(' ')), bars);
    // A marked label contains a blank, so the labels need a separator other than the one used for
    // the numbers.
    QCOMPARE(l.join(QLatin1Char('|')), labels);
  }

  // Only the low four bits are kept: 0xF9 & 0x0F is 9.
  void directionBitsReply_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("bits");
    QTest::newRow("F9 gives 9") << 0xF9 << 9;
    QTest::newRow("0F") << 0x0F << 0x0F;
    QTest::newRow("F0 gives 0") << 0xF0 << 0;
  }
  void directionBitsReply() {
    QFETCH(int, byte);
    QFETCH(int, bits);
    SetupRig r;
    r.reply(QStringLiteral("95 %1").arg(byte, 2, 16, QLatin1Char('0')));
    QCOMPARE(int(r.factory.MotorRevCfg()), bits);
  }

  // Out-of-range parts carry over instead of being refused. The month is settled first, then the
  // day is counted from there: month 0 of 2006 is December 2005, and its day 0 is 30 November. In
  // the last row month 255 is 21 years and 3 months, so day 255 is counted from March 2276 and
  // lands on 10 November.
  void firmwareDate_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("date");
    QTest::newRow("in range") << 28 << 2 << 2006 << QDate(2006, 2, 28);
    QTest::newRow("month 13 is January next year") << 5 << 13 << 2006 << QDate(2007, 1, 5);
    QTest::newRow("month 0 is December before") << 5 << 0 << 2006 << QDate(2005, 12, 5);
    QTest::newRow("day 0 is the last of the month before") << 0 << 3 << 2024 << QDate(2024, 2, 29);
    QTest::newRow("day 0 of January") << 0 << 1 << 2006 << QDate(2005, 12, 31);
    QTest::newRow("day after the last") << 29 << 2 << 2023 << QDate(2023, 3, 1);
    QTest::newRow("31 December") << 31 << 12 << 2006 << QDate(2006, 12, 31);
    QTest::newRow("month 13 day 31") << 31 << 13 << 2006 << QDate(2007, 1, 31);
    QTest::newRow("month 0 and day 0") << 0 << 0 << 2006 << QDate(2005, 11, 30);
    QTest::newRow("month 13 and day 0") << 0 << 13 << 2006 << QDate(2006, 12, 31);
    QTest::newRow("month 14") << 1 << 14 << 2006 << QDate(2007, 2, 1);
    QTest::newRow("day 33 of January") << 33 << 1 << 2006 << QDate(2006, 2, 2);
    QTest::newRow("day 31 of February, leap year") << 31 << 2 << 2024 << QDate(2024, 3, 2);
    QTest::newRow("day 31 of February") << 31 << 2 << 2023 << QDate(2023, 3, 3);
    QTest::newRow("day 255 of month 255") << 255 << 255 << 2255 << QDate(2276, 11, 10);
  }
  void firmwareDate() {
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QDate, date);
    // The qualifier is needed: inside the class the plain name finds this test slot, which hides
    // the function under test.
    QCOMPARE(vt::firmwareDate(day, month, year), date);
  }

  // The bytes after the opcode are the two revision numbers, day, month and year, while the text
  // puts the month before the day: "0A 0D 06" is day 10 of month 13, which rolls over to 1/10/07.
  void firmwareText_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("text");
    QTest::newRow("short date") << "9A 02 0F 1C 02 06"
                                << "Rev 2.15  2/28/06";
    QTest::newRow("no leading zeros") << "9A 02 05 01 01 17"
                                      << "Rev 2.5  1/1/23";
    QTest::newRow("month 13") << "9A 01 00 0A 0D 06"
                              << "Rev 1.0  1/10/07";
    QTest::newRow("day and month both out of range") << "9A 03 01 00 00 06"
                                                     << "Rev 3.1  11/30/05";
    QTest::newRow("day 31 of February") << "9A 03 01 1F 02 18"
                                        << "Rev 3.1  3/2/24";
  }
  void firmwareText() {
    QFETCH(QString, reply);
    QFETCH(QString, text);
    // b[0] is the opcode, so the revision fields start at b[1].
    const std::vector<std::uint8_t> b = vt::test::hex(reply);
    // The locale is fixed here because the expected texts are written in the US short date format
    // and must hold whatever the machine's regional settings are.
    QCOMPARE(
        firmwareRevText(FirmwareRev{b[1], b[2], b[3], b[4], b[5]}, QLocale(QLocale::English, QLocale::UnitedStates)),
        text);
    // The reply shows it in the system's own short format.
    SetupRig r;
    r.reply(reply);
    QCOMPARE(r.housekeeping.revText(), firmwareRevText(FirmwareRev{b[1], b[2], b[3], b[4], b[5]}));
  }
};

// Runs the slots on a QCoreApplication, so no display is needed. The class is declared in a source
// file, which is why its moc output has to be included after it.
QTEST_GUILESS_MAIN(SetupRepliesTest)
#include "tst_setup_replies.moc"
