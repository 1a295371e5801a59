#include "RtfCodePage.h"

#include <QStringDecoder>

#include <array>

namespace vt::rtf {

namespace {

// Code page 1252 differs from Latin-1 only in 0x80-0x9F; the unassigned bytes keep their Latin-1 value.
constexpr std::array<char16_t, 32> k1252High{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decode1252(QByteArrayView bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.append(b >= 0x80 && b < 0xA0 ? QChar(k1252High[b - 0x80]) : QChar(b));
  }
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
