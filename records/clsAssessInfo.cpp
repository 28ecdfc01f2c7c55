/*
 * Looks up a registered buyer, and the item and charge details a counter sale needs, over the
 * shared connection from Db(). PatientInformationFound and GetMedicareType write into the object's
 * fields and answer whether a row was found; the other look-ups return their result and leave the
 * fields alone. No call needs an earlier one, but the fields keep the last match until another
 * replaces it.
 */
#include "records/clsAssessInfo.h"

#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"

namespace mdlMain {
AutoNew<clsAssessInfo> gAssessInfo;
}  // namespace mdlMain

using namespace mdlMain;

namespace {

QString source(const char* operation) {
    return QStringLiteral("clsAssessInfo.") + QLatin1String(operation);
}

db::Recordset cashAssessmentInfo(qint16 patientKind, qint16 searchKind, const QString& text) {
    return Db().call(QStringLiteral("Inventory..Pharma_CashAssessmentInfo"), {patientKind, searchKind, text});
}

// A count of zero or less closes the recordset, so a caller must check that it is open before
// reading rows.
db::Recordset rowsOrNothing(db::Recordset rs) {
    if (rs.recordCount() <= 0) rs.close();
    return rs;
}

}  // namespace

bool clsAssessInfo::PatientInformationFound(qint16 patientKind, qint16 searchKind, const QString& text) {
    return db::sourced(source("PatientInformationFound"), [&] {
        db::Recordset rs = cashAssessmentInfo(patientKind, searchKind, text);
        // Leaving before the first assignment keeps the previous buyer's identity after a miss, so
        // callers must go by the answer, not the fields. Only the first row is read, even when
        // several match.
        if (rs.eof()) return false;
        IDnumber = rs.text(QStringLiteral("IDNum"));
        HospNumber = rs.text(QStringLiteral("HospNum"));
        FirstName = rs.text(QStringLiteral("FirstName"));
        LastName = rs.text(QStringLiteral("LastName"));
        MiddleName = rs.text(QStringLiteral("MiddleName"));
        ZipCode = rs.text(QStringLiteral("ZipCode"));
        Barangay = rs.text(QStringLiteral("Barangay"));
        HouseStreet = rs.text(QStringLiteral("HouseStreet"));
        Address = rs.text(QStringLiteral("Address"));
        Sex = rs.text(QStringLiteral("Sex"));
        const QDateTime born = vb::fromDb(rs.field(QStringLiteral("BirthDate")));
        // An invalid date still overwrites the field with empty text; otherwise the last buyer's
        // birth date would stay beside the new name.
        BirthDate = born.isValid() ? vb::dateText(born) : QString();
        CivilStatus = rs.text(QStringLiteral("CivilStatusID"));
        return true;
    });
}

db::Recordset clsAssessInfo::PatientList(qint16 patientKind, qint16 searchKind, const QString& text) {
    return db::sourced(source("PatientList"),
                       [&] { return rowsOrNothing(cashAssessmentInfo(patientKind, searchKind, text)); });
}

db::Recordset clsAssessInfo::PatientListCashReturn(const QString& name) {
    return db::sourced(source("PatientListCashReturn"), [&] {
        return rowsOrNothing(Db().call(QStringLiteral("Inventory..Pharma_SearchCashTransbyName"),
                                       {name, QStringLiteral("PH")}));
    });
}

QString clsAssessInfo::GetGeneric(const QString& itemCode) {
    return db::sourced(source("GetGeneric"), [&] {
        db::Recordset rs = Db().call(QStringLiteral("Inventory.dbo.Pharma_GetGeneric"), {itemCode});
        return rs.eof() ? QString() : rs.text(QStringLiteral("Generic"));
    });
}

bool clsAssessInfo::GetMedicareType(const QString& code) {
    return db::sourced(source("GetMedicareType"), [&] {
        db::Recordset rs = Db().call(QStringLiteral("Inventory.dbo.Pharma_GetMedicareType"), {code});
        if (rs.eof()) return false;
        MedicareType = rs.text(QStringLiteral("MedicareType"));
        MedDescription = rs.text(QStringLiteral("Description"));
        return true;
    });
}

QString clsAssessInfo::GetPatientTotalCharges(const QString& patientId) {
    return db::sourced(source("GetPatientTotalCharges"), [&] {
        db::Recordset rs =
            Db().call(QStringLiteral("Inventory.dbo.Pharma_GetPatientTotalCharges"), {patientId});
        if (rs.eof()) return QStringLiteral("0.00");
        // Two decimals and no thousands separators: 1234.5 becomes 1234.50, the same shape as the
        // text returned when there is no row.
        return vb::Format(rs.number(QStringLiteral("TotalAmount")), QStringLiteral("########0.00"));
    });
}

double clsAssessInfo::GetMaxCharges() {
    return db::sourced(source("GetMaxCharges"), [&] {
        // COALESCE covers a row whose MaxCharges is Null and the eof test covers a table without
        // rows; both must give the same 3000.
        db::Recordset rs = Db().query(QStringLiteral(
            "SELECT COALESCE(MaxCharges, 3000) AS MaxCharges FROM Inventory.tbPharmaMaxCharges LIMIT 1"));
        return rs.eof() ? 3000.0 : rs.number(QStringLiteral("MaxCharges"));
    });
}
