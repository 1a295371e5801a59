// The shipped help texts read completely, and a help file that is missing or
// not RTF gives the operator's message and leaves the shown text alone.

#include "FileKinds.h"
#include "HelpViewer.h"
#include "RtfReader.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vt;

// Tests the RTF reader and HelpViewer on the shipped help files and on files built in temporary
// folders. The whole-text test takes two independent routes from the same bytes, the reader's
// document and a source stripped by regular expressions, and both must end in the same word list.
// The viewer tests call open and judge it by the opened and failed signals, the caption and the
// document. The metatype declaration lets a FileKind travel as a test data column.
Q_DECLARE_METATYPE(vt::test::FileKind)

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so the caller must
// reject empty before comparing words.
QByteArray readShipped(const QString& name) {
  QFile f(QDir(QStringLiteral(VANTELOR_HELP_DIR)).filePath(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Drops every group that begins with the prefix, nested groups and all.
QString withoutGroups(QString s, const QString& prefix) {
  // The search resumes at the same index because the removal pulls the following text back to it.
  for (qsizetype at = s.indexOf(prefix); at >= 0; at = s.indexOf(prefix, at)) {
    int depth = 0;
    qsizetype end = at;
    for (; end < s.size(); ++end) {
      // A backslash takes the next character with it, so an escaped brace does not count. For
      // "{\fonttbl{\f0 A;}}B" the depth runs 1, 2, 1, 0 and only "B" is left.
      if (s[end] == QLatin1Char('\\')) {
        ++end;
      } else if (s[end] == QLatin1Char('{')) {
        ++depth;
      } else if (s[end] == QLatin1Char('}') && --depth == 0) {
        break;
      }
    }
    // For a group that never closes, end runs past the text; remove cuts the length to what is
    // there, so the rest goes and the loop still ends.
    s.remove(at, end - at + 1);
  }
  return s;
}

// The words of the RTF source, found without the reader: tables and list
// numbers dropped, control words and braces taken out.
QStringList sourceWords(const QByteArray& rtf) {
  QString s = QString::fromLatin1(rtf);
  for (const char* group : {"{\\fonttbl", "{\\colortbl", "{\\pntext", "{\\*\\pn"})
    s = withoutGroups(s, QLatin1String(group));
  // Escaped backslashes must go first: in "\\par", which is a backslash followed by the text
  // "par", the next pattern would match from the second backslash and swallow the word.
  s.replace(QLatin1String("\\\\"), QLatin1String(" "));
  // A line end delimits a control word and is otherwise nothing.
  s.replace(QRegularExpression(QStringLiteral("\\\\[a-z]+-?\\d* ?")), QStringLiteral(" "));
  // Only now can line ends go. Removed earlier, "\par", a line end and "next" would fuse into the
  // control word "\parnext" and lose a word. Dropping them without a space also rejoins a word
  // broken across two source lines.
  s.remove(QRegularExpression(QStringLiteral("[\\r\\n]")));
  return s.split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts);
}

// Splits with the same pattern as sourceWords, so punctuation and spacing cannot make the two
// lists differ.
QStringList documentWords(const QTextDocument& doc) {
  return doc.toPlainText().split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts);
}

}  // namespace

class HelpFilesTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before each data row, not just once per test.
  void init() { vt::test::failOnAnyWarning(); }

  void shippedTextsReadWhole_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("camera") << helpFileOf(HelpTopic::Camera).fileName;
    QTest::newRow("tour") << helpFileOf(HelpTopic::Tour).fileName;
  }
  void shippedTextsReadWhole() {
    QFETCH(QString, file);
    const QByteArray rtf = readShipped(file);
    QVERIFY(!rtf.isEmpty());
    const rtf::ReadResult r = rtf::ReadRtf(rtf);
    QVERIFY2(r.document, qPrintable(r.error));
    QCOMPARE(r.skippedDestinations, QStringList());
    const QStringList words = sourceWords(rtf);
    // Guards the comparison below: if the stripping removed too much, two nearly empty lists could
    // agree and prove nothing.
    QVERIFY(words.size() > 500);
    // Compares the lists in order, so a word that is lost, doubled or moved fails as well.
    QCOMPARE(documentWords(*r.document), words);
  }

  void openReadsFileAndCaption_data() {
    QTest::addColumn<HelpTopic>("topic");
    QTest::addColumn<QString>("caption");
    QTest::newRow("camera") << HelpTopic::Camera << "Camera Control And Configuration";
    QTest::newRow("tour") << HelpTopic::Tour << "Tour Setup";
  }
  void openReadsFileAndCaption() {
    QFETCH(HelpTopic, topic);
    QFETCH(QString, caption);
    HelpViewer viewer({QStringLiteral(VANTELOR_HELP_DIR)});
    QSignalSpy opened(&viewer, &HelpViewer::opened);
    viewer.open(topic);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(viewer.caption(), caption);
    QVERIFY(viewer.document()->toPlainText().startsWith(caption));
  }

  // Missing, unreadable or not RTF: the message with the file and the
  // reason, and the text shown before stays.
  void badFileKeepsTheShownText_data() {
    // Null and empty differ here: a null array leaves the file out, the word "folder" makes a
    // directory, and other contents are written as they stand.
    QTest::addColumn<QByteArray>("contents");  // of "Tour Help.RTF"; null: no file
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << QByteArray() << "Tour Help.RTF does not exist.";
    QTest::newRow("not RTF") << QByteArray("Tour help as plain text") << "Tour Help.RTF: The document is not in RTF";
    // The first brace opens one group and kMaxGroupDepth + 1 more follow, none closed, so the
    // nesting passes the limit before the text ends.
    QTest::newRow("nested too deep") << QByteArray("{\\rtf1 ") + QByteArray(rtf::kMaxGroupDepth + 1, '{')
                                     << "nests its groups more than";
    QTest::newRow("a folder by that name") << QByteArray("folder") << "Tour Help.RTF is a folder.";
  }
  void badFileKeepsTheShownText() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QDir(QStringLiteral(VANTELOR_HELP_DIR)).filePath(helpFileOf(HelpTopic::Camera).fileName),
                        dir.filePath(helpFileOf(HelpTopic::Camera).fileName)));
    const QString tour = dir.filePath(helpFileOf(HelpTopic::Tour).fileName);
    if (contents == "folder") {
      QVERIFY(QDir(dir.path()).mkdir(helpFileOf(HelpTopic::Tour).fileName));
    } else if (!contents.isNull()) {
      // The file lives only in this block, so it is flushed and closed before the viewer opens it.
      QFile f(tour);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(contents);
    }
    HelpViewer viewer({dir.path()});
    viewer.open(HelpTopic::Camera);
    QTextDocument* shown = viewer.document();
    // The spies start after the camera text has opened, so their counts cover the failing open
    // alone.
    QSignalSpy failed(&viewer, &HelpViewer::failed);
    QSignalSpy opened(&viewer, &HelpViewer::opened);
    viewer.open(HelpTopic::Tour);
    QCOMPARE(opened.count(), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Could Not Open Help File"));
    const QString text = failed.at(0).at(1).toString();
    QVERIFY2(text.startsWith(QStringLiteral("There was a problem opening the RTF help file. Please be sure it is in "
                                            "the same directory as your application.\n\n")) &&
                 text.contains(why),
             qPrintable(text));
    // The same pointer means the failed open did not even swap in an empty document.
    QCOMPARE(viewer.document(), shown);
    QCOMPARE(viewer.caption(), QStringLiteral("Camera Control And Configuration"));
    // A failure must not leave the viewer stuck: the next good file opens, and this is the first
    // opened signal the spy sees.
    viewer.open(HelpTopic::Camera);
    QCOMPARE(opened.count(), 1);
  }

  // Whatever stands under the help file's name, opening it never waits: what
  // is not a readable regular file within the reader's bound gives the message.
  void fileKinds_data() {
    QTest::addColumn<vt::test::FileKind>("kind");
    QTest::addColumn<QString>("why");
    // An empty reason marks a kind that must open; fileKinds branches on it.
    for (const auto& r : vt::test::fileKindRows()) QTest::newRow(r.name) << r.kind << QString::fromLatin1(r.why);
  }
  void fileKinds() {
    QFETCH(vt::test::FileKind, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(helpFileOf(HelpTopic::Tour).fileName);
    QVERIFY(vt::test::makeFileKind(path, kind, "{\\rtf1 Tours}", rtf::kMaxInputBytes));
    HelpViewer viewer({dir.path()});
    QSignalSpy failed(&viewer, &HelpViewer::failed);
    {
      // Only the open runs during this object's life; the checks and the removal of the temporary
      // folder come after it is gone.
      vt::test::AsOrdinaryUser user(vt::test::needsOrdinaryUser(kind));
      VT_REQUIRE_ORDINARY_USER(user);
      viewer.open(HelpTopic::Tour);
    }
    if (why.isEmpty()) {
      QCOMPARE(failed.count(), 0);
      QCOMPARE(viewer.document()->toPlainText(), QStringLiteral("Tours"));
      return;
    }
    QCOMPARE(failed.count(), 1);
    const QString text = failed.at(0).at(1).toString();
    // The space after the path makes sure the full name is given and the reason follows it.
    QVERIFY2(text.contains(path + QLatin1Char(' ')) && text.contains(why), qPrintable(text));
  }
};

QTEST_GUILESS_MAIN(HelpFilesTest)
#include "tst_help_files.moc"
