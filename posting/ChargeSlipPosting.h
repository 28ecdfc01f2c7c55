#pragma once

// Posting a charge slip: the one way every screen that issues medicines
// under a charge slip writes it (unit dose now; the manual charge, request
// and take-home screens as they come).  No widget: the screen gathers its
// lines and shows the answer.
//
// What a screen does:
//
//     posting::ChargeSlipPosting slip;
//     slip.counter = DocumentCounters::dispensingChargeSlipCounter();  // the slip's series
//     slip.isUsed = mdlMain::IsChargeSlipUsed;                     // numbers taken already
//     for (each line the save posts) slip.lines << StockCardPosting{...};  // refNum left empty
//     slip.afterLine = [&](int i, const QString& number) { ...the line's posted mark... };
//     slip.afterLines = [&](const QString& number) { ...the save's other writes... };
//     const QString number = posting::PostChargeSlip(c, slip);
//
// PostChargeSlip runs the whole save in one transaction on `c`, its
// statements sent together (db::Pipeline), in this order: claims the
// waiting work the slip takes (`claim`: the requests it serves, the day's
// doses it issues), claims the slip number (db::claimNumber: the counter
// row locked, numbers `isUsed` finds skipped, the counter moved past the
// number), writes the lines on the stock card under that number through
// the drug library's posting procedure (Inventory.Drug_AppendStockCards,
// which also moves the stock, one statement for each table), runs
// afterLine for each line, then afterLines, and commits.  The claims and
// the counter's read go to the server in one round trip, `isUsed` in
// another, the writes and the COMMIT in a third, so that the save costs
// about the same whatever its lines, and the counter and the items' stock
// rows, which the other workstations' saves need, are held from the round
// trip that takes them to the COMMIT.  The callbacks therefore write
// through db::Pipeline::write (a claim with a check of the rows it
// changed): a statement run otherwise is sent at once, with what waits
// before it, which costs it a round trip of its own.  All of it lands or
// none of it does: a failure anywhere (a line refused, a mark that cannot
// be written, the connection lost) rolls everything back, the counter
// included, and passes the AppError on for the screen to report.  A save
// that loses a deadlock or a serialization conflict is run again
// (db::retryOnConflict), so the callbacks must do the same thing when run
// again: they only write, inside the transaction.
//
// A slip without lines claims no number: afterLines then runs alone (for
// example the unit-dose discontinuations of a save that issues nothing) and
// the answer is "".
//
// A save of several slips (posting::PostSlipWalks) posts each inside its own
// transaction: the slip is then part of that transaction, which commits or
// rolls back all of them, and runs them again after a conflict.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/db/NumberCounter.h"
#include "platform/db/ValueCheck.h"
#include "platform/libraries/StockCardPosting.h"

namespace db {
class Connection;
}

namespace posting {

struct ChargeSlipPosting {
    // The series the slip's number comes from, and the test of a number
    // already used (none: every number of the counter is free).
    db::NumberCounter counter;
    std::function<bool(const QString&)> isUsed;
    // A slip that goes on under a number of its own (the take-home slip the
    // patient's rows already carry): run first in the transaction, its
    // answer is the slip's number and no number is claimed.  Without it, or
    // when it answers "", the counter's next free number is claimed.
    std::function<QString()> ownNumber;
    // Claims the waiting work the slip takes, before the number: each claim
    // is a statement whose effect is checked (the rows it changed, through
    // db::Pipeline::write's check, or a row locked and read again).  Work
    // another workstation took first throws AppError dbErrWorkTaken saying
    // what was done, and nothing of the save stays.
    std::function<void()> claim;
    // The stock-card lines, in the order they are posted.  Their refNum is
    // the claimed number, whatever they hold.
    QList<StockCardPosting> lines;
    // Whether the lines' quantities and amounts may be below zero: only a
    // slip that takes a sale back by posting it negated (the medicine
    // replacement) has them.
    db::Sign sign = db::Sign::NotNegative;
    // The supervisor who approved the save, written on each stock-card line
    // after afterLine (VerifyID); empty when no approval was asked, and then
    // nothing is written unless emptyApprover says so.
    QString approver;
    // An empty approver is written too, as empty text (the company
    // out-patient slip records that nobody approved it).
    bool emptyApprover = false;
    // Run for line `index` (0-based) once the lines are written, and after
    // the last one, with the slip's number; both inside the transaction.
    std::function<void(int index, const QString& slip)> afterLine;
    std::function<void(const QString& slip)> afterLines;
    // What the save posts, as its messages name it
    // (db::Connection::describeSave); by default a charge slip of the
    // lines' patient for their amount.
    QString kind;
    QString description;
};

// The name of the drug library's posting procedure, and of its form that
// posts several lines (their values one line after another).
inline const QString kAppendStockCard = QStringLiteral("Inventory.Drug_AppendStockCard");
inline const QString kAppendStockCards = QStringLiteral("Inventory.Drug_AppendStockCards");

// Posts the slip as described above and answers its number ("" when it had
// no lines).  Every line is checked first (CheckStockCardLine): a refused
// one throws with nothing written.
QString PostChargeSlip(db::Connection& c, const ChargeSlipPosting& slip);

// What the pharmacist is told when a document was saved under another
// number than the one the screen showed before the save (another
// workstation took that number meanwhile), the one form every screen uses:
// "Credit memo # CM000106 was taken by another workstation.  These lines
// were saved under credit memo # CM000107."  Empty when the screen showed
// none (or kNumberAtNextSave) or the same number (blanks, and the zeros that
// lead the digits after the series' letters, aside: "PH57" and "PH00000057"
// are one number).
QString ChangedNumberMessage(const QString& document, const QString& shown, const QString& posted);

// What a screen shows in place of its next number when it cannot read it
// (another program holds the SQLite data folder): the number is taken when
// the lines are saved.
inline const QString kNumberAtNextSave = QStringLiteral("at the next save");
// The same for the first charge slip of a save.
QString ChangedSlipNumberMessage(const QString& shown, const QString& posted);
// What the pharmacist is told when a save posted lines an earlier save of
// his left under a new number, which the screen did not show.
QString SavedUnderSlipMessage(const QString& posted);

// What a save reads of an item in the drug catalogue: its selling prices.
struct CataloguePrices {
    double in = 0;   // the in-patient selling price
    double out = 0;  // the out-patient selling price
};
// The catalogue's search of a line's item, as the screen hands it to the
// save (the drug library lies above the saves; posting/CatalogueSearch.h
// makes one of it): the item's prices, or nothing when the catalogue does
// not find the item.
using FindPrices = std::function<std::optional<CataloguePrices>(const QString& code)>;
// The same for the items of all of a save's lines at once, asked once
// before the save (posting/CatalogueSearch.h makes one of it): the prices of
// the codes of `codes` the catalogue finds, by the code given.
using FindAllPrices = std::function<QHash<QString, CataloguePrices>(const QStringList& codes)>;
// The catalogue's look-up of a slip's items at the location, asked once for
// all the lines a save may take (posting/CatalogueSearch.h makes one of it):
// the codes of `codes` the location holds, as given.
using ItemsFound = std::function<QSet<QString>(const QStringList& codes)>;

// Logs the pharmacist's answer to the stock prompt of a line posted
// (Inventory..sp_Pharma_LogChoice), with the line's item, quantity and
// stock as the grid shows them and the employee posting; nothing when the
// prompt was not shown (no answer).
void LogStockChoice(db::Connection& c, const QString& choice, const QString& itemCode,
                    const QString& quantity, const QString& stock, const QString& employee);

// Refuses, before anything is written, a stock-card line with a figure that
// is not a finite number, below zero where `sign` does not allow it, beyond
// its column or beyond what the screens take (a quantity of none, or above
// the grids' five digits; an amount or discount beyond the grids' money; a
// returned line's issued quantity of none; a shift the hospital does not
// have), or a text longer than its column or holding a NUL: throws AppError
// naming the field (db::ValueCheck, core/PostedFigures.h).  Every document
// that posts stock-card lines checks them with this.
void CheckStockCardLine(const StockCardPosting& line, db::Sign sign = db::Sign::NotNegative);

// The discount a line charged net of its senior-citizen discount stores
// beside its amount, so that every list of posted lines shows the amount,
// the discount and the total its slip printed: the amount before the
// discount less the amount charged, to the centavo; 0 for a line without
// the discount.
double DiscountTaken(bool discounted, double amountBefore, double charged);

}  // namespace posting
