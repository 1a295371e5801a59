#pragma once
// The status object of GET /api/status and of every WebSocket push. Pure code.

#include "RemoteTarget.h"

#include <QJsonObject>

namespace vt::remote {

QJsonObject statusJson(const RemoteStatus& status);

}  // namespace vt::remote
