/*
 * Keeps a drop-down list for each of two cameras, which first shows file names and then the
 * commands of the file chosen from it. The listingFiles flag tells which of the two the entries
 * are, so an index from the page is a position in files or in commands. A chosen command is handed
 * on to CameraTransmit, which holds the box it is sent from.
 */
#include "CameraLists.h"

#include "CameraTransmit.h"

#include <QDir>

namespace vt {

QString cclLoadedLabel(const CclList& list) {
  // The limit is reported ahead of a cut-off end: with 150 records the label ends in "(First 101
  // Of 150 Commands)", even if the file also stops inside a record.
  if (list.recordsInFile > kMaxCclCommands)
    return QStringLiteral("%1 (First %2 Of %3 Commands)").arg(list.title).arg(kMaxCclCommands).arg(list.recordsInFile);
  if (list.incomplete) return QStringLiteral("%1 (Last Command Incomplete)").arg(list.title);
  return list.title;
}

CameraLists::CameraLists(CameraTransmit& transmit, QStringList folders, QStringList labels, QObject* parent)
    : QObject(parent), transmit_(transmit), folders_(std::move(folders)), labels_(std::move(labels)) {}

void CameraLists::listFiles(int cam) {
  Cam& c = cams_[idx(cam)];
  c.listingFiles = true;
  c.items.clear();
  c.current = -1;
  c.files = listCclFiles(folders_, labels_);
  for (const CclFile& f : c.files) c.items << f.shown;
  c.enabled = !c.files.empty();
  c.label = c.files.empty() ? QStringLiteral("No CCL Files Found") : QStringLiteral("Select CCL File");
  c.why.clear();
  emit changed(cam ? 1 : 0);
}

void CameraLists::choose(int cam, int index) {
  Cam& c = cams_[idx(cam)];
  // Before the first listing items is empty, so every index is refused here.
  if (index < 0 || index >= c.items.size()) return;
  if (c.listingFiles)
    loadFile(cam, c.files[std::size_t(index)]);
  else
    putCommand(cam, index);
}

void CameraLists::loadFile(int cam, const CclFile& file) {
  Cam& c = cams_[idx(cam)];
  // A file that cannot be used leaves the file names shown, so another can be chosen.
  const FileRead read = readCclFile(file);
  if (!read.ok()) {
    c.label = QStringLiteral("%1 Could Not Be Read").arg(file.name);
    c.why = read.outcome == FileRead::Outcome::Missing
                ? QStringLiteral("%1 is gone since the files were listed").arg(QDir(file.folder).filePath(file.name))
                : read.error;
    // Here enabled, items and listingFiles keep their values, so the next choice is again taken as
    // a file.
    c.current = -1;
    emit changed(cam ? 1 : 0);
    return;
  }
  c.why.clear();
  CclList list = parseCcl(read.bytes);
  if (list.empty) {
    c.label = QStringLiteral("%1 Is Empty").arg(file.name);
    c.current = -1;
    emit changed(cam ? 1 : 0);
    return;
  }
  c.label = cclLoadedLabel(list);
  c.commands = std::move(list.commands);
  // The entries must match commands one for one, since choose passes its index straight to
  // putCommand.
  c.items.clear();
  // A command whose text was cut off is offered marked, so the operator checks the box before TX.
  for (const CclCommand& k : c.commands)
    c.items << (k.incomplete ? QStringLiteral("%1 (Incomplete)").arg(k.name) : k.name);
  c.current = -1;
  c.enabled = true;
  c.listingFiles = false;
  emit changed(cam ? 1 : 0);
}

void CameraLists::putCommand(int cam, int index) {
  Cam& c = cams_[idx(cam)];
  const CclCommand& k = c.commands[std::size_t(index)];
  c.current = index;
  emit changed(cam ? 1 : 0);
  transmit_.putCommand(cam, k.hex(), k.text);
}

}  // namespace vt
