/*
 * Blocks the calling thread for `attempt` times a random 20 to 79 milliseconds.
 */
#include "platform/db/Retry.h"

#include <QRandomGenerator>
#include <QThread>

namespace db::detail {

void conflictPause(int attempt) {
    QThread::msleep(quint32(attempt) * (20 + QRandomGenerator::global()->bounded(60)));
}

}  // namespace db::detail
