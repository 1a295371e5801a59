#pragma once
// A frame log decoded into the analyzer's columns, one line a frame, for a
// log sent in by a user: the time of each frame in ms since the log's first,
// direction, address, opcode, name, fields, outcome and, for a reply, the
// time since the command before it. A command that had no reply before the
// next one is followed by "(no reply)"; a line that is not a frame (a note
// the log wrote) is passed on as it stands.

#include <QString>
#include <QStringList>

namespace vt {

QStringList decodeLog(const QString& logText);

}  // namespace vt
