#include "unitdose/UnitDosePosting.h"

#include <QStringList>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "posting/ChargeSlipPosting.h"

namespace unitdose {

namespace {

// Stock-card lines of unit doses: the transaction code read back by the
// issued-today check, and the source kind of the posting.
const QString kTransCode = QStringLiteral("UD");
constexpr qint16 kUnitDoseSource = 2;

}  // namespace

UnitDoseSaved SaveUnitDose(db::Connection& c, const UnitDoseLines& lines, const UnitDoseSession& session,
                           const UnitDoseSaveRules& rules) {
    UnitDoseSaved saved;
    posting::ChargeSlipPosting slip;
    slip.counter = rules.counter;
    slip.isUsed = rules.isUsed;
    QStringList discontinued;
    QList<const UnitDoseLine*> issued;
    for (int row = 1; row <= lines.lineCount(); ++row) {
        if (!lines.CanSaveRow(row)) continue;
        const UnitDoseLine& l = lines.line(row);
        const std::optional<double> price = rules.priceIn(l.code);
        if (!price) {
            saved.skipped << row;
            continue;
        }
        if (l.isDiscontinued()) {
            discontinued << l.code;
            continue;
        }
        StockCardPosting p;
        p.hospNum = session.hospitalNumber;
        p.idNum = session.admissionNumber;
        p.itemId = l.code;
        p.transDate = session.now;
        p.quantity = l.quantityValue();
        p.amount = l.amountValue() > 0 ? l.amountValue() : l.quantityValue() * *price;
        p.userId = session.employeeCode;
        p.dosageId = l.dosage;
        p.locationId = session.locationId;
        p.roomId = session.roomNumber;
        p.shift = session.shift;
        p.transCode = kTransCode;
        p.remarks = l.remarks;
        p.sourceKind = kUnitDoseSource;
        p.hostId = session.hostId;
        slip.lines << p;
        issued << &l;
    }
    slip.claim = [&](const QString&) {
        for (const UnitDoseLine* l : issued) ClaimUnitDose(c, session.admissionNumber, *l, session.now);
    };
    slip.afterLines = [&](const QString&) {
        for (const QString& code : discontinued)
            c.call(QStringLiteral("Inventory.dbo.Drug_UpdateUnitDose"),
                   {session.admissionNumber, code, QStringLiteral("R"), session.userCode});
    };
    saved.slip = posting::PostChargeSlip(c, slip);
    saved.posted = int(slip.lines.size());
    saved.discontinued = int(discontinued.size());
    return saved;
}

namespace {

// The drug as the pharmacist knows it: the line's description.
QString drugOf(const UnitDoseLine& line) {
    return line.description.trimmed().isEmpty() ? line.code : line.description.trimmed();
}

}  // namespace

QString LastUnitDoseSlip(db::Connection& c, const QString& admission, const UnitDoseLine& line,
                         const QDateTime& now) {
    if (line.orderCode.isEmpty()) return QString();
    const db::Recordset today = c.query(
        QStringLiteral("SELECT RefNum FROM Inventory.tbInvStockcard WHERE IdNum = ? AND ItemID IN (?, ?) AND "
                       "TransDate >= ? AND TransCode = ? ORDER BY StockCardID DESC LIMIT 1"),
        {admission, line.orderCode, line.code, vb::dbDateTime(QDateTime(now.date(), QTime(0, 0))),
         kTransCode});
    return today.eof() ? QString() : vb::Trim(today.text(QStringLiteral("RefNum")));
}

void ClaimUnitDose(db::Connection& c, const QString& admission, const UnitDoseLine& line,
                   const QDateTime& now) {
    if (line.orderCode.isEmpty()) return;
    // The order's rows held first: two saves of one patient's order take
    // turns here, and the second reads what the first issued.  An order
    // stands until it is discontinued ("R"), as the list shows it.
    const bool stands =
        !c.query(QStringLiteral("SELECT OrderNum FROM Station.tbNurseUnitDose WHERE IdNum = ? AND ItemID = ? "
                                "AND COALESCE(TRIM(RecordStatus), '') <> 'R'") +
                     c.dialect().forUpdate(),
                 {admission, line.orderCode})
             .eof();
    if (!stands)
        throw AppError(
            QString(),
            QStringLiteral("The unit-dose order of %1 was discontinued meanwhile.").arg(drugOf(line)),
            dbErrWorkTaken);
    // A dose the pharmacist knows was issued is given again on purpose; one
    // issued since is not given twice unasked.
    const QString last = LastUnitDoseSlip(c, admission, line, now);
    if (last.isEmpty() || last == line.knownSlip) return;
    throw AppError(QString(), IssuedDoseMessage(drugOf(line), last), dbErrWorkTaken);
}

QList<IssuedDose> DosesIssuedSince(db::Connection& c, const QString& admission, const UnitDoseLines& lines,
                                   const QDateTime& now) {
    QList<IssuedDose> out;
    for (int row = 1; row <= lines.lineCount(); ++row) {
        if (!lines.CanSaveRow(row)) continue;
        const UnitDoseLine& l = lines.line(row);
        if (l.isDiscontinued()) continue;
        const QString last = LastUnitDoseSlip(c, admission, l, now);
        if (!last.isEmpty() && last != l.knownSlip) out.append({row, drugOf(l), last});
    }
    return out;
}

QString IssuedDoseMessage(const QString& drug, const QString& slip) {
    return QStringLiteral("Today's unit dose of %1 was already issued under charge slip %2.").arg(drug, slip);
}

QString IssueAgainQuestion(const QList<IssuedDose>& doses) {
    QStringList told;
    for (const IssuedDose& d : doses) told << IssuedDoseMessage(d.drug, d.slip);
    return told.join(QLatin1Char('\n')) + (doses.size() == 1
                                               ? QStringLiteral("\n\nDo you want to issue it again?")
                                               : QStringLiteral("\n\nDo you want to issue them again?"));
}

bool SlipHasLines(db::Connection& c, const QString& slip, const QString& admission) {
    return !c.query(QStringLiteral(
                        "SELECT 1 FROM Inventory.tbInvStockcard WHERE RefNum = ? AND IdNum = ? LIMIT 1"),
                    {vb::Trim(slip), vb::Trim(admission)})
                .eof();
}

QString SkippedLinesMessage(const QList<int>& skipped) {
    if (skipped.isEmpty()) return QString();
    QStringList rows;
    for (int row : skipped) rows << QString::number(row);
    if (rows.size() == 1)
        return QStringLiteral("The drug of line # %1 was not found.  The line was not saved.")
            .arg(rows.first());
    return QStringLiteral("The drugs of lines # %1 were not found.  These lines were not saved.")
        .arg(rows.join(QStringLiteral(", ")));
}

}  // namespace unitdose
