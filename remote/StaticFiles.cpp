#include "StaticFiles.h"

#include <QDir>
#include <QFile>

namespace vt::remote {

namespace {

QByteArray contentTypeOf(const QString& name) {
  if (name.endsWith(QLatin1String(".html"))) return "text/html; charset=utf-8";
  if (name.endsWith(QLatin1String(".js"))) return "text/javascript; charset=utf-8";
  if (name.endsWith(QLatin1String(".css"))) return "text/css; charset=utf-8";
  if (name.endsWith(QLatin1String(".svg"))) return "image/svg+xml";
  if (name.endsWith(QLatin1String(".png"))) return "image/png";
  return {};
}

}  // namespace

StaticFiles::StaticFiles(const QString& folder) : folder_(folder) {
  if (folder.isEmpty()) return;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Readable))
    if (!contentTypeOf(name).isEmpty()) files_.insert('/' + name.toUtf8(), name);
  if (files_.contains("/index.html")) files_.insert("/", QStringLiteral("index.html"));
}

std::optional<HttpReply> StaticFiles::get(QByteArrayView path) const {
  const auto it = files_.constFind(path.toByteArray());
  if (it == files_.constEnd()) return std::nullopt;
  QFile file(QDir(folder_).filePath(*it));
  if (!file.open(QIODevice::ReadOnly)) return HttpReply::error(404, QStringLiteral("no such file"));
  HttpReply r;
  r.contentType = contentTypeOf(*it);
  r.body = file.read(1 << 20);
  return r;
}

}  // namespace vt::remote
