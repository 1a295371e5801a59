/*
 * Builds the list of control list files folder by folder, and reads one of its entries back with a
 * bound on the size.
 */
#include "CclFiles.h"

#include <QDir>
#include <QSet>

namespace vt {

std::vector<CclFile> listCclFiles(const QStringList& folders, const QStringList& labels) {
  std::vector<CclFile> files;
  QSet<QString> seen;
  for (qsizetype f = 0; f < folders.size(); ++f) {
    // QDir takes an empty path as the current directory, which would then be listed.
    if (folders[f].isEmpty()) continue;
    const QDir dir(folders[f]);
    const QStringList names =
        dir.entryList({QStringLiteral("*.ccl")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
      const bool twice = seen.contains(name);
      const QString label = f < labels.size() ? labels[f] : QString();
      // With the same name in two folders, the first entry shows the bare name and the second adds
      // its folder's label in brackets; without a label both look alike.
      files.push_back(
          {dir.absolutePath(), name, twice && !label.isEmpty() ? name + QStringLiteral(" (%1)").arg(label) : name});
      seen.insert(name);
    }
  }
  return files;
}

FileRead readCclFile(const CclFile& file) {
  // The name came from a listing of this folder; it never holds a separator.
  if (file.name.contains(QLatin1Char('/')) || file.name.contains(QLatin1Char('\\'))) {
    FileRead r;
    r.outcome = FileRead::Outcome::Refused;
    r.error = QStringLiteral("%1 is not a file name").arg(file.name);
    return r;
  }
  return readFileBounded(QDir(file.folder).filePath(file.name), kMaxCclFileBytes);
}

}  // namespace vt
