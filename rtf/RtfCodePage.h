#pragma once
// Text bytes of an RTF document into Unicode, in the document's or the font's code page.

#include <QByteArrayView>
#include <QString>

namespace vt::rtf {

inline constexpr int kDefaultCodePage = 1252;

// The code page that a font's \fcharset stands for; 0 when it names none of its own.
int codePageOfCharset(int charset);

// Decodes bytes in a Windows code page. Code pages this build cannot decode
// fall back to 1252, so that no byte is dropped.
QString decode(QByteArrayView bytes, int codePage);

}  // namespace vt::rtf
