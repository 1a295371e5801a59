#pragma once
// The text of an INI file, read and changed as plain text: "[Section]" lines,
// "key=value" lines, everything else (comments, blank lines) kept as it is.
// A value is the text after '='; one in double quotes has its quotes removed
// and \" and \\ read as " and \. A value in a serialised form ("@Variant(...)",
// "@ByteArray(...)", any unquoted value starting with '@') counts as not set:
// the station stores plain text only and never decodes outside data.
// Sections and keys match without regard to case.

#include <QString>
#include <QStringList>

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

  QString ended(const QString& line) const;  // with the CR of a CRLF file

  QStringList lines_;  // split at LF; a line of a CRLF file keeps its CR
  bool crlf_ = false;
};

}  // namespace vt
