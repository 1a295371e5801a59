/*
 * Builds a list of one or two absolute folders from the program's directory, which the lookup then
 * probes in turn, so the earlier folder wins when both hold the name.
 */
#include "ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vt {

QStringList programFolders(const QString& binaryDir) {
  if (binaryDir.isEmpty()) return {};
  const QDir beside(binaryDir);
  // For /opt/v/bin this gives /opt/v/share/vantelor; cleanPath folds the ".." as text, without
  // following symbolic links.
  const QString shared = QDir::cleanPath(beside.filePath(QStringLiteral("../share/vantelor")));
  QStringList folders{beside.absolutePath()};
  if (QFileInfo(shared).isDir() && QDir(shared).absolutePath() != folders.front())
    folders.append(QDir(shared).absolutePath());
  return folders;
}

QStringList programFolders() {
  if (!QCoreApplication::instance()) return {};
  return programFolders(QCoreApplication::applicationDirPath());
}

QString findProgramFile(const QStringList& folders, const QString& name) {
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(name);
    if (QFileInfo(path).isFile()) return path;
  }
  return folders.isEmpty() ? QString() : QDir(folders.front()).filePath(name);
}

}  // namespace vt
