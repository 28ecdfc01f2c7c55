#pragma once

#include <QString>
#include <QStringList>

// The conditions the main window's work queues select their rows by.  The
// statements of the lists and the partial indexes that serve them
// (tables/SearchIndexes.cpp) take them from here, because a database uses a
// partial index only for a statement that states its condition word for
// word.

namespace hospitaldb::work_queues {

// Whose requests a list shows.
enum class Patients { Admitted, OutPatient };

// A request line addressed to the pharmacy and still open ('', ' ' or Null),
// for the list of `who`.  The line's PatientType keeps the other kind's lines
// out of the list's index; a line that does not say whose it is belongs to
// both, and the list's join with the admissions or the visits decides.
inline QString openPharmacyRequest(Patients who) {
    return QStringLiteral(
               "DepartmentID = 'PH' AND (RecordStatus IS NULL OR RecordStatus IN ('', ' ')) AND "
               "(PatientType IS NULL OR PatientType <> '%1')")
        .arg(who == Patients::Admitted ? QLatin1Char('O') : QLatin1Char('I'));
}

// The columns of that condition, whose values go together: almost every
// open line is an admission's, almost every out-patient's line is served.
// A server that keeps statistics of them together knows that the
// out-patients' open lines are few.
inline QStringList openRequestColumns() {
    return {QStringLiteral("DepartmentID"), QStringLiteral("RecordStatus"), QStringLiteral("PatientType")};
}

// A unit-dose order that still stands (not discontinued).
inline QString standingUnitDoseOrder() {
    return QStringLiteral("(RecordStatus IS NULL OR RecordStatus = '')");
}

// An admission whose patient has not been discharged.
inline QString currentAdmission() {
    return QStringLiteral("DcrDate IS NULL");
}

}  // namespace hospitaldb::work_queues
