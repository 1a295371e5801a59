#pragma once
// The panel's files, served from one folder: the regular files standing
// directly in it when the server starts, by name, nothing below or beside
// it. "/" is index.html.

#include "HttpReply.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace vt::remote {

class StaticFiles {
 public:
  explicit StaticFiles(const QString& folder);
  // The file at path ("/", "/panel.js"), or nullopt when there is none of that name.
  std::optional<HttpReply> get(QByteArrayView path) const;

 private:
  QString folder_;
  QHash<QByteArray, QString> files_;  // "/panel.js" -> file name
};

}  // namespace vt::remote
