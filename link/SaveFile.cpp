/*
 * Opens, writes and commits in turn, the first failing step giving the returned text.
 */
#include "SaveFile.h"

#include <QSaveFile>

namespace vt {

QString saveFile(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return f.errorString();
  if (f.write(bytes) != bytes.size()) {
    // Taken first, so the write's own reason is returned whatever cancelWriting does.
    const QString why = f.errorString();
    f.cancelWriting();
    return why;
  }
  if (!f.commit()) return f.errorString();
  return QString();
}

}  // namespace vt
