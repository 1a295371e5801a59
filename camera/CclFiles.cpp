#include "CclFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace vt {

std::vector<CclFile> listCclFiles(const QStringList& folders, const QStringList& labels) {
  std::vector<CclFile> files;
  QSet<QString> seen;
  for (qsizetype f = 0; f < folders.size(); ++f) {
    if (folders[f].isEmpty()) continue;
    const QDir dir(folders[f]);
    const QStringList names =
        dir.entryList({QStringLiteral("*.ccl")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
      const bool twice = seen.contains(name);
      const QString label = f < labels.size() ? labels[f] : QString();
      files.push_back(
          {dir.absolutePath(), name, twice && !label.isEmpty() ? name + QStringLiteral(" (%1)").arg(label) : name});
      seen.insert(name);
    }
  }
  return files;
}

std::optional<QByteArray> readCclFile(const CclFile& file) {
  // The name came from a listing of this folder; it never holds a separator.
  if (file.name.contains(QLatin1Char('/')) || file.name.contains(QLatin1Char('\\'))) return std::nullopt;
  const QString path = QDir(file.folder).filePath(file.name);
  // Only a regular file: a pipe or device behind the name would block or never end.
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kMaxCclFileBytes) return std::nullopt;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = f.read(kMaxCclFileBytes + 1);
  if (bytes.size() > kMaxCclFileBytes || f.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

}  // namespace vt
