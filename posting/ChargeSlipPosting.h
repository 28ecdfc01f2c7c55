#pragma once

// Posting charge slips: the one way every screen that issues medicines
// under a charge slip writes them (manual charges, company and employee
// medicines, request and take-home screens, unit dose, the replacement).
// No widget: the screen gathers its lines and shows the answer.
//
// What a screen does:
//
//     posting::ChargeSlipPosting slip;
//     slip.counter = DocumentCounters::dispensingChargeSlipCounter();  // the slip's series
//     for (each line the save posts) slip.lines << StockCardPosting{...};  // refNum left empty
//     slip.afterLine = [&](int i, const QString& number) { ...the line's posted mark... };
//     slip.afterLines = [&](const QString& number) { ...the save's other writes... };
//     const QString number = posting::PostChargeSlip(c, slip);
//
// PostChargeSlips posts several slips of one series as one save
// (db::save): all of them or none, their numbers told after.  Its first
// round trip reads the series' counter (a number for each slip, a visit
// number for each slip that charges a person without one) and what each
// slip reads (`read`); its second writes, in this order: the counter moved
// past the numbers, then for each slip the waiting work it takes (`claim`:
// the requests it serves, the day's doses it issues, each a write that
// checks what it finds, db::Expect), its lines on the stock card under its
// number through the drug library's posting procedure
// (Inventory.Drug_AppendStockCards, which also moves the stock, one
// statement for each table), afterLine for each line, then afterLines; and
// the COMMIT.  So a save costs two round trips whatever its lines and
// slips, and the counter and the items' stock rows, which the other
// workstations' saves need, are held for one round trip.  The callbacks
// therefore only write (db::Pipeline::write and check): a statement run
// otherwise is sent at once, with what waits before it, which costs it a
// round trip of its own.  All of it lands or none of it does: a failure
// anywhere rolls everything back, the counter included, and passes the
// AppError on for the screen to report.  A save is run again after a
// conflict, or when another workstation took its numbers (db::save), so
// the callbacks must do the same thing when run again.
//
// A slip without lines claims no number: its claim and afterLines run
// alone (for example the unit-dose discontinuations of a save that issues
// nothing) and its answer is "".
//
// A save that posts slips among other writes of its own (a request screen's
// revokes, the unit-dose orders) uses SlipsOfSave inside its db::save.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/db/NumberCounter.h"
#include "platform/db/Save.h"
#include "platform/db/ValueCheck.h"
#include "platform/libraries/StockCardPosting.h"

namespace db {
class Connection;
}

namespace posting {

struct ChargeSlipPosting {
    // The series the slip's number comes from (the counter's usedSql finds
    // the numbers already used).
    db::NumberCounter counter;
    // A slip that goes on under a number of its own (the take-home slip the
    // patient's rows already carry): run first in the transaction, its
    // answer is the slip's number and no number is claimed.  Without it, or
    // when it answers "", the counter's next free number is claimed.
    std::function<QString()> ownNumber;
    // Claims the waiting work the slip takes, before its lines: each claim
    // is a write that checks what it finds (db::Expect).  Work another
    // workstation took first is told by the Expect's refusal
    // (AppError dbErrWorkTaken saying what was done), and nothing of the
    // save stays.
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

// Posts the slips as one save, as described above, and answers their
// numbers in their order ("" for a slip without lines).  The slips are of
// one series (the first slip's counter).  Every line is checked first
// (CheckStockCardLine): a refused one throws with nothing written.
QStringList PostChargeSlips(db::Connection& c, const QList<ChargeSlipPosting>& slips);
// One slip.
QString PostChargeSlip(db::Connection& c, const ChargeSlipPosting& slip);

// The slips of a save, as its body makes them: made in the save's read
// step (the counter of `counter`'s series read with the save's other
// reads, and the visits' counter where a line may charge a person without
// a visit), posted by write() among the save's writes, which answers their
// numbers.  The slips may be planned from what the save read.
class SlipsOfSave {
public:
    SlipsOfSave(db::Save& save, const db::NumberCounter& counter, bool newVisits = false);
    QStringList write(const QList<ChargeSlipPosting>& slips);

private:
    db::Save& save_;
    db::Save::Numbers* numbers_ = nullptr;
    db::Save::Numbers* visits_ = nullptr;
};

// Checks the slips' values before anything is written.
void CheckChargeSlips(const QList<ChargeSlipPosting>& slips);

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
// The same for a save of several slips, naming each: "Charge slip #
// 0012105 was taken by another workstation.  These lines were saved under
// charge slips # 0012106 and # 0012107."  Empty when the first is the one
// shown.
QString ChangedSlipNumbersMessage(const QString& shown, const QStringList& posted);
// What the pharmacist is told when a save posted lines an earlier save of
// his left under a new number, which the screen did not show.
QString SavedUnderSlipMessage(const QString& posted);
QString SavedUnderSlipsMessage(const QStringList& posted);

// What a save reads of an item in the drug catalogue: its selling prices.
struct CataloguePrices {
    double in = 0;   // the in-patient selling price
    double out = 0;  // the out-patient selling price
};
// An answer of a save's reads, there once the save has sent them
// (db::Save::sendReads).
template <class T>
using Later = std::function<T()>;

// The catalogue's search of a line's item, as the screen hands it to the
// save (the drug library lies above the saves; posting/CatalogueSearch.h
// makes one of it): the item's prices, or nothing when the catalogue does
// not find the item.
using FindPrices = std::function<std::optional<CataloguePrices>(const QString& code)>;
// The same for the items of all of a save's lines at once, asked with the
// save's other reads (posting/CatalogueSearch.h makes one of it): the
// prices of the codes of `codes` the catalogue finds, by the code given.
using FindAllPrices = std::function<Later<QHash<QString, CataloguePrices>>(const QStringList& codes)>;
// The catalogue's look-up of a slip's items at the location, asked with
// the save's other reads for all the lines it may take
// (posting/CatalogueSearch.h makes one of it): the codes of `codes` the
// location holds, as given.
using ItemsFound = std::function<Later<QSet<QString>>(const QStringList& codes)>;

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
