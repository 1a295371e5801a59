// Benchmark of the RTF reader (not a test): prints how long it takes to read
// the shipped help texts and documents at the reader's size bound that are
// made of the costliest constructs (format changes, groups, escapes).
// Usage: vantelor-bench-rtf [HELP_DIR]

#include "RtfReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Median of several reads, in milliseconds, and the document's character count.
void measure(const char* what, const QByteArray& rtf, int runs) {
  std::vector<double> ms;
  qsizetype chars = 0;
  QString error;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    const vt::rtf::ReadResult r = vt::rtf::ReadRtf(rtf);
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
    chars = r.document ? r.document->characterCount() : 0;
    error = r.error;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-34s %9lld bytes  %9lld chars  median %9.2f ms  max %9.2f ms%s%s\n", what, qlonglong(rtf.size()),
              qlonglong(chars), ms[ms.size() / 2], ms.back(), error.isEmpty() ? "" : "  error: ", qPrintable(error));
}

// The pattern repeated up to the reader's bound, inside one document.
QByteArray filled(const QByteArray& pattern) {
  QByteArray body;
  const qsizetype room = vt::rtf::kMaxInputBytes - 16;
  body.reserve(room);
  while (body.size() + pattern.size() <= room) body += pattern;
  return "{\\rtf1 " + body + "}";
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const QDir help(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VANTELOR_HELP_DIR));
  for (const char* name : {"Camera Help.RTF", "Tour Help.RTF"}) {
    QFile f(help.filePath(QLatin1String(name)));
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
      return 1;
    }
    measure(name, f.readAll(), 51);
  }
  measure("at the bound: plain text, 1 par/80 B", filled(QByteArray(76, 'x') + "\\par "), 5);
  measure("at the bound: format changes", filled("\\b x\\b0 y"), 3);
  measure("at the bound: small groups", filled("{\\i x}"), 3);
  measure("at the bound: \\u escapes", filled("\\u8364?"), 3);
  measure("at the bound: skipped destinations", filled("{\\*\\foo x}"), 3);
  measure("at the bound: nesting 198 deep",
          filled(QByteArray(vt::rtf::kMaxGroupDepth - 2, '{') + QByteArray(vt::rtf::kMaxGroupDepth - 2, '}')), 3);
  return 0;
}
