/*
 * Answers requests from a table that the constructor builds once, so a request path is only ever a
 * key and never becomes a file name. The contents are read from disk at each request.
 */
#include "StaticFiles.h"

#include "FileAccess.h"

#include <QDir>

namespace vt::remote {

namespace {

QByteArray contentTypeOf(const QString& name) {
  if (name.endsWith(QLatin1String(".html"))) return "text/html; charset=utf-8";
  if (name.endsWith(QLatin1String(".js"))) return "text/javascript; charset=utf-8";
  if (name.endsWith(QLatin1String(".css"))) return "text/css; charset=utf-8";
  if (name.endsWith(QLatin1String(".svg"))) return "image/svg+xml";
  if (name.endsWith(QLatin1String(".png"))) return "image/png";
  // An empty type keeps the file out of the table. The endings are compared with case, so PANEL.JS
  // is not served.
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
  // nullopt means the path was not in the table; a listed file that can no longer be read gets a
  // 404 reply instead.
  if (it == files_.constEnd()) return std::nullopt;
  // Only a regular file of at most 1 MiB: a pipe put in its place never makes the station wait.
  FileRead file = readFileBounded(QDir(folder_).filePath(*it), 1 << 20);
  if (!file.ok()) return HttpReply::error(404, QStringLiteral("no such file"));
  HttpReply r;
  r.contentType = contentTypeOf(*it);
  r.body = std::move(file.bytes);
  return r;
}

}  // namespace vt::remote
