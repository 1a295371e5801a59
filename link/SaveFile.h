#pragma once
// Writes a file the operator asked for (an exported list, a unit's saved
// configuration) in one piece: to a temporary file first, renamed over the
// old one only once everything is written, so a failed write leaves the old
// file as it was.

#include <QByteArray>
#include <QString>

namespace vt {

// Empty when the file was written; otherwise the system's reason.
QString saveFile(const QString& path, const QByteArray& bytes);

}  // namespace vt
