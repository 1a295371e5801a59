#pragma once
// Camera control list files: a title, then records of three fields (command
// name, data format, command text). Pure text in, values out.
//
// The fields are read the way a comma-separated file is: commas and line ends
// (CRLF, LF or a lone CR) separate them, a field may be enclosed in double
// quotes (a comma or a doubled quote inside belongs to the value), blanks
// around an unquoted field are dropped, and blank lines are skipped. A quoted
// field ends at its closing quote or at the end of its line; one cut off there
// marks its record incomplete, and when the next line holds the rest of it up
// to a closing quote, that rest is passed over, so the fields after it keep
// their places.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace vt {

inline constexpr int kMaxCclCommands = 101;

struct CclCommand {
  QString name;
  QString format;           // "H" is hexadecimal, compared exactly; anything else is ASCII
  QString text;             // copied unchanged into the transmit box
  bool incomplete = false;  // a quoted field of it was cut off at its line end
  bool hex() const { return format == QLatin1String("H"); }
};

struct CclList {
  bool empty = true;  // the file held no field at all
  QString title;
  std::vector<CclCommand> commands;  // the first kMaxCclCommands whole records
  int recordsInFile = 0;             // whole records in the file, also those beyond the limit
  bool incomplete = false;           // the file ended inside a record; that record is dropped
};

struct CclField {
  QString value;
  bool cut = false;  // quoted, and its line ended before the closing quote
};

// Every field of the text, in order.
QList<CclField> splitCclFields(const QString& text);

// The text of a file: UTF-8 when it is valid UTF-8, otherwise Latin-1.
QString decodeCclText(const QByteArray& bytes);

CclList parseCcl(const QByteArray& bytes);

}  // namespace vt
