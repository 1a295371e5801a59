// The factory password: kept as a salted key in VANTELOR.INI, compared
// without regard to letter case, changed once unlocked, and a missing or
// damaged entry falling back to the default without a write to the file:
// silently when there is none, with one notice when it is damaged.

#include "FactoryPassword.h"
#include "StationConfig.h"
#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vt;

namespace {

// The password as shipped, which the operator's documentation gives.
const QString kShipped = QStringLiteral("7142");

struct Rig {
  QTemporaryDir dir;
  std::unique_ptr<StationConfig> config;
  std::unique_ptr<FactoryPassword> password;

  // A fresh station on the same folder, as after a restart.
  std::optional<QString> restart() {
    password.reset();
    config = std::make_unique<StationConfig>(dir.path());
    config->load();
    password = std::make_unique<FactoryPassword>(*config);
    return password->load();
  }

  void writeIni(const QByteArray& text) {
    QFile f(dir.filePath(QStringLiteral("VANTELOR.INI")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
  }

  QByteArray ini() const {
    QFile f(dir.filePath(QStringLiteral("VANTELOR.INI")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

}  // namespace

class FactoryPasswordTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void typedTextAgainstTheShippedPassword_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("as shipped") << kShipped << true;
    QTest::newRow("leading blank") << QStringLiteral(" ") + kShipped << false;
    QTest::newRow("trailing blank") << kShipped + QStringLiteral(" ") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one digit off") << QStringLiteral("7143") << false;
  }
  void typedTextAgainstTheShippedPassword() {
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    Rig r;
    QVERIFY(!r.restart());            // a fresh settings file takes the default without a word
    QCOMPARE(r.ini(), QByteArray());  // and is not written for it
    QSignalSpy unlocked(r.password.get(), &FactoryPassword::unlockedChanged);
    QCOMPARE(r.password->unlock(typed), opens);
    QCOMPARE(r.password->unlocked(), opens);
    QCOMPARE(unlocked.count(), opens ? 1 : 0);
  }

  void changedPasswordSurvivesARestartAndIgnoresLetterCase() {
    Rig r;
    r.restart();
    QVERIFY(!r.password->change(QStringLiteral("Wärme"), QStringLiteral("Wärme")));  // locked: refused
    QVERIFY(r.password->unlock(kShipped));
    QSignalSpy messages(r.password.get(), &FactoryPassword::message);
    QVERIFY(!r.password->change(QStringLiteral("Wärme"), QStringLiteral("Warme")));
    QVERIFY(!r.password->change(QString(), QString()));
    QVERIFY(r.password->change(QStringLiteral("Wärme"), QStringLiteral("Wärme")));
    QCOMPARE(messages.count(), 3);  // two refusals and the confirmation

    QVERIFY(!r.restart());
    QVERIFY(!r.password->unlocked());  // a restart locks the tab again
    QVERIFY(!r.password->unlock(kShipped));
    QVERIFY(r.password->unlock(QStringLiteral("WÄRME")));
    // The clear text, in any letter case, is nowhere in the file. (A part of
    // it without the umlaut could stand in the salt or key by chance.)
    QVERIFY(!QString::fromUtf8(r.ini()).toLower().contains(QStringLiteral("wärme")));
  }

  void entryIsSaltedAndNeverTheClearText() {
    Rig r;
    r.restart();
    const QString a = FactoryPassword::makeEntry(QStringLiteral("Secret"));
    const QString b = FactoryPassword::makeEntry(QStringLiteral("Secret"));
    QVERIFY(a != b);  // a fresh salt each time
    QVERIFY(FactoryPassword::wellFormed(a));
    QVERIFY(!a.contains(QStringLiteral("Secret"), Qt::CaseInsensitive));
    QVERIFY(FactoryPassword::matches(a, QStringLiteral("sECRET")));
    QVERIFY(FactoryPassword::matches(b, QStringLiteral("secret")));
    QVERIFY(!FactoryPassword::matches(a, QStringLiteral("Secret ")));
    QVERIFY(!r.ini().contains(kShipped.toLatin1()));
  }

  // An entry of the right shape that asks for this many iterations.
  static QByteArray entryWithIterations(int iterations) {
    return "pbkdf2-sha256$" + QByteArray::number(iterations) + "$AAAAAAAAAAAAAAAAAAAAAA==$" +
           QByteArray(32, 'A').toBase64();
  }

  void missingOrDamagedEntryFallsBackToTheDefault_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("damaged");
    const QByteArray ports = "[Ports]\nCOM1=/dev/ttyS0\n";
    QTest::newRow("missing, beside other settings") << ports << false;
    QTest::newRow("empty") << ports + "[Factory]\nPassword=\n" << false;
    QTest::newRow("in the clear") << ports + "[Factory]\nPassword=letmein\n" << true;
    QTest::newRow("cut short") << ports + "[Factory]\nPassword=pbkdf2-sha256$10000$HITu9w8ju5xT5n3V3DQgyQ==\n" << true;
    QTest::newRow("bad base64") << ports + "[Factory]\nPassword=pbkdf2-sha256$10000$****$****\n" << true;
    QTest::newRow("key too short") << ports + "[Factory]\nPassword=pbkdf2-sha256$10000$AAAA$AAAA\n" << true;
    QTest::newRow("no iterations") << ports + "[Factory]\nPassword=" + entryWithIterations(0) + "\n" << true;
    QTest::newRow("ten million iterations") << ports + "[Factory]\nPassword=" + entryWithIterations(10'000'000) + "\n"
                                            << true;
    QTest::newRow("just above the station's counts")
        << ports + "[Factory]\nPassword=" + entryWithIterations(FactoryPassword::kMaxIterations + 1) + "\n"
        << true;
    QTest::newRow("just below the station's counts")
        << ports + "[Factory]\nPassword=" + entryWithIterations(FactoryPassword::kMinIterations - 1) + "\n"
        << true;
  }
  void missingOrDamagedEntryFallsBackToTheDefault() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, damaged);
    Rig r;
    r.writeIni(ini);
    const auto first = r.restart();
    QCOMPARE(bool(first), damaged);
    QCOMPARE(r.password->notice(), first.value_or(QString()));
    if (damaged) QVERIFY2(first->contains(QStringLiteral("damaged")), qPrintable(*first));
    QVERIFY(r.password->unlock(kShipped));
    QCOMPARE(r.ini(), ini);  // the default stands in memory; the file stays as the operator left it
    // Once the operator sets a password, the file holds it and a start is silent.
    QVERIFY(r.password->change(QStringLiteral("Neu"), QStringLiteral("Neu")));
    QCOMPARE(r.password->notice(), QString());
    QVERIFY(r.ini().startsWith(ini.left(ini.indexOf("[Factory]"))));
    QVERIFY(!r.restart());
    QVERIFY(!r.password->unlock(kShipped));
    QVERIFY(r.password->unlock(QStringLiteral("neu")));
  }

  // Entries the station wrote with any count it accepts open with their password.
  void entriesWithinTheStationsCountsAreKept_data() {
    QTest::addColumn<int>("iterations");
    QTest::newRow("fewest") << FactoryPassword::kMinIterations;
    QTest::newRow("as written") << FactoryPassword::kIterations;
    QTest::newRow("most") << FactoryPassword::kMaxIterations;
  }
  void entriesWithinTheStationsCountsAreKept() {
    QFETCH(int, iterations);
    Rig r;
    r.writeIni("[Factory]\nPassword=" + FactoryPassword::makeEntry(QStringLiteral("Mine"), iterations).toLatin1() +
               "\n");
    QVERIFY(!r.restart());
    QVERIFY(!r.password->unlock(kShipped));
    QVERIFY(r.password->unlock(QStringLiteral("mine")));
  }
};

QTEST_GUILESS_MAIN(FactoryPasswordTest)
#include "tst_setup_password.moc"
