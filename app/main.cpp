#include <QApplication>
#include <QWidget>

#include "core/mdlMain.h"
#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pharmacy Dispensing"));
    QApplication::setApplicationVersion(QStringLiteral(PHARMACY_VERSION));
    hospitaldb::registerProcedures();
    mdlMain::gRequiredSchemaVersion = hospitaldb::kSchemaVersion;
    mdlMain::Main();
    // With no window left (a start-up that ended), the program ends.
    if (QApplication::topLevelWidgets().isEmpty()) return 0;
    bool anyVisible = false;
    for (QWidget* w : QApplication::topLevelWidgets()) anyVisible = anyVisible || w->isVisible();
    if (!anyVisible) return 0;
    return app.exec();
}
