#pragma once
// Reads an RTF document into a QTextDocument: paragraphs and line breaks,
// bold, italic, underline, strike-through, font sizes, the font and colour
// tables, alignment, indents, tabs and tab stops, bullets and numbered
// paragraphs, \'hh bytes in the document's or the font's code page and \uN
// characters with their fallback. Groups and control words it does not know
// are skipped without losing the text around them.
//
// Any input ends in a document or an error: the size of the input and the
// depth of its groups are bounded, a truncated document gives what it holds.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <memory>

namespace vt::rtf {

// A help text is some ten kilobytes; at 1 MiB even a document that changes
// format every few bytes reads in about a second, so opening one never
// freezes the window for long.
inline constexpr qsizetype kMaxInputBytes = 1024 * 1024;
inline constexpr int kMaxGroupDepth = 200;

struct ReadResult {
  std::unique_ptr<QTextDocument> document;  // null when the input could not be read
  QString error;                            // why there is no document
  // Optional destinations the reader does not know, skipped with their text; each name once.
  QStringList skippedDestinations;
};

ReadResult ReadRtf(QByteArrayView rtf);

}  // namespace vt::rtf
