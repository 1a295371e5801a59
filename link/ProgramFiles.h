#pragma once
// Where the program's own files stand: the help texts and the shipped camera
// control lists. They are looked for beside the program first, as a build
// tree or an unpacked copy holds them, then in ../share/vantelor/ relative to
// the program, where an installed station keeps them out of bin/.

#include <QString>
#include <QStringList>

namespace vt {

// The folders of the program's files for a program in binaryDir, in the
// order they are searched. The second is left out when it does not exist.
QStringList programFolders(const QString& binaryDir);

// programFolders() of the running program; empty before the application object exists.
QStringList programFolders();

// The path of name in the first of folders that holds it as a file; when
// none does, its path in the first folder (so a failure names where it was
// looked for first), or empty when there are no folders.
QString findProgramFile(const QStringList& folders, const QString& name);

}  // namespace vt
