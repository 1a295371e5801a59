/*
 * Carries a topic through in one pass: topic to file name and caption, name to path, path to
 * size-limited bytes, bytes to a parsed RTF document. Failures travel as text inside the read
 * result, so open() tests just the document pointer and emits either opened() or failed() once per
 * call.
 */
#include "HelpViewer.h"

#include "FileAccess.h"
#include "ProgramFiles.h"
#include "RtfReader.h"

#include <QLoggingCategory>

#include <utility>

namespace vt {

namespace {

Q_LOGGING_CATEGORY(lcHelp, "vantelor.help")

// The document, or why there is none in a sentence naming the file.
rtf::ReadResult readFile(const QString& path) {
  const FileRead file = readFileBounded(path, rtf::kMaxInputBytes);
  rtf::ReadResult r;
  if (file.outcome == FileRead::Outcome::Missing) {
    r.error = QStringLiteral("%1 does not exist.").arg(path);
  } else if (!file.ok()) {
    r.error = file.error + QLatin1Char('.');
  } else {
    r = rtf::ReadRtf(file.bytes);
    // Both texts go in through one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    if (!r.document) r.error = QStringLiteral("%1: %2").arg(path, r.error);
  }
  return r;
}

}  // namespace

HelpFile helpFileOf(HelpTopic topic) {
  switch (topic) {
    case HelpTopic::Tour:
      return {QStringLiteral("Tour Help.RTF"), QStringLiteral("Tour Setup")};
    case HelpTopic::Camera:
      // Camera shares the return after the switch, which also covers a value outside the enum.
      break;
  }
  return {QStringLiteral("Camera Help.RTF"), QStringLiteral("Camera Control And Configuration")};
}

HelpViewer::HelpViewer(QStringList folders, QObject* parent)
    : QObject(parent), folders_(std::move(folders)), caption_(helpFileOf(HelpTopic::Camera).caption) {}

HelpViewer::~HelpViewer() = default;

void HelpViewer::open(HelpTopic topic) {
  const HelpFile file = helpFileOf(topic);
  const QString path = findProgramFile(folders_, file.fileName);
  rtf::ReadResult r = readFile(path);
  if (!r.document) {
    qCInfo(lcHelp) << "cannot show" << r.error;
    emit failed(QStringLiteral("Could Not Open Help File"),
                QStringLiteral("There was a problem opening the RTF help file. Please be sure it is in the same "
                               "directory as your application.\n\n%1")
                    .arg(r.error));
    return;
  }
  // The old text lives until the window has taken the new one.
  std::unique_ptr<QTextDocument> old = std::exchange(document_, std::move(r.document));
  // Text and caption change together before opened(), so a slot reading both gets a matching pair.
  caption_ = file.caption;
  emit opened();
}

}  // namespace vt
