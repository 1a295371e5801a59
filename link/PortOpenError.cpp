/*
 * Words a failed open in layers: the reason, with a remedy when permission was denied, then the
 * sentence around it, then that sentence with advice.
 */
#include "PortOpenError.h"

#include <QFileInfo>

namespace vt {

namespace {

// The group that owns the device file: the group a user joins to open it.
QString groupOf(const QString& device) {
  const QString group = QFileInfo(device).group();
  // An empty group (no such file, for one) and root both give dialout; a device whose group is
  // uucp gives uucp.
  return group.isEmpty() || group == QLatin1String("root") ? QStringLiteral("dialout") : group;
}

}  // namespace

QString openFailureReason(const QString& device, const QString& systemReason, bool permissionDenied) {
  const QString reason = systemReason.isEmpty() ? QStringLiteral("unknown error") : systemReason;
  if (!permissionDenied) return reason;
  // %2 occurs twice, and arg fills both with the group.
  return QStringLiteral("%1: add yourself to the %2 group (sudo usermod -aG %2 $USER, then log in again)")
      .arg(reason, groupOf(device));
}

QString openFailureText(const QString& device, const QString& reason) {
  if (reason.isEmpty()) return QStringLiteral("Could not open %1.").arg(device);
  return QStringLiteral("Could not open %1: %2.").arg(device, reason);
}

QString openFailureAdvice(const QString& device, const QString& reason) {
  return openFailureText(device, reason) +
         QStringLiteral(" Please check your port selection under 'Port' and try again.");
}

}  // namespace vt
