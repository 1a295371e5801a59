// The RTF reader on any bytes. Checked: it gives a document or an error,
// never both and never neither; the document holds no more characters than
// the input has bytes; the same bytes always read the same.

#include "Invariant.h"
#include "RtfReader.h"

#include <cstddef>
#include <cstdint>

using vt::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const vt::rtf::ReadResult r = vt::rtf::ReadRtf(bytes);
  check(bool(r.document) != !r.error.isEmpty(), "neither or both of a document and an error");
  if (!r.document) return 0;
  const QString text = r.document->toPlainText();
  check(text.size() <= qsizetype(size), "more characters than the input has bytes");
  check(vt::rtf::ReadRtf(bytes).document->toPlainText() == text, "the same input read differently");
  return 0;
}
