#pragma once
// The text of an INI file, read and changed as plain text: "[Section]" lines,
// "key=value" lines, everything else (comments, blank lines) kept as it is.
// A value is the text after '='; one in double quotes has its quotes removed
// and \" and \\ read as " and \. A value in a serialised form ("@Variant(...)",
// "@ByteArray(...)", any unquoted value starting with '@') counts as not set:
// the station stores plain text only and never decodes outside data.
// Sections and keys match without regard to case.
//
// Every character of the text is kept: a line ends with LF, CRLF or a CR
// alone, and each line keeps its own end, so that text() gives back the text
// read with only the one line a setValue() changed or added.

#include <QList>
#include <QString>

#include <optional>

namespace vt {

class IniText {
 public:
  IniText() = default;
  explicit IniText(const QString& text);

  // key is "Section/Key"; a key without a section belongs to [General].
  std::optional<QString> value(const QString& key) const;

  // Sets one key, changing only its own line (or adding it at the end of its
  // section). Returns false when the text already held that value.
  bool setValue(const QString& key, const QString& value);

  QString text() const;

 private:
  struct Place {
    qsizetype sectionEnd = -1;  // index after the last line of the section, -1 when absent
    qsizetype line = -1;        // index of the key's line, -1 when absent
  };
  Place find(const QString& section, const QString& key) const;

  struct Line {
    QString body;
    QString end;  // "\n", "\r\n", "\r", or empty for a last line without an end
  };
  void insert(qsizetype at, const QString& body);  // a new line, ended as the text's lines end
  void endLastLine();                              // an unended last line gets an end

  QList<Line> lines_;
  QString newLine_ = QStringLiteral("\n");  // the end of the text's first line, for lines added
};

}  // namespace vt
