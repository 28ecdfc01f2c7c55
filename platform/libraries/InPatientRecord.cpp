/*
 * Loads one admission by its number and fills the record's public fields from a single joined
 * query. The row is checked before the first assignment, so a number that is not found leaves the
 * earlier admission whole. Names, age and billing date become display text here, the age being
 * reckoned against the server's clock.
 */
#include "platform/libraries/InPatientRecord.h"

#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/PatientRecordText.h"

bool InPatientRecord::LoadInfo(const QString& number) {
    db::Connection& c = db();
    // Only tbPatient must have a row: the left joins keep an admission that has no matching room,
    // doctor or company.
    db::Recordset rs = c.query(
        QStringLiteral(
            "SELECT p.IDNum, p.HospNum, p.StationID, s.Station, m.LastName, m.FirstName, m.MiddleName, "
            "m.Sex, m.BirthDate, d.LastName AS DoctorLast, d.FirstName AS DoctorFirst, "
            "d.MiddleName AS DoctorMiddle, p.DoctorID, p.RoomID, r.Room, p.BillingDate, co.Company, "
            "p.PharmaSeniorDiscounted "
            "FROM Patient_Data.tbPatient p "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID "
            "LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = p.DoctorID "
            "LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID "
            "LEFT JOIN Build_File.tbCoCompany co ON co.AccountNum = p.AccountNum WHERE %1")
            .arg(db::codeEquals(QStringLiteral("p.IDNum"))),
        {vb::Trim(number)});
    if (rs.eof()) return false;
    AdmissionNumber = db::storedCode(rs.field(QStringLiteral("IDNum")));
    HospitalNumber = rs.text(QStringLiteral("HospNum"));
    StationID = rs.text(QStringLiteral("StationID"));
    Station = rs.text(QStringLiteral("Station"));
    PatientName =
        patientrecord::personName(rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
                                  rs.text(QStringLiteral("MiddleName")));
    Doctor = patientrecord::doctorName(rs.text(QStringLiteral("DoctorLast")),
                                       rs.text(QStringLiteral("DoctorFirst")),
                                       rs.text(QStringLiteral("DoctorMiddle")));
    DoctorID = rs.text(QStringLiteral("DoctorID"));
    // A 1900-01-01 left by older systems reads as an open bill, like Null.
    const QDateTime billed = vb::fromDb(rs.field(QStringLiteral("BillingDate")));
    // A bill closed on 5 March 2024 gives "03/05/2024"; a Null or 1900-01-01 gives "01/01/1900",
    // so an open bill has one text however it was stored.
    Billed = billed.isValid() && billed.date() != QDate(1900, 1, 1)
                 ? vb::FormatDate(billed, QStringLiteral("mm/dd/yyyy"))
                 : QStringLiteral("01/01/1900");
    // RoomNumber takes the RoomID code and Room the joined description; RoomText puts the two
    // together.
    RoomNumber = rs.text(QStringLiteral("RoomID"));
    Room = rs.text(QStringLiteral("Room"));
    Age = patientrecord::ageText(rs.field(QStringLiteral("BirthDate")), c.serverNow().date());
    Sex = rs.text(QStringLiteral("Sex"));
    Company = rs.text(QStringLiteral("Company"));
    // Any mark other than zero counts as entitled.
    SeniorCitizen = rs.number(QStringLiteral("PharmaSeniorDiscounted")) != 0;
    return true;
}
