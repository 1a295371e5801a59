// Where the program's own files are found: beside the program first, then in
// ../share/vantelor/ relative to it, each file in the first folder that holds it.

#include "ProgramFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vt;

namespace {

void writeFile(const QString& path) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("x");
}

}  // namespace

class ProgramFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { test::failOnAnyWarning(); }

  // A prefix with bin/ and, unless told otherwise, share/vantelor/; the file
  // "Tour Help.RTF" lies in the folders the row names ("bin", "share"; "bin/"
  // for a folder of that name).
  void lookup_data() {
    QTest::addColumn<bool>("withShare");
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<QString>("found");  // relative to the prefix
    QTest::newRow("beside the program") << true << QStringList{"bin"} << "bin";
    QTest::newRow("beside the program wins") << true << QStringList{"bin", "share"} << "bin";
    QTest::newRow("installed layout") << true << QStringList{"share"} << "share/vantelor";
    QTest::newRow("a folder of that name is no file") << true << QStringList{"bin/", "share"} << "share/vantelor";
    QTest::newRow("nowhere: named beside the program") << true << QStringList{} << "bin";
    QTest::newRow("no share folder") << false << QStringList{} << "bin";
  }
  void lookup() {
    QFETCH(bool, withShare);
    QFETCH(QStringList, holders);
    QFETCH(QString, found);
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    QVERIFY(root.mkdir(QStringLiteral("bin")));
    if (withShare) QVERIFY(root.mkpath(QStringLiteral("share/vantelor")));
    const QString name = QStringLiteral("Tour Help.RTF");
    for (const QString& holder : holders) {
      const QString folder = holder.startsWith(QLatin1String("share")) ? QStringLiteral("share/vantelor") : "bin";
      if (holder.endsWith(QLatin1Char('/')))
        QVERIFY(root.mkpath(folder + QLatin1Char('/') + name));
      else
        writeFile(root.filePath(folder + QLatin1Char('/') + name));
    }

    // The share folder is found from the program's folder alone.
    const QStringList folders = programFolders(root.filePath(QStringLiteral("bin")));
    QStringList expected{root.filePath(QStringLiteral("bin"))};
    if (withShare) expected << root.filePath(QStringLiteral("share/vantelor"));
    QCOMPARE(folders, expected);
    QCOMPARE(findProgramFile(folders, name), root.filePath(found + QLatin1Char('/') + name));
  }

  void noFolders() {
    QCOMPARE(programFolders(QString()), QStringList());
    QCOMPARE(findProgramFile({}, QStringLiteral("Tour Help.RTF")), QString());
  }
};

QTEST_GUILESS_MAIN(ProgramFilesTest)
#include "tst_program_files.moc"
