#include "posting/ManualChargePosting.h"

#include <QStringList>

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "posting/ChargeSlipPosting.h"

namespace posting {

bool HasZeroValueLine(const ChargeLines& lines) {
    for (const ChargeLine& l : lines.lines())
        if (!l.code.isEmpty() && (num(l.quantity) == 0 || num(l.amount) == 0)) return true;
    return false;
}

QList<int> UnpostedRows(const ChargeLines& lines) {
    QList<int> rows;
    for (int row = 1; row <= lines.lineCount(); ++row) {
        const ChargeLine& l = lines.line(row);
        if (!l.code.isEmpty() && !l.posted) rows << row;
    }
    return rows;
}

bool CheckUnPrinted(const ChargeLines& lines) {
    return !UnpostedRows(lines).isEmpty();
}

QString UnpostedLinesMessage(const QList<int>& rows) {
    QStringList numbers;
    for (int row : rows) numbers << QString::number(row);
    return QStringLiteral(
               "These lines were not saved: line %1.  Check that each has a dosage, a quantity and an "
               "amount, and that its item is stocked here.")
        .arg(numbers.join(QStringLiteral(", ")));
}

StockCardPosting ChargeStockCardLine(const ManualCharge& m, const ChargeLine& line) {
    return StockCardLineOf(m, m.screen == ChargeScreen::OutPatient, line);
}

ChargePass PostChargePass(db::Connection& c, ChargeLines& lines, const ManualCharge& m,
                          const ChargeSlipRules& rules) {
    ChargePass pass;
    ChargeSlipPosting slip;
    slip.counter = rules.counter;
    slip.isUsed = rules.isUsed;
    QList<int> waiting;
    QStringList codes;
    for (int row = 1; row <= lines.lineCount() && rules.maxLines > 0; ++row) {
        const ChargeLine& l = lines.line(row);
        if (l.posted || l.code.isEmpty() || !lines.CanSaveRow(row)) continue;
        waiting << row;
        codes << l.code;
    }
    const QSet<QString> found =
        rules.itemsFound && !codes.isEmpty() ? rules.itemsFound(codes) : QSet<QString>();
    QList<int> rows;
    for (int row : waiting) {
        if (rows.size() >= rules.maxLines) break;
        const ChargeLine& l = lines.line(row);
        if (rules.itemsFound && !found.contains(l.code)) continue;
        rows << row;
        slip.lines << ChargeStockCardLine(m, l);
    }
    if (rows.isEmpty()) return pass;

    const bool out = m.screen == ChargeScreen::OutPatient;
    slip.afterLine = [&](int i, const QString& number) {
        const ChargeLine& l = lines.line(rows.at(i));
        const QString item = vb::Trim(l.code);
        // The out-patient line records an empty approver as empty text.
        if (out || !m.approver.isEmpty())
            db::Pipeline::write(
                c,
                QStringLiteral("UPDATE Inventory.tbInvStockcard SET VerifyID = ? WHERE RefNum = ? "
                               "AND ItemID = ?"),
                {m.approver.isEmpty() ? QStringLiteral("") : m.approver, number, item});
        if (m.markDirectTransaction)
            db::Pipeline::write(c,
                                QStringLiteral("UPDATE Inventory.tbInvStockcard SET isDirectTransaction = ? "
                                               "WHERE RefNum = ? AND ItemID = ?"),
                                {m.directTransaction ? 1 : 0, number, item});
        if (!l.stockChoice.isEmpty() && rules.logChoice) rules.logChoice(l);
    };
    pass.number = PostChargeSlip(c, slip);
    // Committed: the lines are done.
    for (int row : rows) lines.line(row).posted = true;
    pass.rows = rows;
    return pass;
}

}  // namespace posting
