/*
 * Finds one out-patient visit with a single joined query and turns its row into the values a
 * screen shows. The record's own inherited fields are the result: they are written only once a row
 * has been found, so a miss or a failing query leaves the visit held before in place.
 */
#include "platform/libraries/OutPatientRecord.h"

#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/PatientRecordText.h"

bool OutPatientRecord::Search(const QString& number) {
    db::Connection& c = db();
    // The left joins keep a visit whose patient, doctor or company has no row; inner joins would
    // report it as not found.
    db::Recordset rs =
        c.query(QStringLiteral(
                    "SELECT o.IDNum, o.HospNum, o.AccountNum, o.DoctorID, m.LastName, m.FirstName, "
                    "m.MiddleName, m.Sex, m.BirthDate, d.LastName AS DoctorLast, d.FirstName AS DoctorFirst, "
                    "d.MiddleName AS DoctorMiddle, o.PharmaSeniorDiscounted, co.Company "
                    "FROM Patient_Data.tbOutPatient o "
                    "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum "
                    "LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = o.DoctorID "
                    "LEFT JOIN Build_File.tbCoCompany co ON co.AccountNum = o.AccountNum "
                    "WHERE %1")
                    .arg(db::codeEquals(QStringLiteral("o.IDNum"))),
                {vb::Trim(number)});
    if (rs.eof()) return false;
    // Taken from the row, not from the argument, since the match ignores letter case: "26002002b"
    // leaves "26002002B" here.
    OPDNumber = db::storedCode(rs.field(QStringLiteral("IDNum")));
    HospitalNumber = rs.text(QStringLiteral("HospNum"));
    PatientName =
        patientrecord::personName(rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
                                  rs.text(QStringLiteral("MiddleName")));
    // The server's date counts, not the workstation's. Born 15 June 2000, a patient is 25 on 14
    // June 2026 and 26 the day after.
    Age = patientrecord::ageText(rs.field(QStringLiteral("BirthDate")), c.serverNow().date());
    Sex = rs.text(QStringLiteral("Sex"));
    DoctorCode = rs.text(QStringLiteral("DoctorID"));
    Doctor = patientrecord::doctorName(rs.text(QStringLiteral("DoctorLast")),
                                       rs.text(QStringLiteral("DoctorFirst")),
                                       rs.text(QStringLiteral("DoctorMiddle")));
    // Needed, with PatientName, before the account's name is chosen below: a company's name comes
    // first, then the patient's if both numbers agree, else none.
    AccountNumber = rs.text(QStringLiteral("AccountNum"));
    SeniorCitizen = rs.number(QStringLiteral("PharmaSeniorDiscounted")) != 0;
    // A visit on the patient's own account carries his own name.
    AccountName = !rs.isNull(QStringLiteral("Company")) ? rs.text(QStringLiteral("Company"))
                  : AccountNumber == HospitalNumber     ? PatientName
                                                        : QString();
    return true;
}
