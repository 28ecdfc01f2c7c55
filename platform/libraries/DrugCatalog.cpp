/*
 * Finds stocked items, singly or many at once, and lists what was posted to a patient. SearchDrug
 * fills the record's own fields; the look-ups of several items leave them alone and return their
 * results. These share one path: GivenCodes trims the codes and drops repeats, the distinct codes
 * go to the database with their places, the rows answer by place, and distinctOf leads from a
 * given code back to its answer. The variants that queue their reads return a function, to be
 * called once those reads have been sent.
 */
#include "platform/libraries/DrugCatalog.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Rows.h"
#include "platform/db/Save.h"
#include "platform/db/TextMatch.h"

namespace {

// The codes as SearchDrug takes them (trimmed), each once in the order
// given, and for each code given the place of its own among them.  A
// list's codes are looked up whenever it is shown: the codes are told
// apart by sorting them, and a statement's rows name the code they answer
// by its place, so that no code is looked up by its text (hashing a text
// costs more than comparing a few).
class GivenCodes {
public:
    // An entry of -1 is not settled yet. The first pass points a repeat at an earlier given code,
    // the second turns this into a place in `distinct`. For "A1", "B2", " A1" the sorted order is
    // 0, 2, 1, the first pass leaves -1, -1, 0, and the second gives 0, 1, 0 with `distinct`
    // holding "A1" and "B2".
    explicit GivenCodes(const QStringList& codes) : distinctOf(codes.size(), -1) {
        const qsizetype n = codes.size();
        QStringList trimmed;
        trimmed.reserve(n);
        for (const QString& code : codes) trimmed << code.trimmed();
        // The codes given in the order of their texts, those that read
        // alike in the order given.
        std::vector<qsizetype> byText(std::size_t(n), 0);
        std::iota(byText.begin(), byText.end(), qsizetype(0));
        // The sort must be stable: among equal texts the earlier given code has to come first,
        // since the second pass relies on repeats pointing backwards. Letter case counts here, so
        // "a1" and "A1" stay two codes, each with its own place.
        std::stable_sort(byText.begin(), byText.end(),
                         [&](qsizetype a, qsizetype b) { return trimmed.at(a) < trimmed.at(b); });
        // A code that reads as one given before it points at that one; the
        // first of each text takes the next place among the distinct ones.
        for (std::size_t i = 0; i < byText.size(); ++i) {
            const qsizetype at = byText[i];
            // The third of three equal codes points at the second, not at the first. That is
            // enough, because the second pass has settled the second one by the time it reaches
            // the third.
            if (i > 0 && trimmed.at(byText[i - 1]) == trimmed.at(at)) distinctOf[at] = byText[i - 1];
        }
        distinct.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            if (distinctOf.at(i) >= 0) {
                // The inner value is still the index of a given code, smaller than i, whose own
                // entry already holds its place in `distinct`.
                distinctOf[i] = distinctOf.at(distinctOf.at(i));
                continue;
            }
            distinctOf[i] = distinct.size();
            distinct << trimmed.at(i);
        }
    }
    QStringList distinct;
    // For each code given, its place in `distinct`.
    QList<qsizetype> distinctOf;
};

// `some` codes as the rows of a statement: "(VALUES (?, 0), (?, 1))",
// each code with its place among them, which the rows answered give back.
QString placedCodes(qsizetype some) {
    // Needs at least one code, as an empty VALUES list is not valid SQL; the loops that call it
    // run only while codes are left. The code is bound, the place is written into the text. SQLite
    // and PostgreSQL both name the columns of such a list column1 and column2, which the
    // statements rely on.
    QStringList rows;
    rows.reserve(some);
    for (qsizetype i = 0; i < some; ++i) rows << QStringLiteral("(?, %1)").arg(i);
    return QStringLiteral("(VALUES %1)").arg(rows.join(QStringLiteral(", ")));
}

// An item on file at a location: in the catalogue and stocked there.
const QString kItemStocked =
    QStringLiteral("Inventory.tbInvMaster m JOIN Inventory.tbInvent i ON i.ItemID = m.ItemID");

// Codes a look-up of several items takes at once (each a bound value).
constexpr int kCodesAtOnce = 100;

// The statement of SearchDrugs for `codes` codes, made once for each count:
// a list that shows its lines' drugs reads it whenever it is shown.
QString searchStatement(qsizetype codes) {
    // One cache for each thread, so no lock is needed. The text depends on the count alone, and as
    // SearchDrugsInOrder asks for 1 to 100 codes, a thread keeps at most a hundred statements. The
    // selected columns are read by position there, so their order must change in both places
    // together.
    thread_local QHash<qsizetype, QString> made;
    auto it = made.find(codes);
    if (it == made.end())
        it = made.insert(
            codes,
            QStringLiteral("SELECT v.column2, m.ItemID, m.ItemName, m.Description, m.OralOrInjectible, "
                           "m.Status, i.StockOnHand, i.SellingPriceIn, i.SellingPriceOut FROM %1 "
                           "v, %2 WHERE %3 = upper(rtrim(v.column1)) AND i.LocationID = ?")
                .arg(placedCodes(codes), kItemStocked, db::codeKey(QStringLiteral("m.ItemID"))));
    return *it;
}

}  // namespace

// The record is built along with its DrugCatalog, before InitConnect has run, so the counters get
// a function that asks for the connection at each use instead of a connection. The function reads
// catalog_ when it is called, not here, where that member is initialised last.
DrugRecord::DrugRecord(DrugCatalog& catalog)
    : Generic(catalog),
      Chargeslip([this]() -> db::Connection& { return catalog_.db(); }),
      catalog_(catalog) {}

bool DrugRecord::SearchDrug(const QString& code) {
    return SearchDrug(code, defaultLocation());
}

bool DrugRecord::SearchDrug(const QString& code, const QString& location) {
    // The item must be in the catalogue and stocked at the location, as kItemStocked joins the
    // two. Generic, counter price and supplier are left joins, so an item without one of them is
    // still found.
    db::Recordset rs = catalog_.db().query(
        QStringLiteral("SELECT m.ItemID, m.ItemName, m.Description, m.Status, m.IsSeniorDiscounted, "
                       "m.OralOrInjectible, m.Barcode, g.GenericName, i.StockOnHand, i.SellingPriceIn, "
                       "i.SellingPriceOut, i.AverageCost, i.RateA, i.RateB, i.MarkupIn, i.MarkupOut, "
                       "p.MacDiscPercent, p.MacDiscAmount, p.MacExpiry, sp.SupplierName "
                       "FROM %1 "
                       "LEFT JOIN Inventory.tbInvGeneric g ON g.GenericID = m.GenericID "
                       "LEFT JOIN Inventory.tbPharmaCounterPrice p ON p.ItemID = m.ItemID "
                       "LEFT JOIN Build_File.tbCoSupplier sp ON sp.SupplierID = m.SupplierID "
                       "WHERE %2 AND i.LocationID = ?")
            .arg(kItemStocked, db::codeEquals(QStringLiteral("m.ItemID"))),
        {code.trimmed(), location.trimmed()});
    if (rs.eof()) return false;
    DrugCode = db::storedCode(rs.field(QStringLiteral("ItemID")));
    DrugName = rs.text(QStringLiteral("ItemName"));
    Description = rs.text(QStringLiteral("Description"));
    GenericName = rs.text(QStringLiteral("GenericName"));
    OralOrInjectible = rs.text(QStringLiteral("OralOrInjectible"));
    // Just the value 1 means inactive; another number is taken as active and stored as 0.
    Status = rs.number(QStringLiteral("Status")) == 1 ? 1 : 0;
    SeniorCitizenDiscounted = rs.number(QStringLiteral("IsSeniorDiscounted")) != 0;
    Invent.StockOnHand = rs.number(QStringLiteral("StockOnHand"));
    Invent.SellingPriceIn = rs.number(QStringLiteral("SellingPriceIn"));
    Invent.SellingPriceOut = rs.number(QStringLiteral("SellingPriceOut"));
    Invent.AverageCost = rs.number(QStringLiteral("AverageCost"));
    Invent.RateA = rs.number(QStringLiteral("RateA"));
    Invent.RateB = rs.number(QStringLiteral("RateB"));
    Invent.MarkupIn = rs.number(QStringLiteral("MarkupIn"));
    Invent.MarkupOut = rs.number(QStringLiteral("MarkupOut"));
    Invent.barCode = rs.text(QStringLiteral("Barcode"));
    Invent.MacDiscPercent = rs.number(QStringLiteral("MacDiscPercent"));
    Invent.MacDiscAmount = rs.number(QStringLiteral("MacDiscAmount"));
    // Without a valid date the text is emptied, so the expiry of the item searched before does not
    // linger.
    const QDateTime expiry = vb::fromDb(rs.field(QStringLiteral("MacExpiry")));
    Invent.MacExpiry = expiry.isValid() ? vb::dateText(expiry) : QString();
    Supplier.SupplierName = rs.text(QStringLiteral("SupplierName"));
    return true;
}

QSet<QString> DrugRecord::ItemsAt(const QStringList& codes, const QString& location) {
    const GivenCodes given(codes);
    const QStringList& distinct = given.distinct;
    QList<bool> held(distinct.size(), false);
    // With 250 distinct codes this runs three statements, from 0, 100 and 200, the last with 50
    // codes. Without codes it runs none, and the answer is an empty set.
    for (qsizetype from = 0; from < distinct.size(); from += kCodesAtOnce) {
        const QStringList some = distinct.mid(from, kCodesAtOnce);
        // The values are bound in the order their marks stand in the statement: the codes of the
        // VALUES list first, the location last.
        db::Params params(some.cbegin(), some.cend());
        params << location.trimmed();
        // Rows come back just for codes that are held. Their places count within this statement,
        // so `from` is added: place 7 of the batch starting at 100 marks code 107.
        catalog_.db().forEach(
            QStringLiteral("SELECT v.column2 FROM %1 v WHERE EXISTS (SELECT 1 FROM %2 WHERE %3 = "
                           "upper(rtrim(v.column1)) AND i.LocationID = ?)")
                .arg(placedCodes(some.size()), kItemStocked, db::codeKey(QStringLiteral("m.ItemID"))),
            params, [&](const db::Row& r) { held[from + r.value(0).toLongLong()] = true; });
    }
    QSet<QString> found;
    // The answer carries the codes as the caller wrote them, blanks and letter case included, so
    // the caller can test its own texts against the set.
    for (qsizetype i = 0; i < codes.size(); ++i)
        if (held.at(given.distinctOf.at(i))) found.insert(codes.at(i));
    return found;
}

const DrugRecord::FoundDrug* DrugRecord::FoundDrugs::of(qsizetype given) const {
    // `given` must be an index into the codes the search was asked with. The pointer returned
    // leads into this object, so it must not be used after the FoundDrugs is gone.
    const std::optional<FoundDrug>& drug = distinct_.at(std::size_t(distinctOf_.at(given)));
    return drug ? &*drug : nullptr;
}

DrugRecord::FoundDrugs DrugRecord::SearchDrugsInOrder(const QStringList& codes, const QString& location) {
    const GivenCodes given(codes);
    const QStringList& distinct = given.distinct;
    FoundDrugs found;
    // Every distinct code starts without an item; a place that no row answers stays empty, and
    // of() gives nullptr for it.
    found.distinct_.resize(std::size_t(distinct.size()));
    found.distinctOf_ = given.distinctOf;
    for (qsizetype from = 0; from < distinct.size(); from += kCodesAtOnce) {
        const QStringList some = distinct.mid(from, kCodesAtOnce);
        db::Params params;
        params.reserve(some.size() + 1);
        for (const QString& code : some) params << code;
        params << location.trimmed();
        catalog_.db().forEach(searchStatement(some.size()), params, [&](const db::Row& r) {
            // `from` turns the place within the statement into the place among all distinct codes.
            // emplace starts from a fresh FoundDrug, so nothing is left over should a second row
            // answer the same place.
            FoundDrug& d = found.distinct_.at(std::size_t(from + r.value(0).toLongLong())).emplace();
            d.DrugCode = db::storedCode(r.value(1));
            d.DrugName = r.text(2);
            d.Description = r.text(3);
            d.OralOrInjectible = r.text(4);
            d.Status = r.number(5) == 1 ? 1 : 0;
            d.StockOnHand = r.number(6);
            d.SellingPriceIn = r.number(7);
            d.SellingPriceOut = r.number(8);
        });
    }
    return found;
}

namespace {

// The distinct codes of a look-up as rows of a statement (db::Rows): each
// code with its place among them, which the rows answered give back; on
// SQLite a hundred at a time.
QList<db::Rows> placedRows(const db::Dialect& d, const QStringList& distinct) {
    QList<db::Rows> out;
    // Elsewhere than on SQLite all codes go into one set of rows. Without codes the loop does not
    // run, so the callers queue no statement and their answer is empty.
    const qsizetype step = d.isSQLite() ? kCodesAtOnce : std::max<qsizetype>(1, distinct.size());
    for (qsizetype from = 0; from < distinct.size(); from += step) {
        db::Rows rows(d, {db::RowType::Text, db::RowType::Integer});
        // The place stored is counted over the whole list, not within the batch as in placedCodes,
        // so the readers of these rows use it as it is, without adding an offset.
        for (qsizetype i = from; i < std::min(distinct.size(), from + step); ++i)
            rows.append({distinct.at(i), QVariant(qint64(i))});
        out << rows;
    }
    return out;
}

// ItemsAt asked among a save's other reads on `c`.
std::function<QSet<QString>()> itemsAtLater(db::Connection& c, const QStringList& codes,
                                            const QString& location) {
    const GivenCodes given(codes);
    QList<std::shared_ptr<const db::Recordset>> answers;
    // Queues one statement for each set of rows and keeps its recordset to read later. The
    // parameters of the rows come before the location, as their marks do in the text.
    for (const db::Rows& rows : placedRows(c.dialect(), given.distinct))
        answers << db::Pipeline::later(
            c,
            QStringLiteral(
                "SELECT r.c2 FROM %1 WHERE EXISTS (SELECT 1 FROM %2 WHERE %3 = upper(rtrim(r.c1)) AND "
                "i.LocationID = ?)")
                .arg(rows.from(), kItemStocked, db::codeKey(QStringLiteral("m.ItemID"))),
            rows.params() + db::Params{location.trimmed()});
    // Copies of the codes, their places and the shared recordsets go into the function, so it does
    // not depend on the caller's lists still being there when it is called.
    return [codes, given, answers] {
        QList<bool> held(given.distinct.size(), false);
        for (const auto& rs : answers)
            for (int row = 0; row < rs->recordCount(); ++row) held[rs->value(row, 0).toLongLong()] = true;
        QSet<QString> found;
        for (qsizetype i = 0; i < codes.size(); ++i)
            if (held.at(given.distinctOf.at(i))) found.insert(codes.at(i));
        return found;
    };
}

}  // namespace

std::function<QSet<QString>()> DrugRecord::ItemsAt(db::Save& save, const QStringList& codes,
                                                   const QString& location) {
    // This overload is static and has no catalogue to ask, so the reads go on the save's own
    // connection.
    return itemsAtLater(save.connection(), codes, location);
}

std::function<QSet<QString>()> DrugRecord::ItemsAtLater(const QStringList& codes, const QString& location) {
    return itemsAtLater(catalog_.db(), codes, location);
}

std::function<QHash<QString, DrugRecord::FoundDrug>()> DrugRecord::SearchDrugsLater(const QStringList& codes,
                                                                                    const QString& location) {
    const GivenCodes given(codes);
    db::Connection& c = catalog_.db();
    QList<std::shared_ptr<const db::Recordset>> answers;
    // The columns are those of searchStatement in the same order, with the place in front; the
    // function below reads them by position.
    for (const db::Rows& rows : placedRows(c.dialect(), given.distinct))
        answers << db::Pipeline::later(
            c,
            QStringLiteral("SELECT r.c2, m.ItemID, m.ItemName, m.Description, m.OralOrInjectible, m.Status, "
                           "i.StockOnHand, i.SellingPriceIn, i.SellingPriceOut FROM %1, %2 WHERE %3 = "
                           "upper(rtrim(r.c1)) AND i.LocationID = ?")
                .arg(rows.from(), kItemStocked, db::codeKey(QStringLiteral("m.ItemID"))),
            rows.params() + db::Params{location.trimmed()});
    return [codes, given, answers] {
        // The cells are plain variants here, so a NULL is turned into 0 explicitly.
        const auto number = [](const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); };
        // Items are gathered by place first, because several given codes may share one; the loop
        // at the end hands each of them its own copy.
        std::vector<std::optional<FoundDrug>> distinct(std::size_t(given.distinct.size()));
        for (const auto& rs : answers)
            for (int row = 0; row < rs->recordCount(); ++row) {
                FoundDrug& d = distinct.at(std::size_t(rs->value(row, 0).toLongLong())).emplace();
                d.DrugCode = db::storedCode(rs->value(row, 1));
                d.DrugName = db::cellText(rs->value(row, 2));
                d.Description = db::cellText(rs->value(row, 3));
                d.OralOrInjectible = db::cellText(rs->value(row, 4));
                d.Status = number(rs->value(row, 5)) == 1 ? 1 : 0;
                d.StockOnHand = number(rs->value(row, 6));
                d.SellingPriceIn = number(rs->value(row, 7));
                d.SellingPriceOut = number(rs->value(row, 8));
            }
        QHash<QString, FoundDrug> found;
        // Keyed by the code as given: "A1" and " A1" were looked up once but get an entry each,
        // while a text given twice ends up as one entry. Codes not found have no entry.
        for (qsizetype i = 0; i < codes.size(); ++i)
            if (const std::optional<FoundDrug>& d = distinct.at(std::size_t(given.distinctOf.at(i))))
                found.insert(codes.at(i), *d);
        return found;
    };
}

QHash<QString, DrugRecord::FoundDrug> DrugRecord::SearchDrugs(const QStringList& codes,
                                                              const QString& location) {
    const FoundDrugs inOrder = SearchDrugsInOrder(codes, location);
    QHash<QString, FoundDrug> found;
    found.reserve(codes.size());
    // The items are copied out, since the pointers from of() lead into `inOrder`, which ends with
    // this call.
    for (qsizetype i = 0; i < codes.size(); ++i)
        if (const FoundDrug* d = inOrder.of(i)) found.insert(codes.at(i), *d);
    return found;
}

db::Recordset DrugRecord::ListPostedDrugs(const QString& idnum, int mode) {
    Q_UNUSED(mode);
    // The left joins keep a line whose item or dispenser is not on file. StockCardID settles the
    // order of lines posted at the same time.
    db::Recordset rs = catalog_.db().query(
        QStringLiteral(
            "SELECT s.TransDate, s.RefNum, s.CreditMemoNum, s.DocKind, s.UserID, "
            "u.DispenserName, m.ItemName, m.Description, s.ItemID, s.Quantity, s.Amount, s.Discount, "
            "s.DosageID, s.Shift, s.StationID, s.Remarks "
            "FROM Inventory.tbInvStockcard s "
            "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = s.ItemID "
            "LEFT JOIN Build_File.tbPharmaDispenser u ON u.Code = s.UserID "
            "WHERE s.IdNum = ? ORDER BY s.TransDate, s.StockCardID"),
        {vb::Trim(idnum)});
    const QStringList columns{
        QStringLiteral("Trans. Date"), QStringLiteral("Ref. #"),      QStringLiteral("Posted By"),
        QStringLiteral("Drug Name"),   QStringLiteral("Drug Code"),   QStringLiteral("Transaction"),
        QStringLiteral("Quantity"),    QStringLiteral("Amount"),      QStringLiteral("Dosage"),
        QStringLiteral("Charge Slip"), QStringLiteral("Shift"),       QStringLiteral("Station"),
        QStringLiteral("Remarks"),     QStringLiteral("Gross Amount")};
    // The builder is filled cell by cell, so each line must put exactly one value for each column,
    // in the order of `columns`; one left out would shift the cells after it.
    db::RecordsetBuilder out(columns);
    auto put = [&](const QVariant& v) { out << v; };
    for (; !rs.eof(); rs.moveNext()) {
        int kind = int(rs.number(QStringLiteral("DocKind")));
        // A line a replacement took back under its receipt is stored as the
        // sale negated: it lists as returned, as the reports show it.
        if (kind != 3 && rs.number(QStringLiteral("Quantity")) < 0) kind = 2;
        // Kind 2 is a return and 3 an adjustment; the rest counts as issued. An adjustment with a
        // negative quantity stays an adjustment, because the test above leaves kind 3 out.
        const bool issued = kind != 2 && kind != 3;
        // Amount and discount each lose their sign before they are added, so a return stored as
        // -90 with discount -10 shows "90.00" and gross "100.00", the same as the sale it mirrors.
        const double charged = std::fabs(rs.number(QStringLiteral("Amount")));
        const QString amount = vb::Format(charged, QStringLiteral("#,##0.00"));
        // The amount before the discount the line was charged net of.
        const QString gross = vb::Format(charged + std::fabs(rs.number(QStringLiteral("Discount"))),
                                         QStringLiteral("#,##0.00"));
        // A user who is not among the dispensers is shown by the code stored on the line.
        const QString poster = rs.isNull(QStringLiteral("DispenserName"))
                                   ? rs.text(QStringLiteral("UserID"))
                                   : rs.text(QStringLiteral("DispenserName"));
        put(vb::dateTimeText(vb::fromDb(rs.field(QStringLiteral("TransDate")))));
        // Returned and adjusted lines show the number in CreditMemoNum, which serves both
        // documents, and fall back to RefNum when they carry none. The "Charge Slip" column
        // further down gives RefNum whatever the kind.
        put(issued || rs.isNull(QStringLiteral("CreditMemoNum")) ? rs.text(QStringLiteral("RefNum"))
                                                                 : rs.text(QStringLiteral("CreditMemoNum")));
        put(poster);
        put(vb::Trim(rs.text(QStringLiteral("ItemName")) + QLatin1Char(' ') +
                     rs.text(QStringLiteral("Description"))));
        put(rs.text(QStringLiteral("ItemID")));
        put(issued      ? QStringLiteral("Issued")
            : kind == 2 ? QStringLiteral("Returned")
                        : QStringLiteral("Adjusted"));
        put(vb::CStr(std::fabs(rs.number(QStringLiteral("Quantity")))));
        put(amount);
        put(rs.text(QStringLiteral("DosageID")));
        put(rs.text(QStringLiteral("RefNum")));
        // A line without a shift shows an empty cell, not a shift 0.
        put(rs.isNull(QStringLiteral("Shift")) ? QString() : vb::CStr(rs.number(QStringLiteral("Shift"))));
        put(rs.text(QStringLiteral("StationID")));
        put(rs.text(QStringLiteral("Remarks")));
        put(gross);
    }
    return out.finish();
}

db::Recordset DrugRecord::ListProfile(const QString& patient, const QString& itemCode) {
    // COALESCE keeps lines without a DocKind: in SQL, NULL NOT IN (2, 3) is not true, and they
    // would drop out. Returns and adjustments are left out, and StockCardID puts the later of two
    // lines with the same date first.
    db::Recordset rs = catalog_.db().query(
        QStringLiteral("SELECT s.TransDate, s.DosageID, s.Quantity, d.Dosage, s.Remarks "
                       "FROM Inventory.tbInvStockcard s "
                       "LEFT JOIN Build_File.tbCoDosage d ON d.DosageID = s.DosageID "
                       "WHERE s.IdNum = ? AND s.ItemID = ? AND COALESCE(s.DocKind, 0) NOT IN (2, 3) "
                       "ORDER BY s.TransDate DESC, s.StockCardID DESC"),
        {vb::Trim(patient), vb::Trim(itemCode)});
    // The cells are put in the order of the headings given to fromRows below, which pairs them by
    // position. The dosage code goes under "Frequency", and its meaning under "Dosage", so the two
    // must not be swapped to match the column names of the query.
    QList<QVariantList> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.append({vb::dateTimeText(vb::fromDb(rs.field(QStringLiteral("TransDate")))),
                     rs.text(QStringLiteral("DosageID")), vb::CStr(rs.number(QStringLiteral("Quantity"))),
                     rs.text(QStringLiteral("Dosage")), rs.text(QStringLiteral("Remarks"))});
    return db::Recordset::fromRows(
        {QStringLiteral("Trans. Date"), QStringLiteral("Frequency"), QStringLiteral("Quantity"),
         QStringLiteral("Dosage"), QStringLiteral("Remark")},
        rows);
}
