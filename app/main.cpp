#include <QApplication>

#include "app/Program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pharmacy Dispensing"));
    QApplication::setApplicationVersion(QStringLiteral(PHARMACY_VERSION));
    return RunPharmacy();
}
