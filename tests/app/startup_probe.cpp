// The program as its entry point runs it, with scripted hands, for the tests
// that need a process of its own (its exit code, its end without a crash):
// the log-on window is filled from PROBE_EMPLOYEE and PROBE_PASSWORD (and
// given up when they are not set), the shift dialog takes the first shift,
// every message is printed ("MSG <title> | <text>") and answered OK or Yes,
// and once the main window is up it prints "MAIN <code> <name>" and closes
// it (once the check of the files for damage has ended); with PROBE_SCREENS
// set it first opens every screen the main window opens by name, each closed
// again as it shows; with PROBE_LIBRARIES set it first prints "LIB <file>"
// for every shared library the process has loaded by then.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <cstdio>

#include "app/Program.h"
#include "core/mdlMain.h"
#include "core/mdlMainStartup.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Screens.h"
#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pharmacy Dispensing"));
    mdlMain::setSingleInstanceKey(
        QStringLiteral("pharmacy-probe-%1").arg(QCoreApplication::applicationPid()));
    ui::setMsgBoxHandler([](const ui::MsgBoxCall& call) {
        std::printf("MSG %s | %s\n", qPrintable(call.title), qPrintable(call.prompt));
        std::fflush(stdout);
        return call.buttons() == ui::vbYesNo || call.buttons() == ui::vbYesNoCancel ? int(ui::vbYes)
                                                                                    : int(ui::vbOK);
    });
    const QString employee = qEnvironmentVariable("PROBE_EMPLOYEE");
    const QString password = qEnvironmentVariable("PROBE_PASSWORD");
    ui::setModalHandler([employee, password](ui::Form& f) {
        if (f.formName() == QLatin1String("frmLogOn")) {
            if (employee.isEmpty()) {
                testsupport::click(f, QStringLiteral("cmdCancel"));
                return;
            }
            testsupport::typeInto(f, QStringLiteral("txtEmployeeID"), employee);
            testsupport::typeInto(f, QStringLiteral("txtPassword"), password);
            testsupport::click(f, QStringLiteral("cmdOK"));
        } else if (f.formName() == QLatin1String("frmShift")) {
            testsupport::click(f, QStringLiteral("optFirst"));
            testsupport::click(f, QStringLiteral("cmdOK"));
        } else {
            std::printf("WINDOW %s\n", qPrintable(f.formName()));
            f.Unload();
        }
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&watch] {
        if (!mdlMain::gMainWindow || !mdlMain::gMainWindow->isVisible() ||
            ui::activeForm() != mdlMain::gMainWindow)
            return;
        // The check of the files for damage has had its say.
        if (mdlMain::gUser && mdlMain::gUser->Connected() && !mdlMain::Db().integrityChecked()) return;
        watch.stop();
        if (!qEnvironmentVariableIsEmpty("PROBE_LIBRARIES")) {
            QFile maps(QStringLiteral("/proc/self/maps"));
            QSet<QString> printed;
            if (maps.open(QIODevice::ReadOnly))
                for (const QByteArray& line : maps.readAll().split('\n')) {
                    const QString file =
                        QFileInfo(QString::fromLocal8Bit(line.mid(line.indexOf('/')))).fileName();
                    if (line.contains('/') && file.contains(QLatin1String(".so")) &&
                        !printed.contains(file)) {
                        printed.insert(file);
                        std::printf("LIB %s\n", qPrintable(file));
                    }
                }
        }
        std::printf("MAIN %s %s\n", qPrintable(mdlMain::gEmployeeCode), qPrintable(mdlMain::gEmployeeName));
        std::fflush(stdout);
        if (!qEnvironmentVariableIsEmpty("PROBE_SCREENS")) {
            for (const QString& screen : ui::registeredScreens()) {
                try {
                    ui::openScreen(screen);
                } catch (const std::exception&) {
                    // A screen that refuses without its opener's values.
                }
                if (!mdlMain::gMainWindow) return;
            }
        }
        mdlMain::gSkipExitPrompt = true;
        mdlMain::gMainWindow->Unload();
    });
    watch.start(50);
    return RunPharmacy();
}
