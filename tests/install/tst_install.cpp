// The installed layout: `cmake --install` into a temporary prefix and the
// Debian package (as scripts/package.sh builds it, unpacked) each hold the
// programs, the data files, the desktop entry, the icons, the copyright
// file, the changelog and the manual pages, and nothing else; their programs
// start, and the station finds its data files there.

#include "CclFiles.h"
#include "HelpViewer.h"
#include "ProgramFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace vt;

namespace {

const QStringList kIconSizes{"16", "22", "24", "32", "48", "64", "128", "256"};

// Every file an installation holds, relative to its prefix.
QStringList expectedFiles() {
  QStringList files{"bin/vantelor",
                    "bin/vantelor-sim",
                    "share/applications/vantelor.desktop",
                    "share/doc/vantelor/changelog.gz",
                    "share/doc/vantelor/copyright",
                    "share/icons/hicolor/scalable/apps/vantelor.svg",
                    "share/man/man1/vantelor-sim.1.gz",
                    "share/man/man1/vantelor.1.gz",
                    "share/vantelor/Camera Help.RTF",
                    "share/vantelor/Tour Help.RTF"};
  for (const QString& size : kIconSizes)
    files << QStringLiteral("share/icons/hicolor/%1x%1/apps/vantelor.png").arg(size);
  for (const QString& list : QDir(QStringLiteral(VANTELOR_CCL_DIR)).entryList({QStringLiteral("*.CCL")}, QDir::Files))
    files << QStringLiteral("share/vantelor/") + list;
  for (const QString& page : QDir(QStringLiteral(VANTELOR_WEB_DIR)).entryList(QDir::Files))
    files << QStringLiteral("share/vantelor/web/") + page;
  files.sort();
  return files;
}

// The files (and links) under root, relative to it, sorted.
QStringList filesUnder(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
  files.sort();
  return files;
}

struct Run {
  int exitCode = -1;
  QByteArray out, err;
};

Run run(const QString& program, const QStringList& args, int timeoutMs = 240000) {
  QProcess p;
  p.start(program, args);
  Run r;
  if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit) {
    p.kill();
    p.waitForFinished();
    r.err = "did not finish: " + p.readAllStandardError();
    return r;
  }
  r.exitCode = p.exitCode();
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

}  // namespace

class InstallTest : public QObject {
  Q_OBJECT

  QTemporaryDir work_;
  QString installed_;  // the prefix of `cmake --install`
  QString packaged_;   // the package unpacked, its /usr
  QString deb_;

  void addLayouts() {
    QTest::addColumn<QString>("prefix");
    QTest::newRow("cmake --install") << installed_;
    QTest::newRow("Debian package") << packaged_;
  }

 private slots:
  void initTestCase() {
    QVERIFY(work_.isValid());
    const QDir work(work_.path());
    installed_ = work.filePath(QStringLiteral("prefix"));
    const Run install =
        run(QStringLiteral(VANTELOR_CMAKE), {"--install", QStringLiteral(VANTELOR_BUILD_DIR), "--prefix", installed_});
    QVERIFY2(install.exitCode == 0, install.err.constData());

    const QString packages = work.filePath(QStringLiteral("packages"));
    const Run pack =
        run(QStringLiteral(VANTELOR_CPACK),
            {"-G", "DEB", "--config", QStringLiteral(VANTELOR_BUILD_DIR "/CPackConfig.cmake"), "-B", packages});
    QVERIFY2(pack.exitCode == 0, (pack.out + pack.err).constData());
    const QStringList debs = QDir(packages).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    deb_ = QDir(packages).filePath(debs.front());
    const QString unpacked = work.filePath(QStringLiteral("unpacked"));
    const Run extract = run(QStringLiteral("dpkg-deb"), {"-x", deb_, unpacked});
    QVERIFY2(extract.exitCode == 0, extract.err.constData());
    packaged_ = QDir(unpacked).filePath(QStringLiteral("usr"));
  }

  void init() { test::failOnAnyWarning(); }

  void holdsEveryFile_data() { addLayouts(); }
  void holdsEveryFile() {
    QFETCH(QString, prefix);
    QCOMPARE(filesUnder(prefix), expectedFiles());
  }

  // The station answers --version without a display; the simulated unit lists its switches.
  void programsStart_data() { addLayouts(); }
  void programsStart() {
    QFETCH(QString, prefix);
    const Run version = run(QDir(prefix).filePath(QStringLiteral("bin/vantelor")), {"--version"}, 30000);
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("vantelor 2.40\n"));
    const Run sim = run(QDir(prefix).filePath(QStringLiteral("bin/vantelor-sim")), {"--help"}, 30000);
    QCOMPARE(sim.exitCode, 0);
    QVERIFY2(sim.out.contains("--continuous"), sim.out.constData());
  }

  // Both help texts open and both shipped lists are listed, found through the program's folder.
  void findsItsDataFiles_data() { addLayouts(); }
  void findsItsDataFiles() {
    QFETCH(QString, prefix);
    const QDir root(prefix);
    const QStringList folders = programFolders(root.filePath(QStringLiteral("bin")));
    QCOMPARE(folders,
             (QStringList{root.filePath(QStringLiteral("bin")), root.filePath(QStringLiteral("share/vantelor"))}));

    HelpViewer help(folders);
    QSignalSpy opened(&help, &HelpViewer::opened);
    QSignalSpy failed(&help, &HelpViewer::failed);
    for (HelpTopic topic : {HelpTopic::Camera, HelpTopic::Tour}) {
      help.open(topic);
      QCOMPARE(help.caption(), helpFileOf(topic).caption);
    }
    QCOMPARE(opened.size(), 2);
    QCOMPARE(failed.size(), 0);

    QStringList shown;
    for (const CclFile& file : listCclFiles(folders, {QString(), QStringLiteral("share")})) {
      QVERIFY(readCclFile(file).ok());
      shown << file.shown;
    }
    QCOMPARE(shown, QDir(QStringLiteral(VANTELOR_CCL_DIR))
                        .entryList({QStringLiteral("*.CCL")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
  }

  // The entry passes the desktop's own check and starts the installed program with the installed icon.
  void desktopEntry_data() { addLayouts(); }
  void desktopEntry() {
    QFETCH(QString, prefix);
    const QString entry = QDir(prefix).filePath(QStringLiteral("share/applications/vantelor.desktop"));
    const Run check = run(QStringLiteral("desktop-file-validate"), {entry}, 30000);
    QVERIFY2(check.exitCode == 0 && check.out.isEmpty(), (check.out + check.err).constData());
    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(desktop.value(QStringLiteral("Exec")).toString(), QStringLiteral("vantelor"));
    QCOMPARE(desktop.value(QStringLiteral("Icon")).toString(), QStringLiteral("vantelor"));
    desktop.endGroup();
    // The second action starts the station on the simulated unit and connects at once.
    desktop.beginGroup(QStringLiteral("Desktop Action simulate"));
    QCOMPARE(desktop.value(QStringLiteral("Exec")).toString(), QStringLiteral("vantelor --simulate --connect"));
  }

  // The manual pages format without a warning; the station's page names every option its --help lists.
  void manualPages_data() { addLayouts(); }
  void manualPages() {
    QFETCH(QString, prefix);
    const QDir root(prefix);
    for (const char* page : {"vantelor", "vantelor-sim"}) {
      const QString path = root.filePath(QStringLiteral("share/man/man1/%1.1.gz").arg(QLatin1String(page)));
      const Run source = run(QStringLiteral("gzip"), {"-dc", path}, 30000);
      QCOMPARE(source.exitCode, 0);
      QVERIFY2(source.out.startsWith(".TH " + QByteArray(page).toUpper() + " 1 "), source.out.left(80).constData());
      QProcess groff;
      groff.start(QStringLiteral("groff"), {"-man", "-Tutf8", "-ww", "-z"});
      groff.write(source.out);
      groff.closeWriteChannel();
      QVERIFY(groff.waitForFinished(30000));
      QCOMPARE(groff.exitCode(), 0);
      QCOMPARE(groff.readAllStandardError(), QByteArray());
    }
  }

  // Each program's page names every option its --help lists (Qt's own --help-all aside).
  void manualPagesNameEveryOption_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("program");
    for (const char* program : {"vantelor", "vantelor-sim"}) {
      QTest::addRow("install %s", program) << installed_ << QString::fromLatin1(program);
      QTest::addRow("package %s", program) << packaged_ << QString::fromLatin1(program);
    }
  }
  void manualPagesNameEveryOption() {
    QFETCH(QString, prefix);
    QFETCH(QString, program);
    const QDir root(prefix);
    const QByteArray page =
        run(QStringLiteral("gzip"), {"-dc", root.filePath(QStringLiteral("share/man/man1/%1.1.gz").arg(program))}, 30000)
            .out;
    const Run help = run(root.filePath(QStringLiteral("bin/") + program), {"--help"}, 30000);
    QCOMPARE(help.exitCode, 0);
    static const QRegularExpression option(QStringLiteral("^  (?:-\\w, )?--([a-z-]+)"),
                                           QRegularExpression::MultilineOption);
    int options = 0;
    for (auto m = option.globalMatch(QString::fromUtf8(help.out)); m.hasNext(); ++options) {
      const QString name = m.next().captured(1);
      if (name == QLatin1String("help-all")) continue;
      // Options appear in the page with their hyphens escaped.
      QVERIFY2(page.contains(("\\-\\-" + name.toUtf8().replace("-", "\\-"))),
               qPrintable(QStringLiteral("--%1 missing from %2(1)").arg(name, program)));
    }
    QVERIFY(options > 5);
  }

  // The copyright file says the project's licence in the machine-readable form
  // and points to the full text, which the work tree carries as LICENSE.
  void copyrightFile_data() { addLayouts(); }
  void copyrightFile() {
    QFETCH(QString, prefix);
    QFile copyright(QDir(prefix).filePath(QStringLiteral("share/doc/vantelor/copyright")));
    QVERIFY(copyright.open(QIODevice::ReadOnly));
    const QByteArray text = copyright.readAll();
    QVERIFY(text.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    QVERIFY(text.contains("\nLicense: GPL-3.0-or-later\n"));
    QVERIFY(text.contains("/usr/share/common-licenses/GPL-3"));
    QFile license(QStringLiteral(VANTELOR_SOURCE_DIR "/LICENSE"));
    QVERIFY(license.open(QIODevice::ReadOnly));
    QVERIFY(license.readAll().contains("GNU GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007"));
    const Run changelog = run(QStringLiteral("gzip"),
                              {"-dc", QDir(prefix).filePath(QStringLiteral("share/doc/vantelor/changelog.gz"))}, 30000);
    QVERIFY2(changelog.out.startsWith("vantelor (" VANTELOR_PROJECT_VERSION ") "), changelog.out.left(80).constData());
  }

  // Each PNG is drawn at its folder's size, and drawn (not empty).
  void iconSizes_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("size");
    for (const QString& size : kIconSizes) {
      QTest::addRow("install %s", qPrintable(size)) << installed_ << size.toInt();
      QTest::addRow("package %s", qPrintable(size)) << packaged_ << size.toInt();
    }
  }
  void iconSizes() {
    QFETCH(QString, prefix);
    QFETCH(int, size);
    const QImage icon(QDir(prefix).filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/vantelor.png").arg(size)));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);                  // the rounded corner
    QCOMPARE(icon.pixelColor(size / 2, size / 2).alpha(), 255);  // the drawing
  }

  // The control file: the project's version, the Qt 6 runtime packages, a short and a long description.
  void packageControl() {
    auto field = [this](const char* name) {
      return QString::fromUtf8(run(QStringLiteral("dpkg-deb"), {"-f", deb_, QLatin1String(name)}, 30000).out).trimmed();
    };
    QCOMPARE(field("Package"), QStringLiteral("vantelor"));
    // The program's version as it shows it, 2.40 (not 2.4).
    QCOMPARE(field("Version"), QStringLiteral("2.40"));
    QCOMPARE(field("Version"), QStringLiteral(VANTELOR_PROJECT_VERSION));
    const QStringList depends = field("Depends").split(QStringLiteral(", "));
    for (const char* package :
         {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6serialport6", "libqt6websockets6", "qt6-qpa-plugins"}) {
      const bool listed = std::any_of(depends.begin(), depends.end(), [&](const QString& d) {
        return d.section(QLatin1Char(' '), 0, 0) == QLatin1String(package);
      });
      QVERIFY2(listed,
               qPrintable(QStringLiteral("%1 missing from %2").arg(QLatin1String(package), depends.join(", "))));
    }
    const QStringList description = field("Description").split(QLatin1Char('\n'));
    QVERIFY2(description.size() >= 3, qPrintable(description.join('\n')));
    QVERIFY(!description.front().isEmpty());
  }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
