#include "HelpViewer.h"

#include "ProgramFiles.h"
#include "RtfReader.h"

#include <QFile>
#include <QLoggingCategory>

#include <utility>

namespace vt {

namespace {

Q_LOGGING_CATEGORY(lcHelp, "vantelor.help")

// Reads at most one byte more than the reader takes, so that a huge file is refused without being read whole.
rtf::ReadResult readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    rtf::ReadResult r;
    r.error = f.errorString();
    return r;
  }
  return rtf::ReadRtf(f.read(rtf::kMaxInputBytes + 1));
}

}  // namespace

HelpFile helpFileOf(HelpTopic topic) {
  switch (topic) {
    case HelpTopic::Tour:
      return {QStringLiteral("Tour Help.RTF"), QStringLiteral("Tour Setup")};
    case HelpTopic::Camera:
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
    qCInfo(lcHelp) << "cannot show" << path << ":" << r.error;
    emit failed(QStringLiteral("Could Not Open Help File"),
                QStringLiteral("There was a problem opening the RTF help file. Please be sure it is in the same "
                               "directory as your application."));
    return;
  }
  // The old text lives until the window has taken the new one.
  std::unique_ptr<QTextDocument> old = std::exchange(document_, std::move(r.document));
  caption_ = file.caption;
  emit opened();
}

}  // namespace vt
