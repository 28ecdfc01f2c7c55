// What the management reports read that a plain query cannot give them: the
// income summary the date-range dialog prepares before it shows the income
// summary reports and the census of a station with each patient's age.

#include <QDate>
#include <QList>
#include <QRegularExpression>

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"

namespace hospitaldb::procs {

namespace {

// A period argument: a date value, or the text "mm/dd/yyyy" (a time, with
// fractions of a second, may follow).  Only the day counts.
QDate dayArg(const db::ProcCall& call, int index) {
    const QVariant v = call.arg(index);
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) return vb::fromDb(v).date();
    static const QRegularExpression fraction(QStringLiteral("(\\d:\\d\\d:\\d\\d)\\.\\d+"));
    const QString text = call.text(index).replace(fraction, QStringLiteral("\\1"));
    QDateTime d = vb::parseDateText(text);
    if (!d.isValid()) d = vb::fromDb(vb::Trim(text));
    return d.date();
}

// ---- The income summary.  Every procedure works on the calling
// workstation's rows only.

enum Section { InPatient = 1, OutPatient = 2, CashSales = 3, ChargeAccounts = 4 };

QString sectionName(Section s) {
    switch (s) {
        case InPatient:
            return QStringLiteral("IN-PATIENT");
        case OutPatient:
            return QStringLiteral("OUT-PATIENT");
        case CashSales:
            return QStringLiteral("CASH SALES");
        case ChargeAccounts:
            return QStringLiteral("CHARGE ACCOUNTS (INCLUDED ABOVE)");
    }
    return QString();
}

void clearSummary(db::ProcCall& call, bool cashOnly) {
    if (cashOnly)
        call.db.execute(QStringLiteral("DELETE FROM Inventory.tbPharmaIncomeSummary WHERE HostID = ? AND "
                                       "SectionOrder = ?"),
                        {call.hostId(), int(CashSales)});
    else
        call.db.execute(QStringLiteral("DELETE FROM Inventory.tbPharmaIncomeSummary WHERE HostID = ?"),
                        {call.hostId()});
}

// Adds the rows of one section from a query that returns, per category,
// LineOrder, Category, Documents, Gross (issued, before its discounts),
// Amount (issued, as posted: net of its discounts), Returns, Adjustments
// (what the corrections took away) and Discount, so that a row reads
// across: Net, what stays charged, is the gross less returns, corrections
// and discounts.
void addSection(db::ProcCall& call, Section section, const QDate& from, const QDate& to, const QString& sql,
                const db::Params& params) {
    db::Recordset rs = call.db.query(sql, params);
    for (; !rs.eof(); rs.moveNext()) {
        auto money = [&](const char* name) {
            const QVariant v = rs.field(QLatin1String(name));
            return v.isNull() ? 0.0 : vb::CDbl(v);
        };
        // A part with nothing in the period gives no row; one with only
        // returns or corrections (of sales made before it) does, and so does
        // one whose replacement gave as much as it took back less a discount.
        if (rs.field(QStringLiteral("Documents")).toInt() == 0 && money("Amount") == 0 &&
            money("Returns") == 0 && money("Adjustments") == 0 && money("Discount") == 0)
            continue;
        const double gross = money("Gross");
        const double net = gross - money("Returns") - money("Adjustments") - money("Discount");
        call.db.execute(
            QStringLiteral(
                "INSERT INTO Inventory.tbPharmaIncomeSummary (HostID, StartDate, EndDate, "
                "SectionOrder, Section, LineOrder, Category, Documents, Gross, Returns, Adjustments, "
                "Discount, Net) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {call.hostId(), QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)), int(section),
             sectionName(section), rs.field(QStringLiteral("LineOrder")).toInt(),
             rs.text(QStringLiteral("Category")), rs.field(QStringLiteral("Documents")).toInt(), gross,
             money("Returns"), money("Adjustments"), money("Discount"), net});
    }
}

// Patients' charges by item class: medicines (classes A, B and C) and
// medical supplies.  Cash sales of transcribed orders are left to the cash
// section.
const QString kChargeColumns = QStringLiteral(
    "COUNT(DISTINCT CASE WHEN COALESCE(s.DocKind, 0) NOT IN (2, 3) THEN s.RefNum END) AS Documents, "
    "SUM(CASE WHEN COALESCE(s.DocKind, 0) NOT IN (2, 3) THEN s.Amount + COALESCE(s.Discount, 0) ELSE 0 END) "
    "AS "
    "Gross, "
    "SUM(CASE WHEN COALESCE(s.DocKind, 0) NOT IN (2, 3) THEN s.Amount ELSE 0 END) AS Amount, "
    "SUM(CASE WHEN s.DocKind = 2 THEN s.Amount ELSE 0 END) AS Returns, "
    "SUM(CASE WHEN s.DocKind = 3 THEN s.Amount ELSE 0 END) AS Adjustments, "
    "SUM(CASE WHEN COALESCE(s.DocKind, 0) NOT IN (2, 3) THEN COALESCE(s.Discount, 0) ELSE 0 END) AS "
    "Discount ");
const QString kItemClass =
    QStringLiteral("CASE WHEN COALESCE(m.ClassID, '') IN ('A', 'B', 'C') THEN 1 ELSE 2 END");

void loadPatients(db::ProcCall& call, Section section) {
    const QDate from = dayArg(call, 0), to = dayArg(call, 1);
    const QString kind = section == OutPatient ? QStringLiteral("s.PatientType = 'O'")
                                               : QStringLiteral("COALESCE(s.PatientType, '') <> 'O'");
    addSection(
        call, section, from, to,
        QStringLiteral("SELECT %1 AS LineOrder, CASE WHEN %1 = 1 THEN 'Medicines' ELSE 'Medical "
                       "Supplies' END AS Category, %2"
                       "FROM Inventory.tbInvStockcard s LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = "
                       "s.ItemID WHERE s.TransDate >= ? AND s.TransDate < ? AND s.CashIDnum IS NULL AND "
                       "%3 GROUP BY %1 ORDER BY 1")
            .arg(kItemClass, kChargeColumns, kind),
        {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
}

// The pharmacy's cash, one row a line, each counted on its own day at its
// own amount, so that a day once reconciled never changes afterwards:
//  1  a counter assessment's line, on the day the cashier was paid;
//  2  a transcription sale's line, on the day it was sold, at what it sold
//     for, whatever later came back of it;
//  3  a replacement's line, on the day of the replacement: the receipt's
//     lines it took back at minus what they sold for, and the lines it gave
//     (the stock card's lines under the receipt that are no sale's own),
//     each before and after the type A discount it gave them;
//  4  a cash credit advice's line, on its day, at minus its amount, in the
//     shift it was made in (none for those made before the advices kept
//     their shift: a report of one shift leaves them out).
// Every line has Gross before its discount, Discount, and Amount after it.
// Sales are 1 and 2, the returns 4 and the corrections 3: the corrections
// are the Gross of 3 (what a replacement took back less what it gave
// before its discount, whose discount is among the Discounts), so that a
// period's gross sales, less all its discounts and its returns, plus its
// corrections, is what it took in: the sum of Amount.  Document is what the
// line is ("O.R.", "Replacement", "Credit Advice") and DocNo its number (a
// replacement goes under its receipt's); Receipt is the receipt a line
// belongs to, Senior 1 for a senior citizen's purchase (what a replacement
// gave on a senior's receipt among them), UserID who made the document (who
// assessed a counter sale).  Read as a table with the period on TransDate,
// which each part's own index serves.
const QString kCashSales = QStringLiteral(
    "SELECT a.PaidDate AS TransDate, 1 AS Source, 'O.R.' AS Document, a.ORNumber AS DocNo, "
    "a.ORNumber AS Receipt, a.RefNum AS Reference, a.PatientName AS Buyer, a.ItemID, a.Quantity, "
    "COALESCE(a.Discount, 0) AS Discount, a.Amount + COALESCE(a.Discount, 0) AS Gross, a.Amount, a.Shift, "
    "COALESCE(a.SCNumber, '') AS SCNumber, "
    "CASE WHEN COALESCE(a.SCNumber, '') <> '' THEN 1 ELSE 0 END AS Senior, a.AssessmentLineID AS LineID, "
    "a.UserID "
    "FROM Billing.tbCashAssessment a "
    "WHERE a.RevenueID = 'PH' AND a.PaidDate IS NOT NULL AND COALESCE(a.Status, '') <> 'R' "
    "UNION ALL "
    "SELECT c.TransDate, 2, 'O.R.', c.CISlip, c.CISlip, c.InvoiceRef, c.PatientName, c.ItemID, c.Quantity, "
    "COALESCE(c.Discount, 0), c.Amount + COALESCE(c.Discount, 0), c.Amount, c.Shift, '', "
    "COALESCE(c.IsSenior, 0), c.CashLineID, c.UserID "
    "FROM Inventory.tbPharmaCashStockCard c "
    "UNION ALL "
    "SELECT s.TransDate, 3, 'Replacement', s.RefNum, s.RefNum, "
    "(SELECT MIN(p.InvoiceRef) FROM Inventory.tbPharmaCashStockCard p WHERE p.CISlip = s.RefNum), "
    "(SELECT MIN(p.PatientName) FROM Inventory.tbPharmaCashStockCard p WHERE p.CISlip = s.RefNum), "
    "s.ItemID, s.Quantity, COALESCE(s.Discount, 0), s.Amount + COALESCE(s.Discount, 0), s.Amount, s.Shift, "
    "'', CASE WHEN s.Quantity > 0 AND (SELECT MAX(p.IsSenior) FROM Inventory.tbPharmaCashStockCard p "
    "WHERE p.CISlip = s.RefNum) = 1 THEN 1 ELSE 0 END, s.StockCardID, s.UserID "
    "FROM Inventory.tbInvStockcard s "
    "WHERE s.CashIDnum IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Inventory.tbPharmaCashStockCard x "
    "WHERE x.StockCardID = s.StockCardID) "
    "UNION ALL "
    "SELECT ca.TransDate, 4, 'Credit Advice', ca.AdviseNo, ca.ORNumber, ca.ORNumber, ca.Payee, ca.ItemID, "
    "-ca.Quantity, 0, -ca.Amount, -ca.Amount, ca.Shift, '', 0, ca.CreditAdviseID, ca.UserID "
    "FROM Billing.tbCashCreditAdvise ca WHERE ca.DeptCode = 'PH'");

// What the buyers paid, by the rule above: counter assessments, and the
// cash sales of transcribed orders with the credit advices (returns) and
// replacements (corrections, taken away: the Gross of 3 negated) of their
// receipts.  Documents are receipts.
void loadCash(db::ProcCall& call) {
    const QDate from = dayArg(call, 0), to = dayArg(call, 1);
    const QDateTime start(from, QTime(0, 0)), end(to.addDays(1), QTime(0, 0));
    addSection(
        call, CashSales, from, to,
        QStringLiteral(
            "SELECT y.Part AS LineOrder, CASE WHEN y.Part = 1 THEN 'Counter Assessments' ELSE "
            "'Transcription Sales' END AS Category, "
            "COUNT(DISTINCT CASE WHEN y.Source IN (1, 2) THEN y.DocNo END) AS Documents, "
            "SUM(CASE WHEN y.Source IN (1, 2) THEN y.Gross ELSE 0 END) AS Gross, "
            "SUM(CASE WHEN y.Source IN (1, 2) THEN y.Amount ELSE 0 END) AS Amount, "
            "SUM(CASE WHEN y.Source = 4 THEN -y.Amount ELSE 0 END) AS Returns, "
            "SUM(CASE WHEN y.Source = 3 THEN -y.Gross ELSE 0 END) AS Adjustments, "
            "SUM(y.Discount) AS Discount "
            "FROM (SELECT CASE WHEN x.Source = 1 THEN 1 ELSE 2 END AS Part, x.Source, x.DocNo, x.Gross, "
            "x.Amount, x.Discount FROM (%1) x WHERE x.TransDate >= ? AND x.TransDate < ?) y "
            "GROUP BY y.Part ORDER BY 1")
            .arg(kCashSales),
        {start, end});
}

// Patients' charges by the company account they were charged to: the
// visit's account for an out-patient (a return line carries none of its
// own), the admission's for an in-patient.  Patients on their own account
// are left out.
void loadAccounts(db::ProcCall& call) {
    const QDate from = dayArg(call, 0), to = dayArg(call, 1);
    addSection(
        call, ChargeAccounts, from, to,
        QStringLiteral("SELECT 0 AS LineOrder, co.Company AS Category, %1"
                       "FROM Inventory.tbInvStockcard s "
                       "LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = s.IdNum "
                       "LEFT JOIN Patient_Data.tbOutPatient v ON v.IDNum = s.IdNum "
                       "JOIN Build_File.tbCoCompany co ON co.AccountNum = CASE WHEN s.PatientType = 'O' "
                       "THEN COALESCE(v.AccountNum, s.AccountNum) ELSE p.AccountNum END "
                       "WHERE s.TransDate >= ? AND s.TransDate < ? AND s.CashIDnum IS NULL "
                       "GROUP BY co.Company ORDER BY 2")
            .arg(kChargeColumns),
        {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
}

}  // namespace

void registerReportProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The cash of a period as every cash report and the income summary count
    // it (the rule above), read by the report files as
    // <rows name="Inventory.Pharma_CashSales"/>.
    db::RowSourceRegistry::add(QStringLiteral("Inventory.Pharma_CashSales"), kCashSales);

    // ---- Income-summary preparation.  Each client runs its own sequence
    // (a clearing procedure, then loaders with the period); what they leave
    // is read by the income summary reports through
    // Pharma_IncomeSummaryReport.
    for (const char* name :
         {"Inventory.dbo.PharmaIncomeSummary_Delete", "Inventory.dbo.PharmaIncomeSummary_Clear",
          "Inventory.dbo.PharmaIncomeSummary_Delete_Ver1"})
        ProcedureRegistry::add(QString::fromLatin1(name), [](ProcCall& call) { clearSummary(call, false); });
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_IncomeSummaryDeleteCash"),
                           [](ProcCall& call) { clearSummary(call, true); });

    // In- and out-patients and cash sales.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Load"), [](ProcCall& call) {
        loadPatients(call, InPatient);
        loadPatients(call, OutPatient);
        loadCash(call);
    });
    // In- and out-patients only; the cash part comes from a loader of its own.
    for (const char* name :
         {"Inventory.dbo.PharmaIncomeSummary_Load_Ver1", "Inventory.dbo.PharmaIncomeSummary_Load_InAndOut"})
        ProcedureRegistry::add(QString::fromLatin1(name), [](ProcCall& call) {
            loadPatients(call, InPatient);
            loadPatients(call, OutPatient);
        });
    for (const char* name :
         {"Inventory.dbo.PharmaIncomeSummary_Load_Two_Ver1", "Inventory.dbo.PharmaIncomeSummary_Load_Cash"})
        ProcedureRegistry::add(QString::fromLatin1(name), [](ProcCall& call) { loadCash(call); });
    // The second part of one client's statement: the charges by account.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Load_Two"),
                           [](ProcCall& call) { loadAccounts(call); });

    // The summary rows the calling workstation prepared, section by section.
    // The charge accounts break down charges the patients' sections hold
    // already, so IncomeGross and IncomeNet, which the statement totals,
    // leave them out.  Corrections is what the corrections did to the net
    // (Adjustments, what they took away, negated): a replacement that gave
    // more than it took back adds.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_IncomeSummaryReport"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT SectionOrder, Section, LineOrder, Category, Documents, Gross, Returns, "
                           "Adjustments, -Adjustments AS Corrections, Discount, Net, CASE WHEN SectionOrder "
                           "= ? THEN 0 ELSE Gross END AS "
                           "IncomeGross, CASE WHEN SectionOrder = ? THEN 0 ELSE Net END AS IncomeNet "
                           "FROM Inventory.tbPharmaIncomeSummary WHERE HostID = ? "
                           "ORDER BY SectionOrder, LineOrder, Category, SummaryLineID"),
            {int(ChargeAccounts), int(ChargeAccounts), call.hostId()});
    });

    // ---- The patients of one station on one day (admitted by the end of
    // the day and not discharged before it), with their age on that day.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_CensusByStation"), [](ProcCall& call) {
        const QDate day = dayArg(call, 0);
        db::Recordset rs = call.db.query(
            QStringLiteral(
                "SELECT p.IDNum, p.HospNum, TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, "
                "'') "
                "|| ' ' || COALESCE(m.MiddleName, '')) AS PatientName, m.Sex, m.BirthDate, p.RoomID, r.Room, "
                "p.AdmDate, TRIM(COALESCE(d.FirstName, '') || ' ' || COALESCE(d.LastName, '')) AS Doctor, "
                "COALESCE(co.Company, '') AS Company, st.Station "
                "FROM Patient_Data.tbPatient p "
                "LEFT JOIN Build_File.tbCoStation st ON st.StationID = p.StationID "
                "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                "LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID "
                "LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = p.DoctorID "
                "LEFT JOIN Build_File.tbCoCompany co ON co.AccountNum = p.AccountNum "
                "WHERE p.StationID = ? AND p.AdmDate < ? AND (p.DcrDate IS NULL OR p.DcrDate >= ?) "
                "ORDER BY COALESCE(p.RoomID, ''), PatientName, p.IDNum"),
            {key(call, 1), QDateTime(day.addDays(1), QTime(0, 0)), QDateTime(day, QTime(0, 0))});
        QList<QVariantList> rows;
        for (; !rs.eof(); rs.moveNext())
            rows.append({rs.field(QStringLiteral("IDNum")), rs.field(QStringLiteral("HospNum")),
                         rs.field(QStringLiteral("PatientName")), rs.field(QStringLiteral("Sex")),
                         ageOn(rs.field(QStringLiteral("BirthDate")), day),
                         rs.field(QStringLiteral("RoomID")), rs.field(QStringLiteral("Room")),
                         rs.field(QStringLiteral("AdmDate")), rs.field(QStringLiteral("Doctor")),
                         rs.field(QStringLiteral("Company")), rs.field(QStringLiteral("Station"))});
        call.result = db::Recordset::fromRows(
            {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("PatientName"),
             QStringLiteral("Sex"), QStringLiteral("Age"), QStringLiteral("RoomID"), QStringLiteral("Room"),
             QStringLiteral("AdmDate"), QStringLiteral("Doctor"), QStringLiteral("Company"),
             QStringLiteral("Station")},
            rows);
    });
}

}  // namespace hospitaldb::procs
