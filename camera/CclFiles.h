#pragma once
// Where camera control lists are found: the *.CCL files (any case of the
// extension) of a few folders, the program's own first. A file is opened only
// as an entry of such a listing, so no typed or stored text can name a path.

#include "FileAccess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace vt {

// Longest list file read; a camera control list of 101 commands is a few kilobytes.
inline constexpr qint64 kMaxCclFileBytes = 1 << 20;

struct CclFile {
  QString folder;
  QString name;   // file name and extension, as the folder listing returned it
  QString shown;  // the text of the drop-down entry
};

// The list files of each folder in order, sorted by name within a folder. A
// name that an earlier folder also holds is shown with its folder's label.
std::vector<CclFile> listCclFiles(const QStringList& folders, const QStringList& labels);

// The file's bytes, when it is a readable regular file of at most kMaxCclFileBytes; else why not.
FileRead readCclFile(const CclFile& file);

}  // namespace vt
