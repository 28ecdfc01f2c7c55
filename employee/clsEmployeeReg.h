#pragma once

#include <QString>
#include <QVariant>

// The registration of a hospital employee as an out-patient, so that the
// employee medicines screen can charge the employee's visit.  The session
// holds one (mdlMain::gEmployeeReg), created on first use; the employees'
// list registers through it and the employee screen reads OPD_ID after the
// list closes.
//
// Everything runs on the session's connection; a database failure throws
// AppError (no source: the caller names itself) and changes nothing.
class clsEmployeeReg {
public:
    // Registers the employee (hospital number, trimmed) under the account
    // as a new out-patient visit: the visit number is drawn and the visit
    // written in one save (db::save: the visits' counter read, then the
    // number taken and the visit written with the COMMIT), with class "C"
    // (the value the employees' list passes), the session's employee as who
    // registered it, and the server's time.  OPD_ID then holds the visit
    // ("12345B").  Always true; a failure throws and leaves OPD_ID as it was.
    bool SaveData(const QString& hospitalNumber, const QString& accountNumber, const QString& cls);
    // Draws a new visit number (Patient_Data..sp_aopd_GetNewOPDID) and keeps
    // it for the registration.  Always true.  Called outside a transaction,
    // the number is used up at once.
    bool GetNewOPDID();
    // "" for an empty or blank value, the number's text for a numeric one,
    // the value's text otherwise.
    QString ToString(const QVariant& value) const;
    // The visit number of the last registration.
    QString OPD_ID;
    // Whether the account exists with the class ("S": an employees'
    // advances account).  The account and the class are compared as given.
    bool isValidAccount(const QString& accountNumber, const QString& cls);

private:
    double newNumber_ = 0;
};
