/*
 * Fixes TZ for the process unless the environment already has one.
 */
#include "platform/base/LocalZone.h"

#include <QByteArray>

namespace vb {

void readLocalZoneOnce() {
    if (qEnvironmentVariableIsSet("TZ")) return;
    qputenv("TZ", ":/etc/localtime");
}

}  // namespace vb
