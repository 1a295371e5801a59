/*
 * Maps RTF charset numbers to code pages and decodes bytes with Qt's decoders. Page 1252 goes
 * straight to the table-based decoder, which also serves when Qt has no decoder for a page.
 */
#include "RtfCodePage.h"

#include "CodePage1252.h"

#include <QStringDecoder>

namespace vt::rtf {

namespace {

QString decode1252(QByteArrayView bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char c : bytes) out.append(cp1252Char(static_cast<std::uint8_t>(c)));
  return out;
}

QByteArray codecName(int codePage) {
  switch (codePage) {
    case 437:
      return "IBM437";
    case 850:
      return "IBM850";
    case 10000:
      return "macintosh";
    case 932:
      return "Shift_JIS";
    case 936:
      return "GBK";
    case 949:
      return "EUC-KR";
    case 950:
      return "Big5";
    case 28591:
      return "ISO-8859-1";
    case 65001:
      return "UTF-8";
    default:
      // Other numbers make their own name: 1251 gives windows-1251. The name may be unknown to Qt,
      // which decode() finds out through isValid().
      return "windows-" + QByteArray::number(codePage);
  }
}

}  // namespace

int codePageOfCharset(int charset) {
  switch (charset) {
    case 77:
      return 10000;
    case 128:
      return 932;
    case 129:
      return 949;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 255:
      return 437;
    default:
      // The RTF reader takes 0 as the sign to use the document's code page.
      return 0;
  }
}

QString decode(QByteArrayView bytes, int codePage) {
  if (codePage != kDefaultCodePage) {
    QStringDecoder decoder(codecName(codePage).constData());
    if (decoder.isValid()) return decoder.decode(bytes);
  }
  return decode1252(bytes);
}

}  // namespace vt::rtf
