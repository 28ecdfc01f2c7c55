#include "requests/RequestPrint.h"

#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "records/PostedSlipReprint.h"
#include "requests/RequestPosting.h"

namespace requests {

QString ChargeSlipFile(RequestScreen screen, bool barCode) {
    if (screen == RequestScreen::InPatient)
        return barCode ? QStringLiteral("ChargeSlip_BarCode.rpt") : records::kChargeSlipFile;
    return barCode ? QStringLiteral("OPDChargeSlip_Barcode.rpt") : QStringLiteral("OPDChargeSlip.rpt");
}

QString FirstLineNurse(const RequestLines& lines) {
    return lines.lineCount() >= 1 ? vb::Trim(lines.line(1).nurse) : QString();
}

mdlMain::SlipValues OutPatientSlipValues(const OutPatientSlipHeader& h) {
    return {
        {QStringLiteral("NAME"), vb::Trim(h.name)},
        {QStringLiteral("ADMNUM"), vb::Trim(h.visitNumber)},
        {QStringLiteral("HOSPNUM"), vb::Trim(h.hospitalNumber)},
        {QStringLiteral("ROOM"), vb::Trim(h.doctor)},
        {QStringLiteral("ENCODER"), h.employeeName},
        {QStringLiteral("ISSUEDBY"), vb::Trim(h.nurse)},
        {QStringLiteral("TRANSTYPE"), QStringLiteral("CF")},
        {QStringLiteral("INPUTUSERID"), h.user},
        {QStringLiteral("REFNUM"), vb::Trim(h.slip)},
        {QStringLiteral("ACCOUNT"), vb::Trim(h.account)},
        {QStringLiteral("@REFNUMBER"), vb::Trim(h.slip)},
        {QStringLiteral("@IDNUM"), vb::Trim(h.visitNumber)},
        {QStringLiteral("@VARUSERID"), h.user},
        {QStringLiteral("STATION"), QString()},
        {QStringLiteral("AGE"), vb::Trim(h.age)},
        {QStringLiteral("SEX"), vb::Trim(h.sex)},
        {QStringLiteral("HOSPITALNAME"), h.hospitalName},
        {QStringLiteral("HOSPITALADDRESS"), h.hospitalAddress},
        {QStringLiteral("POSITION"), h.position},
    };
}

QString OutPatientSlipDescription(const QString& clientName, const QString& drugName,
                                  const QString& description, const QString& genericName) {
    if (clientName == QLatin1String("XEF") || genericName.isEmpty())
        return vb::Trim(drugName) + QLatin1Char(' ') + vb::Trim(description);
    return vb::Trim(genericName) + QLatin1Char(' ') + vb::Trim(description) + QStringLiteral(" (") +
           vb::Trim(drugName) + QLatin1Char(')');
}

void UpdateRequestQuantities(const QString& visitNumber, const RequestLines& lines) {
    db::Connection& c = mdlMain::Db();
    for (const RequestLine& l : lines.lines()) {
        if (!l.isOpen() || !l.issued || vb::Trim(l.requestNumber).isEmpty()) continue;
        c.execute(
            QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET Quantity = ? WHERE RequestNum = ? "
                           "AND IDNum = ? AND COALESCE(TRIM(RecordStatus), '') IN ('', ?)"),
            {*l.issued, vb::Trim(l.requestNumber), vb::Trim(visitNumber), kServedStatus});
    }
}

}  // namespace requests
