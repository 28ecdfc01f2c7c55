#include "core/mdlMain.h"

#include <QApplication>

#include "platform/base/AppError.h"
#include "platform/db/SchemaVersion.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SingleInstance.h"

namespace mdlMain {

int gRequiredSchemaVersion = 0;

namespace {
std::unique_ptr<db::Connection> gConnection;
std::unique_ptr<ui::SingleInstance> gInstance;

// Until the start-up sequence lands: an empty main window on the session's
// connection.
class PlaceholderMain : public ui::Form {
public:
    QString formName() const override { return QStringLiteral("frmPharma"); }

protected:
    void createControls(QWidget* w) override {
        w->resize(900, 600);
        w->setWindowTitle(QStringLiteral("Pharmacy Dispensing"));
    }
};
PlaceholderMain* gMainWindow = nullptr;
}  // namespace

void Main() {
    gInstance = std::make_unique<ui::SingleInstance>();
    if (!gInstance->tryAcquire()) {
        ui::MsgBox(QStringLiteral("Pharmacy Dispensing Program Already Loaded...."), ui::vbInformation,
                   QStringLiteral("MESSAGE"));
        return;
    }
    try {
        const auto settings = db::ConnectionSettings::load(db::ConnectionSettings::defaultPath());
        gConnection = db::Connection::open(settings);
        db::schema_version::require(*gConnection, gRequiredSchemaVersion);
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("mdlMain.Main")) : e);
        return;
    }
    gMainWindow = new PlaceholderMain;
    gMainWindow->Show();
}

}  // namespace mdlMain
