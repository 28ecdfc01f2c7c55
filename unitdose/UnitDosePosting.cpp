#include "unitdose/UnitDosePosting.h"

#include <QStringList>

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
    }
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
