// Camera control lists: the parser on a table of small files, and the lists
// of the two cameras over real folders: listing, loading, the failures that
// are shown, and putting a command into the transmit box.

#include "CameraLists.h"
#include "CameraRig.h"
#include "CameraTransmit.h"
#include "CclParser.h"
#include "SimCamera.h"
#include "TestSupport.h"
#include "TxString.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vt;
using vt::test::CameraRig;

namespace {

// "title | name,format,text | ..." with the flags that matter.
QString summary(const CclList& l) {
  // The empty flag is tested first, so a file with no title does not look like one with a blank
  // title.
  if (l.empty) return QStringLiteral("(empty)");
  QStringList parts{l.title};
  for (const CclCommand& c : l.commands)
    parts << QStringList{c.name, c.format, c.text}.join(QLatin1Char(',')) +
                 (c.incomplete ? QStringLiteral(" [incomplete]") : QString());
  QString s = parts.join(QStringLiteral(" | "));
  if (l.incomplete) s += QStringLiteral(" (incomplete)");
  return s;
}

// Names count from C0, so the 101st record is C100.
QByteArray records(int n) {
  QByteArray text = "Many\n";
  for (int k = 0; k < n; ++k) text += "C" + QByteArray::number(k) + ",H,00\n";
  return text;
}

// A failed QVERIFY returns from this helper only; the calling test is marked as failed but runs
// on. The file is closed, and so flushed, when f goes out of scope, before the caller lists the
// folder.
void writeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
  QFile f(QDir(folder).filePath(name));
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

}  // namespace

class CameraListsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void parser_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("parsed");
    QTest::newRow("title only") << QByteArray("Block camera\n") << "Block camera";
    QTest::newRow("title without line end") << QByteArray("Block camera") << "Block camera";
    QTest::newRow("one record a line") << QByteArray("T\nZoom Tele,H,81 01 04 07 02 FF\nHello,A,hi\n")
                                       << "T | Zoom Tele,H,81 01 04 07 02 FF | Hello,A,hi";
    QTest::newRow("CRLF") << QByteArray("T\r\nA,H,00\r\nB,A,x\r\n") << "T | A,H,00 | B,A,x";
    QTest::newRow("CR") << QByteArray("T\rA,H,00\rB,A,x\r") << "T | A,H,00 | B,A,x";
    // CR LF counts as one line end. The lone CR after it makes a blank line, which is skipped.
    QTest::newRow("CR, LF and CRLF mixed")
        << QByteArray("T\rA,H,00\r\n\rB,A,x\nC,H,01") << "T | A,H,00 | B,A,x | C,H,01";
    // Line ends separate fields just as commas do, and records are made by counting: after the
    // title, three fields in a row are name, format and text. One missing or extra field would
    // therefore shift what follows.
    QTest::newRow("records across lines") << QByteArray("T,A,H\n00,B\nA,x") << "T | A,H,00 | B,A,x";
    QTest::newRow("quoted commas") << QByteArray("\"Title, long\"\n\"Say, hi\",A,\"a,b,c\"\n")
                                   << "Title, long | Say, hi,A,a,b,c";
    QTest::newRow("doubled quote inside quotes") << QByteArray("T\nQ,A,\"say \"\"hi\"\"\"\n") << "T | Q,A,say \"hi\"";
    QTest::newRow("blanks around unquoted fields") << QByteArray("  T  \n  Zoom ,  H , 81 01 \n") << "T | Zoom,H,81 01";
    QTest::newRow("blanks inside quotes kept") << QByteArray("T\n\" Z \",H,\" 81 \"\n") << "T |  Z ,H, 81 ";
    QTest::newRow("format compared exactly") << QByteArray("T\nA,h,00\n") << "T | A,h,00";
    // Empty fields still count. The line ",," is a whole record of three empty fields, whereas a
    // blank line adds no field.
    QTest::newRow("empty fields") << QByteArray("T\n,,\nB,H,\n") << "T | ,, | B,H,";
    QTest::newRow("blank lines skipped") << QByteArray("T\n\n  \nA,H,00\n\n") << "T | A,H,00";
    QTest::newRow("unclosed quote ends with its line")
        << QByteArray("T\nA,H,\"00\nB,A,x\n") << "T | A,H,00 [incomplete] | B,A,x";
    // The command keeps what stood before the line end. The rest, up to the closing quote, is
    // dropped; taken as a field it would push B out of place.
    QTest::newRow("quoted text across a line end")
        << QByteArray("T\nA,H,\"81 01\n04 FF\"\nB,A,x\n") << "T | A,H,81 01 [incomplete] | B,A,x";
    // Here the cut falls in the name. The rest of the name is dropped, but H and 00 after the
    // closing quote still fill the record.
    QTest::newRow("quoted name across a line end")
        << QByteArray("T\n\"Zoom\nIn\" , H,00\nB,A,x\n") << "T | Zoom,H,00 [incomplete] | B,A,x";
    QTest::newRow("quoted text across a lone CR")
        << QByteArray("T\rA,H,\"81\r01\"\rB,A,x") << "T | A,H,81 [incomplete] | B,A,x";
    // The second line starts with a quote, so that quote opens a new field and is not read as the
    // end of the one left open above.
    QTest::newRow("a quote opening the next line is no continuation")
        << QByteArray("T\nA,H,\"00\n\"B\",A,x\n") << "T | A,H,00 [incomplete] | B,A,x";
    // B has two of its three fields when the file ends, so the record is left out and the list,
    // not a command, is marked.
    QTest::newRow("truncated record") << QByteArray("T\nA,H,00\nB,H\n") << "T | A,H,00 (incomplete)";
    QTest::newRow("empty") << QByteArray() << "(empty)";
    QTest::newRow("blank lines only") << QByteArray("\r\n \n") << "(empty)";
    QTest::newRow("Latin-1 file") << QByteArray("Cam\xe9ra\n") << QStringLiteral("Cam\u00e9ra");
    // The BOM makes the parser read C3 A9 as one character; without a BOM, the row above reads E9
    // as Latin-1. The literal is split because a hex escape takes in every hex digit after it, and
    // the C and a of "Cam" are such digits.
    QTest::newRow("UTF-8 file with BOM") << QByteArray(
                                                "\xef\xbb\xbf"
                                                "Cam\xc3\xa9ra\n")
                                         << QStringLiteral("Cam\u00e9ra");
  }
  void parser() {
    QFETCH(QByteArray, file);
    QFETCH(QString, parsed);
    QCOMPARE(summary(parseCcl(file)), parsed);
  }

  void moreThan101RecordsKeepTheFirst101() {
    const CclList l = parseCcl(records(150));
    QCOMPARE(l.commands.size(), std::size_t(101));
    QCOMPARE(l.commands.back().name, QStringLiteral("C100"));
    QCOMPARE(cclLoadedLabel(l), QStringLiteral("Many (First 101 Of 150 Commands)"));
    // Exactly 101 records fit, so the label is the plain title; the count is added when some were
    // left out.
    QCOMPARE(cclLoadedLabel(parseCcl(records(101))), QStringLiteral("Many"));
  }

  // Every shipped list loads whole, and each hex command is one the transmit box accepts.
  void shippedListsAreWhole() {
    CameraRig r({QStringLiteral(VANTELOR_CCL_DIR)});
    CameraLists& lists = r.station->cameraLists();
    lists.listFiles(0);
    QCOMPARE(lists.items(0), (QStringList{"AsciiExample.CCL", "BlockCamera.CCL"}));
    for (int file = 0; file < 2; ++file) {
      // The same combo box holds file names first and commands after a load. The files have to be
      // listed again, or choose would pick a command from the list just loaded.
      lists.listFiles(0);
      lists.choose(0, file);
      QVERIFY(!lists.listingFiles(0));
      // The label of a shortened list has its counts in parentheses, so a parenthesis here would
      // mean that not every command was loaded.
      QVERIFY(!lists.label(0).contains(QLatin1Char('(')));
      QVERIFY(lists.commands(0).size() >= 8);
      for (const CclCommand& c : lists.commands(0)) {
        const TxString t = parseTxString(c.text, c.hex(), !c.hex());
        QVERIFY2(t.ok, qPrintable(c.name));
      }
    }
  }

  // The simulated camera knows every command of the shipped hex list: none is answered with a
  // syntax or length error (a cancel with nothing to cancel says so, as it should).
  void theSimulatedCameraKnowsTheShippedHexList() {
    CameraRig r({QStringLiteral(VANTELOR_CCL_DIR)});
    CameraLists& lists = r.station->cameraLists();
    lists.listFiles(0);
    // Index 1 is BlockCamera.CCL, by the order of the listing checked in the test above.
    lists.choose(0, 1);
    sim::SimCamera camera;
    qint64 t = 0;
    for (const CclCommand& c : lists.commands(0)) {
      QVERIFY(c.hex());
      std::vector<std::uint8_t> answer;
      // Time is in microseconds and carries on across commands, since one camera object hears them
      // all.
      t += 10'000'000;  // ten seconds apart: every move has ended
      for (const auto& said : camera.advance(t)) answer.insert(answer.end(), said.bytes.begin(), said.bytes.end());
      // What the camera said while time passed belongs to the command before. It is thrown away so
      // that it cannot pass for an answer to this one.
      answer.clear();
      for (std::uint8_t b : parseTxString(c.text, true, false).bytes)
        for (const auto& said : camera.hear(b, t)) answer.insert(answer.end(), said.bytes.begin(), said.bytes.end());
      QVERIFY2(!answer.empty(), qPrintable(c.name));
      // The length is tested first so that the indexing stays in range. An answer with 60 as its
      // second byte is an error, and 01 or 02 after it means a length or syntax error; other codes
      // are let through.
      const bool unknown = answer.size() >= 3 && answer[1] == 0x60 && (answer[2] == 0x01 || answer[2] == 0x02);
      QVERIFY2(!unknown, qPrintable(c.name + QStringLiteral(": ") + vt::test::hexText(answer)));
    }
  }

  void listingShowsTheProgramsFolderFirst() {
    QTemporaryDir program, user;
    writeFile(program.path(), QStringLiteral("b.CCL"), "B");
    writeFile(program.path(), QStringLiteral("a.ccl"), "A");
    writeFile(program.path(), QStringLiteral("notes.txt"), "N");
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("folder.CCL")));
    writeFile(user.path(), QStringLiteral("a.ccl"), "mine");
    writeFile(user.path(), QStringLiteral("0.CCL"), "0");
    CameraRig r({program.path(), user.path()});
    CameraLists& lists = r.station->cameraLists();
    lists.listFiles(0);
    // Names are sorted within a folder, not across the two: 0.CCL comes after b.CCL because its
    // folder is second. The directory and the text file are left out, and the second a.ccl is
    // marked so that the two can be told apart.
    QCOMPARE(lists.items(0), (QStringList{"a.ccl", "b.CCL", "0.CCL", "a.ccl (user)"}));
    QCOMPARE(lists.label(0), QStringLiteral("Select CCL File"));
    QVERIFY(lists.comboEnabled(0));
    QVERIFY(!lists.comboEnabled(1));  // the other camera's list is untouched
    // The title proves that the marked entry opens the user's file and not the program's file of
    // the same name.
    lists.choose(0, 3);
    QCOMPARE(lists.label(0), QStringLiteral("mine"));
  }

  void noFilesFound() {
    QTemporaryDir empty;
    CameraRig r({empty.path(), QString()});
    r.station->cameraLists().listFiles(1);
    QCOMPARE(r.station->cameraLists().label(1), QStringLiteral("No CCL Files Found"));
    QVERIFY(!r.station->cameraLists().comboEnabled(1));
  }

  void loadingAndChoosingCommands() {
    CameraRig r;
    writeFile(r.dir.path(), QStringLiteral("cam.ccl"), "Block\r\nZoom Tele,H,81 01 04 07 02 FF\r\nHi,A,hello\r\n");
    writeFile(r.dir.path(), QStringLiteral("other.ccl"), "Other\nX,H,00\n");
    CameraLists& lists = r.station->cameraLists();
    CameraTransmit& tx = r.station->cameraTransmit();
    lists.listFiles(0);
    // This first choice loads cam.ccl, which sorts before other.ccl. From then on, choosing an
    // index for camera 1 puts a command into its transmit box.
    lists.choose(0, 0);
    QCOMPARE(lists.label(0), QStringLiteral("Block"));
    QCOMPARE(lists.items(0), (QStringList{"Zoom Tele", "Hi"}));
    QVERIFY(!lists.listingFiles(0));
    // An ASCII command leaves the CR option as it was; a hex command clears it.
    tx.setHex(0, false);
    // CR is switched on beforehand so that both outcomes can be seen: it must survive the ASCII
    // command and be cleared by the hex one.
    tx.setCr(0, true);
    lists.choose(0, 1);
    QCOMPARE(tx.txText(0), QStringLiteral("hello"));
    QVERIFY(!tx.hex(0));
    QVERIFY(tx.cr(0));
    lists.choose(0, 0);
    QCOMPARE(tx.txText(0), QStringLiteral("81 01 04 07 02 FF"));
    QVERIFY(tx.hex(0));
    QVERIFY(!tx.cr(0));
    QCOMPARE(lists.currentItem(0), 0);
    // Camera 2 loads another list; camera 1's list and box stay.
    lists.listFiles(1);
    lists.choose(1, 1);
    QCOMPARE(lists.label(1), QStringLiteral("Other"));
    QCOMPARE(lists.items(0), (QStringList{"Zoom Tele", "Hi"}));
    QCOMPARE(lists.label(0), QStringLiteral("Block"));
    QCOMPARE(tx.txText(0), QStringLiteral("81 01 04 07 02 FF"));
    // Choosing an index that is not shown does nothing.
    lists.choose(1, 5);
    lists.choose(1, -1);
    // Camera 2's list has one command, so 5 and -1 are both out of range and the box still holds
    // its initial text.
    QCOMPARE(tx.txText(1), QStringLiteral("Outgoing"));
  }

  void aCommandCutOffAtItsLineEndIsOfferedMarked() {
    CameraRig r;
    writeFile(r.dir.path(), QStringLiteral("cut.ccl"), "Cut\rZoom,H,\"81 01\r04 FF\"\rStop,H,00\r");
    CameraLists& lists = r.station->cameraLists();
    lists.listFiles(0);
    lists.choose(0, 0);
    QCOMPARE(lists.items(0), (QStringList{"Zoom (Incomplete)", "Stop"}));
    // The first choose loaded the file; this one picks the cut command. It can still be used, but
    // the box gets just the part before the line end, and the mark stays in the item's name.
    lists.choose(0, 0);
    QCOMPARE(r.station->cameraTransmit().txText(0), QStringLiteral("81 01"));
  }

  void aFileThatCannotBeUsedIsShownAndTheFileNamesStay_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("removeBeforeChoosing");
    QTest::addColumn<QString>("label");
    QTest::newRow("empty") << QByteArray() << false << "bad.ccl Is Empty";
    QTest::newRow("gone since the listing") << QByteArray("T\n") << true << "bad.ccl Could Not Be Read";
    // One byte over the limit is enough to refuse the file, and the user sees the same message as
    // for an unreadable one.
    QTest::newRow("larger than a list can be")
        << QByteArray(kMaxCclFileBytes + 1, 'x') << false << "bad.ccl Could Not Be Read";
  }
  void aFileThatCannotBeUsedIsShownAndTheFileNamesStay() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, removeBeforeChoosing);
    QFETCH(QString, label);
    CameraRig r;
    writeFile(r.dir.path(), QStringLiteral("bad.ccl"), contents);
    writeFile(r.dir.path(), QStringLiteral("good.ccl"), "Good\nA,H,00\n");
    CameraLists& lists = r.station->cameraLists();
    lists.listFiles(1);
    // Camera 2 loads a good list first, so that the checks after camera 1's failure have something
    // that could be disturbed.
    lists.choose(1, 1);
    QCOMPARE(lists.label(1), QStringLiteral("Good"));
    lists.listFiles(0);
    // The file goes after the listing and before the choice, so the name is still offered but
    // opening it fails.
    if (removeBeforeChoosing) QVERIFY(QFile::remove(QDir(r.dir.path()).filePath(QStringLiteral("bad.ccl"))));
    lists.choose(0, 0);
    QCOMPARE(lists.label(0), label);
    // Staying in the listing state is what lets the last choose take index 1 as a file; otherwise
    // the user would have to list the files again.
    QVERIFY(lists.listingFiles(0));
    QCOMPARE(lists.items(0), (QStringList{"bad.ccl", "good.ccl"}));
    QCOMPARE(lists.label(1), QStringLiteral("Good"));  // the other camera is untouched
    QCOMPARE(lists.items(1), QStringList{"A"});
    lists.choose(0, 1);  // another file can be chosen at once
    QCOMPARE(lists.label(0), QStringLiteral("Good"));
  }
};

QTEST_GUILESS_MAIN(CameraListsTest)
#include "tst_camera_lists.moc"
