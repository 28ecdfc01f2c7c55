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

void ClaimUnitDose(db::Connection& c, const QString& admission, const UnitDoseLine& line,
                   const QDateTime& now) {
    if (line.orderCode.isEmpty()) return;
    const QString drug = line.description.trimmed().isEmpty() ? line.code : line.description.trimmed();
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
        throw AppError(QString(),
                       QStringLiteral("The unit-dose order of %1 was discontinued meanwhile.").arg(drug),
                       dbErrWorkTaken);
    // A dose shown issued already is given again on purpose.
    if (line.issuedAtLoad) return;
    const db::Recordset today = c.query(
        QStringLiteral("SELECT RefNum FROM Inventory.tbInvStockcard WHERE IdNum = ? AND ItemID IN (?, ?) AND "
                       "TransDate >= ? AND TransCode = ? ORDER BY StockCardID DESC LIMIT 1"),
        {admission, line.orderCode, line.code, vb::dbDateTime(QDateTime(now.date(), QTime(0, 0))),
         kTransCode});
    if (today.eof()) return;
    throw AppError(QString(),
                   QStringLiteral("Today's unit dose of %1 was already issued under charge slip %2.")
                       .arg(drug, vb::Trim(today.text(QStringLiteral("RefNum")))),
                   dbErrWorkTaken);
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
