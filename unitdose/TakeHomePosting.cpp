#include "unitdose/TakeHomePosting.h"

#include <QStringList>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/DrugCatalog.h"
#include "posting/ChargeSlipPosting.h"
#include "records/StockPrompts.h"

namespace takehome {

namespace {

// A line a pass posts: its grid line and the amount it is charged.
struct PassLine {
    int row = 0;
    double amount = 0;
};

struct Pass {
    QList<PassLine> post;
    QStringList revokes;  // request numbers of the cancelled lines
    QList<int> notFound;
};

// The take-home rows of the item still open for the admission.
const QString kOpenRows =
    QStringLiteral("WHERE IdNum = ? AND ItemID = ? AND COALESCE(TRIM(RecordStatus), '') = ''");

// Which lines the next pass posts: the waiting lines in grid order, as many
// as a slip holds (a line whose item is not found counts toward them).
Pass planPass(DrugRecord& drug, TakeHomeLines& lines, const TakeHomeHeader& h, bool& handled) {
    Pass pass;
    int count = 1;
    for (int r = 1; r <= lines.lineCount(); ++r) {
        const TakeHomeLine& l = lines.line(r);
        if (!l.cancelled && !lines.CanSaveRow(r)) continue;
        handled = true;
        if (l.cancelled) {
            if (!vb::Trim(l.requestNumber).isEmpty()) pass.revokes << vb::Trim(l.requestNumber);
            continue;
        }
        if (count > h.maxReceiptEntry) continue;  // the next slip's
        if (l.posted || vb::Trim(l.code).isEmpty()) continue;
        ++count;
        if (!drug.SearchDrug(vb::Trim(l.code), h.locationId)) {
            pass.notFound << r;
            continue;
        }
        // A line without an amount is charged at the in-patient price.
        const double amount = num(l.amount) > 0 ? num(l.amount) : num(l.issued) * drug.Invent.SellingPriceIn;
        pass.post << PassLine{r, amount};
    }
    return pass;
}

// The stock-card line of a line (its slip is the pass's).
StockCardPosting stockCardLine(const TakeHomeHeader& h, const TakeHomeLine& l, const PassLine& p,
                               const QDateTime& now) {
    StockCardPosting s;
    s.hospNum = h.hospitalNumber;
    s.idNum = h.admissionNumber;
    s.itemId = vb::Trim(l.code);
    s.transDate = now;
    s.quantity = num(l.issued);
    s.qtyIssued = 0;
    s.amount = p.amount;
    s.userId = h.employeeCode;
    s.dosageId = vb::Trim(l.dosage);
    s.doctorId = vb::Trim(h.doctorCode);
    s.locationId = h.locationId;
    s.targetLocationId = h.targetLocation;
    s.roomId = h.roomNumber;
    s.shift = h.shift;
    s.remarks = vb::Trim(l.remarks);
    s.requestNum = vb::Trim(l.requestNumber);
    s.sourceKind = 1;
    s.origItemId = l.loadedCode;
    s.hostId = h.hostId;
    return s;
}

// The ward's rows of the line's item learn the slip, and that the item went
// home in full when all that was left was issued.  Rows already closed keep
// the slip and state they have.
void writeBack(db::Connection& c, const TakeHomeHeader& h, const TakeHomeLine& l, const QString& slip,
               const QDateTime& now) {
    const QString item = vb::Trim(l.code);
    c.execute(QStringLiteral("UPDATE Station.tbNurseHomeMeds SET ReferenceNum = ? ") + kOpenRows,
              {slip, h.admissionNumber, item});
    if (num(l.issued) == num(l.requested))
        c.execute(QStringLiteral("UPDATE Station.tbNurseHomeMeds SET RecordStatus = 'P', StatusBy = ?, "
                                 "StatusDate = ? ") +
                      kOpenRows,
                  {h.employeeCode, now, h.admissionNumber, item});
}

// One pass as one charge slip (posting::PostChargeSlip): its number
// settled first, then each line with the writes that go with it, then the
// cancelled lines' revocations; all of it or nothing.
QString postPass(DrugRecord& drug, TakeHomeLines& lines, const TakeHomeHeader& h, const Pass& pass,
                 bool firstPass) {
    db::Connection& c = mdlMain::Db();
    const QDateTime now = c.serverNow();
    posting::ChargeSlipPosting slip;
    slip.counter = DocumentCounters::dispensingChargeSlipCounter();
    slip.isUsed = mdlMain::IsChargeSlipUsed;
    // The patient's take-home slip goes on with the first pass; every other
    // slip takes the dispensing counter's next number.
    if (firstPass) slip.ownNumber = [&] { return TakeHomeReference(h.admissionNumber); };
    for (const PassLine& p : pass.post) slip.lines << stockCardLine(h, lines.line(p.row), p, now);
    slip.afterLine = [&](int i, const QString& number) {
        const TakeHomeLine& l = lines.line(pass.post.at(i).row);
        records::LogChoice(l.logChoice, l.code, posting::FigureText(l.issued), posting::FigureText(l.stock));
        if (!h.approver.isEmpty())
            c.execute(QStringLiteral(
                          "UPDATE Inventory.tbInvStockcard SET VerifyID = ? WHERE RefNum = ? AND ItemID = ?"),
                      {h.approver, number, vb::Trim(l.code)});
        writeBack(c, h, l, number, now);
    };
    slip.afterLines = [&](const QString&) {
        for (const QString& request : pass.revokes) drug.RevokePendingRequest(request);
    };
    return posting::PostChargeSlip(c, slip);
}

QList<int> waitingRows(const TakeHomeLines& lines) {
    QList<int> rows;
    for (int r = 1; r <= lines.lineCount(); ++r) {
        const TakeHomeLine& l = lines.line(r);
        if (!vb::Trim(l.code).isEmpty() && !l.cancelled && !l.posted) rows << r;
    }
    return rows;
}

}  // namespace

QString TakeHomeReference(const QString& admissionNumber) {
    const QVariant reference = mdlMain::Db().scalar(
        QStringLiteral("SELECT ReferenceNum FROM Station.tbNurseHomeMeds WHERE IdNum = ? AND "
                       "COALESCE(TRIM(ReferenceNum), '') <> '' ORDER BY RequestDate DESC, RequestNum DESC "
                       "LIMIT 1"),
        {admissionNumber});
    return reference.isNull() ? QString() : vb::Trim(reference.toString());
}

TakeHomeSaveResult PostTakeHome(DrugRecord& drug, TakeHomeLines& lines, const TakeHomeHeader& header,
                                const std::function<void(const QString& slip)>& slipPosted) {
    TakeHomeSaveResult result;
    bool firstPass = true;
    while (lines.CheckUnPrinted()) {
        const Pass pass = planPass(drug, lines, header, result.handled);
        for (int r : pass.notFound)
            if (!result.notFound.contains(r)) result.notFound << r;
        if (pass.post.isEmpty()) {
            // The cancelled lines' requests are revoked all the same.
            if (!pass.revokes.isEmpty()) postPass(drug, lines, header, pass, firstPass);
            result.notPosted = waitingRows(lines);
            break;
        }
        const QString slip = postPass(drug, lines, header, pass, firstPass);
        for (const PassLine& p : pass.post) lines.line(p.row).posted = true;
        firstPass = false;
        result.slips << slip;
        if (slipPosted) slipPosted(slip);
    }
    return result;
}

QString NotPostedMessage(const TakeHomeSaveResult& result) {
    QStringList rows;
    for (int r : result.notPosted) rows << QString::number(r);
    const bool allNotFound = std::all_of(result.notPosted.begin(), result.notPosted.end(),
                                         [&](int r) { return result.notFound.contains(r); });
    return (allNotFound ? QStringLiteral("The items of these lines are not found at this location and were "
                                         "not saved: line ")
                        : QStringLiteral("These lines were not saved (no charge slip may hold them, or their "
                                         "items are not found at this location): line ")) +
           rows.join(QStringLiteral(", ")) + QLatin1Char('.');
}

}  // namespace takehome
