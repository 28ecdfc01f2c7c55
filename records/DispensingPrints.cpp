/*
 * Builds the values that the dispensing reports print and sends prescription sheets to the
 * printer. A slip header is filled in steps: session and admission first, then the screen's
 * labels, then the station and issuer of the posted rows, which are looked up by the number and
 * slip already in the header. ChargeSlipValues then turns the finished header into named report
 * fields. Prescriptions are read as a list of lines and printed one sheet at a time. Database
 * errors pass to the caller, except in LoadDoctorSignature, which turns them into false.
 */
#include "records/DispensingPrints.h"

#include <QFile>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/reports/Report.h"
#include "records/PostedSlipReprint.h"

namespace records {

using mdlMain::Db;

SlipHeader InPatientSlipHeader(const QString& admissionNumber) {
    SlipHeader h;
    h.admissionNumber = admissionNumber;
    h.employeeName = mdlMain::gEmployeeName;
    h.hostId = mdlMain::gHostID;
    h.hospitalName = mdlMain::gHospitalName;
    h.hospitalAddress = mdlMain::gHospitalAddress;
    h.position = mdlMain::gPosition;
    // The look-ups get the trimmed number, while the header keeps it as given; ChargeSlipValues
    // trims it for the print.
    const QString admission = vb::Trim(admissionNumber);
    h.company = mdlMain::GetAccountDisplay(admission);
    h.package = mdlMain::GetExecutivePackage(admission);
    // The server's time, so slips from different workstations share one clock.
    h.now = Db().serverNow();
    return h;
}

// Label 7 is read first because the account and the package are looked up by the admission number.
// transType keeps its default "CF" unless the caller changes it.
SlipHeader InPatientSlipHeader(const std::function<QString(int index)>& label) {
    SlipHeader h = InPatientSlipHeader(label(7));
    h.name = label(2);
    h.hospitalNumber = label(0);
    h.slip = label(5);
    h.doctor = label(3);
    h.age = label(9);
    h.sex = label(10);
    return h;
}

// Needs admissionNumber and slip filled in beforehand. Station and nurse are overwritten with what
// the posted rows give, even where the caller had already set them.
void TakePostedStationAndIssuer(SlipHeader& h) {
    const PostedSlipRows rows =
        PostedSlipRowsOf(SlipPatient::InPatient, vb::Trim(h.admissionNumber), vb::Trim(h.slip));
    h.station = rows.station;
    h.nurse = rows.issuedBy;
}

QString StageOutPatientSlip(const QString& visit, const QString& slip, const QString& clientName) {
    // The lambda holds clientName by reference, so it must not be kept beyond this call.
    return RestageChargeSlip(visit, vb::Trim(slip), [&clientName](const DrugRecord& d) {
        return OutPatientSlipDescription(clientName, d.DrugName, d.Description, d.GenericName);
    });
}

void TakePostedStationAndIssuer(mdlMain::OutPatientSlip& h) {
    const PostedSlipRows rows =
        PostedSlipRowsOf(SlipPatient::OutPatient, vb::Trim(h.visit), vb::Trim(h.slip));
    h.station = rows.station;
    h.issuedBy = rows.issuedBy;
}

// Label texts can carry padding, so they are trimmed here and callers may pass them as shown.
mdlMain::SlipValues ChargeSlipValues(const SlipHeader& h) {
    return {
        {QStringLiteral("NAME"), vb::Trim(h.name)},
        {QStringLiteral("ADMNUM"), vb::Trim(h.admissionNumber)},
        {QStringLiteral("HOSPNUM"), vb::Trim(h.hospitalNumber)},
        {QStringLiteral("ROOM"), vb::Trim(h.room)},
        {QStringLiteral("ENCODER"), h.employeeName},
        {QStringLiteral("ISSUEDBY"), vb::Trim(h.nurse)},
        {QStringLiteral("TRANSTYPE"), h.transType},
        {QStringLiteral("INPUTUSERID"), h.hostId},
        {QStringLiteral("REFNUM"), vb::Trim(h.slip)},
        {QStringLiteral("DOCTOR"), vb::Trim(h.doctor)},
        {QStringLiteral("COMPANY"), h.company},
        {QStringLiteral("STATION"), h.station},
        {QStringLiteral("AGE"), vb::Trim(h.age)},
        {QStringLiteral("SEX"), vb::Trim(h.sex)},
        {QStringLiteral("HOSPITALNAME"), h.hospitalName},
        {QStringLiteral("HOSPITALADDRESS"), h.hospitalAddress},
        {QStringLiteral("DATEREQUEST"), vb::slipDateTimeText(h.now)},
        {QStringLiteral("PACKAGE"), h.package},
        {QStringLiteral("POSITION"), h.position},
    };
}

QList<PrescriptionLine> PrescriptionLines(const QString& patientNumber, const QString& doctorCode,
                                          PrescriptionKind kind) {
    // Requests has no branch of its own but is the fallback "0"; a kind added to the enum without
    // a branch here would list the request lines.
    db::Recordset rs =
        Db().call(QStringLiteral("INVENTORY..Pharma_GetPrescription"),
                  {vb::Trim(patientNumber), doctorCode,
                   kind == PrescriptionKind::TakeHome  ? QStringLiteral("1")
                   : kind == PrescriptionKind::Refills ? QStringLiteral("2")
                                                       : QStringLiteral("0")});
    QList<PrescriptionLine> out;
    for (; !rs.eof(); rs.moveNext()) {
        auto field = [&rs](const char* name) { return vb::Trim(rs.text(QLatin1String(name))); };
        // The struct is filled by position, so this order must follow its declaration. All members
        // are strings, and a swap would compile and print, say, the dosage as the quantity.
        out << PrescriptionLine{field("ItemName"),    field("ItemDesc"), field("Dosage"),   field("Quantity"),
                                field("PatientName"), field("Doctor"),   field("PRC"),      field("PTR"),
                                field("TIN"),         field("STwo"),     field("isDocSign")};
    }
    return out;
}

mdlMain::SlipValues PrescriptionValues(const PrescriptionLine& l) {
    return {
        {QStringLiteral("ITEMNAME"), vb::Trim(l.ItemName)},
        {QStringLiteral("ITEMDESC"), vb::Trim(l.ItemDesc)},
        {QStringLiteral("DOSAGE"), vb::Trim(l.Dosage)},
        {QStringLiteral("QUANTITY"), vb::Trim(l.Quantity)},
        {QStringLiteral("PATIENTNAME"), vb::Trim(l.PatientName)},
        {QStringLiteral("DOCTOR"), vb::Trim(l.Doctor)},
        {QStringLiteral("PRC"), vb::Trim(l.PRC)},
        {QStringLiteral("PTR"), vb::Trim(l.PTR)},
        {QStringLiteral("TIN"), vb::Trim(l.TIN)},
        {QStringLiteral("S2"), vb::Trim(l.STwo)},
        {QStringLiteral("ISDOCTOR"), vb::Trim(l.isDocSign)},
    };
}

void PrintPrescription(const PrescriptionLine& line, const QString& patientNumber, int sheet, int sheets) {
    QString job = vb::Trim(patientNumber);
    if (sheets > 1) job += QStringLiteral(" (%1 of %2)").arg(sheet).arg(sheets);
    mdlMain::PrintReportFile(mdlMain::gClientReportPath + QStringLiteral("\\DocPrescription.rpt"),
                             PrescriptionValues(line), nullptr, job);
}

// A sheet that fails ends the run with its AppError: the sheets before it are printed and reported
// through `printed`, the later ones are not tried, and no count is returned. `printed` may be
// empty.
int PrintPrescriptions(const QList<PrescriptionLine>& sheets, const QString& patientNumber,
                       const std::function<void()>& printed) {
    int count = 0;
    for (const PrescriptionLine& line : sheets) {
        // The count goes up before the call, so it doubles as the sheet number, starting at 1.
        PrintPrescription(line, patientNumber, ++count, int(sheets.size()));
        if (printed) printed();
    }
    return count;
}

QString SignatureFile() {
    return reports::localPath(mdlMain::gClientReportPath + QStringLiteral("\\DocSign.bmp"));
}

bool LoadDoctorSignature(const QString& doctorCode, const QString& file) {
    // Stays false on a missing picture, an empty one, a failed write or a database error, and each
    // of these leads to the removal at the end.
    bool written = false;
    try {
        const QVariant picture = Db().scalar(
            QStringLiteral(
                "SELECT DbImage FROM Build_File.tbdbimage WHERE IDKey = ? AND FieldName = 'Doctor Sign' "
                "LIMIT 1"),
            {vb::Trim(doctorCode)});
        if (!picture.isNull()) {
            const QByteArray bytes = picture.toByteArray();
            QFile out(file);
            // Truncate drops the rest of a longer earlier picture. A short write counts as a
            // failure, so a cut-off picture is not left to print.
            written = !bytes.isEmpty() && out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                      out.write(bytes) == bytes.size();
            out.close();
        }
    } catch (const AppError&) {
        written = false;
    }
    // No signature of this doctor: none prints, rather than the signature
    // an earlier print left.
    if (!written) QFile::remove(file);
    return written;
}

}  // namespace records
