#pragma once
// The message a setting that could not be written to its file gets.

#include <QString>

namespace vt {

struct Notice {
  QString title;
  QString text;
};

// what: the setting ("The baud rate"); why: the settings file's error, naming the file.
inline Notice notStoredNotice(const QString& what, const QString& why) {
  return {QStringLiteral("Could Not Save Settings"),
          QStringLiteral("%1 could not be stored: %2. It is used until the station ends.").arg(what, why)};
}

}  // namespace vt
