/*
 * Reads the local zone, makes the named application object and exits with the code RunPharmacy
 * returns.
 */
#include <QApplication>

#include "app/Program.h"
#include "platform/base/LocalZone.h"

int main(int argc, char** argv) {
    vb::readLocalZoneOnce();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pharmacy Dispensing"));
    QApplication::setApplicationVersion(QStringLiteral(PHARMACY_VERSION));
    return RunPharmacy();
}
