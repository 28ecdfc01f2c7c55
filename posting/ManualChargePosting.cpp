/*
 * Turns the waiting lines of a charge grid into stock-card postings and writes them in one
 * database save. Candidate rows are picked in memory first, so a grid with nothing to take never
 * starts a save. Inside the save the reads go out together, the rows are cut into slips, and the
 * slips are checked, written and committed. PostChargeSave tracks lines by grid row number, which
 * lets it mark those same lines as posted once the save has returned.
 */
#include "posting/ManualChargePosting.h"

#include <QStringList>

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "posting/ChargeSlipPosting.h"

namespace posting {

// Posted lines count too: only the item code decides whether a line is looked at, so a zero on a
// line already saved also answers true.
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

ChargeSave PostChargeSave(db::Connection& c, ChargeLines& lines, const ManualCharge& m,
                          const ChargeSlipRules& rules) {
    QList<int> waiting;
    QStringList codes;
    bool newVisit = false;
    // A limit below 1 ends the loop at once and nothing is taken; further down, a limit of 0 would
    // give every line a slip of its own.
    for (int row = 1; row <= lines.lineCount() && rules.maxLines > 0; ++row) {
        const ChargeLine& l = lines.line(row);
        if (l.posted || l.code.isEmpty() || !lines.CanSaveRow(row)) continue;
        waiting << row;
        codes << l.code;
    }
    if (waiting.isEmpty()) return {};
    newVisit = m.patientId == kNewVisitPatient;
    const bool out = m.screen == ChargeScreen::OutPatient;
    ChargeSave saved;
    // The writes of a slip's line beside its stock-card row.
    const auto lineWrites = [&](const QList<int>& rows) {
        // `i` counts within one slip, from 0: for a slip of rows 4, 6 and 7, i = 1 is row 6. The
        // row list is copied because the slip keeps this callback after lineWrites has returned.
        return [&, rows](int i, const QString& number) {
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
                db::Pipeline::write(
                    c,
                    QStringLiteral("UPDATE Inventory.tbInvStockcard SET isDirectTransaction = ? "
                                   "WHERE RefNum = ? AND ItemID = ?"),
                    {m.directTransaction ? 1 : 0, number, item});
            if (!l.stockChoice.isEmpty() && rules.logChoice) rules.logChoice(l);
        };
    };
    saved = db::save(c, [&](db::Save& save) {
        ChargeSave s;
        // Its first round trip: the lines' items at the location, the
        // series' counter (and the visits', for a person without one).
        const auto found = rules.itemsFound ? rules.itemsFound(codes) : Later<QSet<QString>>();
        // The item look-up and the counter's read are both set up before sendReads, so they share
        // the round trip; found() is called only after it.
        SlipsOfSave posting(save, rules.counter, newVisit);
        save.sendReads();
        // The slips, in grid order: the lines whose items are held there,
        // at most a slip's lines to each.
        const QSet<QString> held = found ? found() : QSet<QString>();
        QList<ChargeSlipPosting> slips;
        for (int row : waiting) {
            if (found && !held.contains(lines.line(row).code)) continue;
            // A new slip starts when the last one is full: with a limit of 3, seven held lines
            // give slips of 3, 3 and 1. Lines not held were skipped above and take no place in a
            // slip.
            if (s.rows.isEmpty() || s.rows.last().size() >= rules.maxLines) s.rows.append(QList<int>());
            s.rows.last() << row;
        }
        for (const QList<int>& rows : s.rows) {
            ChargeSlipPosting slip;
            slip.counter = rules.counter;
            for (int row : rows) slip.lines << ChargeStockCardLine(m, lines.line(row));
            slip.afterLine = lineWrites(rows);
            slips << slip;
        }
        // Leaves before anything is written or committed when no line's item is held.
        if (slips.isEmpty()) return s;
        CheckChargeSlips(slips);
        // Its second: the slips, every line with its writes, the COMMIT.
        s.numbers = posting.write(slips);
        save.commit();
        return s;
    });
    // Committed: the lines are done.
    for (const QList<int>& rows : saved.rows)
        for (int row : rows) lines.line(row).posted = true;
    if (saved.numbers.isEmpty()) saved.rows.clear();
    return saved;
}

}  // namespace posting
