#pragma once
// What the operator reads when a port cannot be opened: the device and the
// system's own reason, with what to do about it where that is known. Every
// port adapter and every caller that reports a failed open (Start, the scan,
// the command-line tools) words it here, so the messages agree.

#include <QString>

namespace vt {

// The reason a device could not be opened, in the system's words. When the
// user lacks the right to open it, the group that has it is named:
// "Permission denied: add yourself to the dialout group (...)".
QString openFailureReason(const QString& device, const QString& systemReason, bool permissionDenied);

// The whole sentence for a message box or the command line:
// "Could not open /dev/ttyUSB0: No such file or directory."
QString openFailureText(const QString& device, const QString& reason);

// The message box text of a failed open: the sentence above and the advice to
// check the choice under 'Port'.
QString openFailureAdvice(const QString& device, const QString& reason);

}  // namespace vt
