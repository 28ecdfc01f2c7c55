// A workstation in a process of its own, for the tests of several programs
// on one hospital (one SQLite data folder, one PostgreSQL database): it
// opens the hospital that a settings file names, as its own workstation and
// employee, lists an admission's open requests as the in-patient request
// screen lists them (the drug catalogue's list, the screen's lines), and
// saves them as that screen saves (PostRequests with the session's rules)
// until none is left.
//
//   request_workstation SETTINGS WORKSTATION EMPLOYEE ADMISSION STATION FIRST COUNT LINES-PER-SLIP
//
// Each save takes COUNT of the lines listed, from the FIRST (counted round
// the list), as a pharmacist who leaves the others to a colleague.  Once it
// has listed the requests the first time it prints "READY" and waits for a
// line on its standard input, so that every process holds the same list
// when the saves begin.  Then, for each save, "SLIP <number>" for each slip
// posted, or "TAKEN <message>" when another workstation got to a request
// first (it lists again and goes on); "DONE" when nothing is left, exit
// code 0.  Any other failure: "ERROR <message>", exit code 2.

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/Form.h"
#include "requests/RequestPosting.h"
#include "requests/RequestScreens.h"
#include "tests/support/Libraries.h"

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

int run(const QStringList& args) {
    if (args.size() != 9) {
        say(
            QStringLiteral("ERROR usage: request_workstation SETTINGS WORKSTATION EMPLOYEE ADMISSION STATION "
                           "FIRST COUNT LINES-PER-SLIP"));
        return 2;
    }
    const QString workstation = args.at(2), employee = args.at(3), admission = args.at(4),
                  station = args.at(5);
    const int first = args.at(6).toInt(), count = args.at(7).toInt(), perSlip = args.at(8).toInt();
    using namespace mdlMain;
    // Who the saves post for, as the screen's header gives it.
    requests::RequestSaveHeader h;
    try {
        hospitaldb::registerProcedures();
        db::ConnectionSettings settings = db::ConnectionSettings::load(args.at(1));
        settings.workstation = workstation;
        std::unique_ptr<db::Connection> connection = db::Connection::open(settings);
        // As at log-on: the files are checked for damage, and again before
        // a save into a file another program wrote to.
        connection->startIntegrityCheck();
        gUser = std::make_unique<SessionUser>();
        gUser->adopt(std::move(connection));
        gUser->setIdentity(employee, employee, QStringLiteral("Pharmacist"), false);
        gEmployeeCode = employee;
        gHostID = workstation;
        gLocationID = QStringLiteral("20");
        gMaxReceiptEntry = qint16(perSlip);
        frmShift::instance().Shift = 1;
        testsupport::connectLibraries(Db());
        InPatientRecord& patient = Library(gPatient, "InPatientLib.InPatientRecord");
        if (!patient.LoadInfo(admission)) {
            say(QStringLiteral("ERROR no admission ") + admission);
            return 2;
        }
        h.hospitalNumber = patient.HospitalNumber;
        h.patientNumber = patient.AdmissionNumber;
        h.roomNumber = patient.RoomNumber;
        h.doctorCode = patient.DoctorID;
        h.employeeCode = employee;
        h.locationId = gLocationID;
        h.hostId = gHostID;
        h.shift = frmShift::instance().Shift;
        h.maxReceiptEntry = perSlip;
    } catch (const AppError& e) {
        say(QStringLiteral("ERROR ") + e.description());
        return 2;
    }

    QTextStream in(stdin);
    bool waited = false;
    for (int save = 0; save < 200; ++save) {
        try {
            db::Recordset list =
                Library(gDrug, "DrugCatalogLib.DrugCatalog").Drug.ListPendingRequests(admission, station);
            const requests::PricingRules rules;
            const QList<requests::RequestLine> listed =
                requests::SessionRequestLines(list, {requests::RequestScreen::InPatient, false, false},
                                              gLocationID, [&rules](const requests::ItemPrices& item) {
                                                  return requests::InPatientPrices(item, rules);
                                              });
            if (!waited) {
                say(QStringLiteral("READY"));
                in.readLine();
                waited = true;
            }
            if (listed.isEmpty()) {
                say(QStringLiteral("DONE"));
                return 0;
            }
            const int n = int(listed.size());
            requests::RequestLines lines(requests::RequestScreen::InPatient);
            lines.setLineCount(std::min(count, n));
            for (int i = 0; i < lines.lineCount(); ++i) lines.line(i + 1) = listed.at((first + i) % n);

            const posting::SlipWalksResult result = requests::PostRequests(
                Db(), requests::SessionRequestRules(h), lines, h, [](const QStringList& slips) {
                    for (const QString& slip : slips) say(QStringLiteral("SLIP ") + slip);
                });
            if (!result.notPosted.isEmpty()) {
                say(QStringLiteral("ERROR ") + posting::NotPostedMessage(result));
                return 2;
            }
        } catch (const AppError& e) {
            if (e.number() == dbErrWorkTaken) {
                say(QStringLiteral("TAKEN ") + e.description());
                continue;
            }
            say(QStringLiteral("ERROR ") + e.description());
            return 2;
        }
    }
    say(QStringLiteral("ERROR the requests were never all served"));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int code = run(app.arguments());
    // The session goes while the application still stands.
    ui::resetAllInstances();
    mdlMain::resetSessionState();
    mdlMain::gUser.reset();
    return code;
}
