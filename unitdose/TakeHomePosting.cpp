#include "unitdose/TakeHomePosting.h"

#include <QStringList>
#include <cmath>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Save.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/DrugCatalog.h"
#include "posting/ChargeSlipPosting.h"
#include "posting/SlipWalks.h"
#include "records/StockPrompts.h"

namespace takehome {

namespace {

// The take-home rows of the item still open for the admission.
const QString kOpenRows =
    QStringLiteral("WHERE IdNum = ? AND ItemID = ? AND COALESCE(TRIM(RecordStatus), '') = ''");

// Which lines the next pass posts: the waiting lines in grid order, as many
// as a slip holds (a line whose item is not found counts toward them).
// `found`: the lines' items the location holds (DrugRecord::SearchDrugs,
// read once for the save).
posting::SlipWalk planPass(const QHash<QString, DrugRecord::FoundDrug>& found, TakeHomeLines& lines,
                           const TakeHomeHeader& h) {
    posting::SlipWalkRules rules;
    rules.lineCount = lines.lineCount();
    rules.maxLines = h.maxReceiptEntry;
    rules.state = [&](int r) {
        const TakeHomeLine& l = lines.line(r);
        if (l.cancelled) return posting::WalkLine::Cancelled;
        if (!lines.CanSaveRow(r)) return posting::WalkLine::PassedOver;
        if (l.posted || vb::Trim(l.code).isEmpty()) return posting::WalkLine::Settled;
        return posting::WalkLine::Waiting;
    };
    rules.requestNumber = [&](int r) { return vb::Trim(lines.line(r).requestNumber); };
    rules.amount = [&](int r) -> std::optional<double> {
        const TakeHomeLine& l = lines.line(r);
        const auto item = found.constFind(vb::Trim(l.code));
        if (item == found.cend()) return std::nullopt;
        // A line without an amount is charged at the in-patient price.
        return num(l.amount) > 0 ? num(l.amount) : num(l.issued) * item->SellingPriceIn;
    };
    return posting::PlanSlipWalk(rules);
}

// The stock-card line of a line (its slip is the pass's).
StockCardPosting stockCardLine(const TakeHomeHeader& h, const TakeHomeLine& l, double amount,
                               const QDateTime& now) {
    StockCardPosting s;
    s.hospNum = h.hospitalNumber;
    s.idNum = h.admissionNumber;
    s.itemId = vb::Trim(l.code);
    s.transDate = now;
    s.quantity = num(l.issued);
    s.qtyIssued = 0;
    s.amount = amount;
    s.discount = posting::DiscountTaken(l.seniorDiscounted, num(l.oldAmount), amount);
    s.userId = h.employeeCode;
    s.dosageId = vb::Trim(l.dosage);
    s.doctorId = vb::Trim(h.doctorCode);
    s.locationId = h.locationId;
    s.targetLocationId = h.targetLocation;
    s.roomId = h.roomNumber;
    s.shift = h.shift;
    s.remarks = vb::Trim(l.remarks);
    s.requestNum = vb::Trim(l.requestNumber);
    if (h.outPatient) s.patientType = QStringLiteral("O");
    s.sourceKind = 1;
    s.origItemId = l.loadedCode;
    s.hostId = h.hostId;
    return s;
}

// The ward's rows of the line's item learn the slip, and that the item went
// home in full when all that was left was issued.  The item is the one the
// ward requested: a line changed to another item (a box of another item
// scanned and the request changed) closes the request it was issued for,
// and leaves open rows of its new item alone.  Rows already closed keep the
// slip and state they have.  A refill is closed once all that was left of
// it was issued.
void writeBack(db::Connection& c, const TakeHomeHeader& h, const TakeHomeLine& l, const QString& slip,
               const QDateTime& now) {
    if (h.refills) {
        if (num(l.issued) == num(l.requested))
            db::Pipeline::write(
                c,
                QStringLiteral("UPDATE Inventory.tbInvPrescription SET RecordStatus = 'P', StatusBy "
                               "= ?, StatusDate = ? WHERE IdNum = ? AND RequestNum = ? AND Kind = "
                               "'R' AND COALESCE(TRIM(RecordStatus), '') = ''"),
                {h.employeeCode, now, h.admissionNumber, vb::Trim(l.requestNumber)});
        return;
    }
    const QString requested = vb::Trim(l.loadedCode);
    const QString item = requested.isEmpty() ? vb::Trim(l.code) : requested;
    db::Pipeline::write(c, QStringLiteral("UPDATE Station.tbNurseHomeMeds SET ReferenceNum = ? ") + kOpenRows,
                        {slip, h.admissionNumber, item});
    if (num(l.issued) == num(l.requested))
        db::Pipeline::write(
            c,
            QStringLiteral("UPDATE Station.tbNurseHomeMeds SET RecordStatus = 'P', StatusBy = ?, "
                           "StatusDate = ? ") +
                kOpenRows,
            {h.employeeCode, now, h.admissionNumber, item});
}

// One pass as one charge slip: its number (the patient's take-home slip
// on the first pass of home medicines, `reference`, when the ward's rows
// carry one; else the dispensing counter's next), the lines it issues
// claimed first, then each line with the writes that go with it, then the
// cancelled lines' revocations.
posting::ChargeSlipPosting passSlip(DrugRecord& drug, TakeHomeLines& lines, const TakeHomeHeader& h,
                                    const posting::SlipWalk& pass, bool firstPass, const QString& reference,
                                    const QDateTime& now) {
    db::Connection& c = mdlMain::Db();
    posting::ChargeSlipPosting slip;
    slip.approver = h.approver;
    slip.counter = DocumentCounters::dispensingChargeSlipCounter();
    if (firstPass && !h.refills && !reference.isEmpty()) slip.ownNumber = [reference] { return reference; };
    for (int i = 0; i < pass.rows.size(); ++i)
        slip.lines << stockCardLine(h, lines.line(pass.rows.at(i)), pass.amounts.at(i), now);
    slip.claim = [&c, &lines, &h, &pass]() {
        QList<QPair<QString, double>> claims;
        for (int r : pass.rows) claims.append({lines.line(r).requestNumber, lines.line(r).issuedBefore});
        ClaimTakeHomes(c, h.refills, h.admissionNumber, claims);
    };
    slip.afterLine = [&c, &lines, &h, &pass, now](int i, const QString& number) {
        const TakeHomeLine& l = lines.line(pass.rows.at(i));
        records::LogChoice(l.logChoice, l.code, posting::FigureText(l.issued), posting::FigureText(l.stock));
        writeBack(c, h, l, number, now);
    };
    // A cancelled refill was closed when it was cancelled; its number is
    // the pharmacy's, not a ward request's, and revokes nothing here.
    if (!h.refills)
        slip.afterLines = [&drug, &pass](const QString&) {
            for (const QString& request : pass.revokes) drug.RevokePendingRequest(request);
        };
    return slip;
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

void ClaimTakeHomes(db::Connection& c, bool refills, const QString& admissionNumber,
                    const QList<QPair<QString, double>>& claims) {
    QStringList numbers;
    for (const auto& claim : claims)
        if (const QString n = vb::Trim(claim.first); !n.isEmpty() && !numbers.contains(n)) numbers << n;
    if (numbers.isEmpty()) return;
    numbers.sort();
    const QString table =
        refills ? QStringLiteral("Inventory.tbInvPrescription") : QStringLiteral("Station.tbNurseHomeMeds");
    const QString places = QStringList(numbers.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    const db::Params requests(numbers.cbegin(), numbers.cend());
    // What became of the first line that was taken, in the words of a line
    // claimed alone (read once the save was rolled back); nothing found:
    // the save runs again.
    const auto taken = [&c, refills, admissionNumber, claims](qint64) {
        for (const auto& claim : claims)
            if (const std::optional<QString> message =
                    TakeHomeTakenMessage(c, refills, admissionNumber, claim.first, claim.second))
                throw AppError(QString(), *message, dbErrWorkTaken);
        throw db::SaveRestart{};
    };
    // The request rows held first, in one order on every workstation: two
    // saves of one line take turns here, and the second finds what the
    // first issued (each statement after this one reads what is committed
    // when it begins).
    db::Pipeline::check(
        c,
        QStringLiteral("SELECT COUNT(*) FROM (SELECT RequestNum FROM %1 WHERE RequestNum IN (%2) "
                       "ORDER BY RequestNum%3) held")
            .arg(table, places, c.dialect().forUpdate()),
        requests, db::Expect::rows(numbers.size(), taken, QStringLiteral("take-home lines on file")));
    // Each still open, with nothing more issued under it than the screen
    // loaded.
    for (const auto& claim : claims) {
        const QString n = vb::Trim(claim.first);
        if (n.isEmpty()) continue;
        db::Pipeline::check(
            c,
            QStringLiteral(
                "SELECT COUNT(*) FROM %1 r WHERE r.RequestNum = ? AND COALESCE(TRIM(r.RecordStatus), "
                "'') = '' AND ABS((SELECT COALESCE(SUM(s.Quantity), 0) FROM Inventory.tbInvStockcard s "
                "WHERE s.IdNum = ? AND s.RequestNum = ? AND COALESCE(s.DocKind, 0) NOT IN (2, 3)) - "
                "CAST(? AS DOUBLE PRECISION)) < 0.000001")
                .arg(table),
            {n, admissionNumber, n, claim.second},
            db::Expect::rows(1, taken, QStringLiteral("a take-home line still open")));
    }
}

void ClaimTakeHome(db::Connection& c, bool refills, const QString& admissionNumber,
                   const QString& requestNumber, double issuedBefore) {
    if (const std::optional<QString> taken =
            TakeHomeTakenMessage(c, refills, admissionNumber, requestNumber, issuedBefore))
        throw AppError(QString(), *taken, dbErrWorkTaken);
}

std::optional<QString> TakeHomeTakenMessage(db::Connection& c, bool refills, const QString& admissionNumber,
                                            const QString& requestNumber, double issuedBefore) {
    const QString number = vb::Trim(requestNumber);
    if (number.isEmpty()) return std::nullopt;
    const QString what = refills ? QStringLiteral("Refill") : QStringLiteral("Take-home medicine");
    const QString table =
        refills ? QStringLiteral("Inventory.tbInvPrescription") : QStringLiteral("Station.tbNurseHomeMeds");
    const auto taken = [&](const QString& done) {
        return QStringLiteral("%1 %2 %3.").arg(what, number, done);
    };
    // The request row held first: two saves of one line take turns here,
    // and the second reads what the first issued.
    const db::Recordset row =
        c.query(QStringLiteral("SELECT RecordStatus FROM %1 WHERE RequestNum = ?").arg(table) +
                    c.dialect().forUpdate(),
                {number});
    if (row.eof()) return taken(QStringLiteral("is no longer on file"));
    const QString status = vb::Trim(row.text(QStringLiteral("RecordStatus")));
    if (status == QLatin1String("C")) return taken(QStringLiteral("was already cancelled"));
    if (status == QLatin1String("R")) return taken(QStringLiteral("was already revoked"));
    const db::Recordset issued =
        c.query(QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) AS Issued, MAX(StockCardID) AS LastLine "
                               "FROM Inventory.tbInvStockcard WHERE IdNum = ? AND RequestNum = ? AND "
                               "COALESCE(DocKind, 0) NOT IN (2, 3)"),
                {admissionNumber, number});
    if (status.isEmpty() && std::abs(issued.number(QStringLiteral("Issued")) - issuedBefore) < 1e-6)
        return std::nullopt;
    const QString slip =
        issued.isNull(QStringLiteral("LastLine"))
            ? QString()
            : vb::Trim(c.scalar(QStringLiteral(
                                    "SELECT RefNum FROM Inventory.tbInvStockcard WHERE StockCardID = ?"),
                                {issued.field(QStringLiteral("LastLine"))})
                           .toString());
    return taken(slip.isEmpty() ? QStringLiteral("was already issued")
                                : QStringLiteral("was already issued under charge slip %1").arg(slip));
}

namespace {

const QString kReferenceSql = QStringLiteral(
    "SELECT ReferenceNum FROM Station.tbNurseHomeMeds WHERE IdNum = ? AND "
    "COALESCE(TRIM(ReferenceNum), '') <> '' ORDER BY RequestDate DESC, RequestNum DESC LIMIT 1");

QString referenceOf(const db::Recordset& rs) {
    return rs.eof() || rs.field(0).isNull() ? QString() : vb::Trim(rs.field(0).toString());
}

}  // namespace

QString TakeHomeReference(const QString& admissionNumber) {
    return referenceOf(mdlMain::Db().query(kReferenceSql, {admissionNumber}));
}

TakeHomeSaveResult PostTakeHome(DrugRecord& drug, TakeHomeLines& lines, const TakeHomeHeader& header,
                                const std::function<void(const QStringList& slips)>& slipsPosted) {
    QStringList codes;
    for (int r = 1; r <= lines.lineCount(); ++r)
        if (const QString code = vb::Trim(lines.line(r).code); !code.isEmpty() && !codes.contains(code))
            codes << code;
    db::Connection& c = mdlMain::Db();
    const QDateTime now = c.serverNow();
    // Read with the save's other reads: the lines' items (not a round trip
    // a line), and the patient's take-home slip.
    std::function<QHash<QString, DrugRecord::FoundDrug>()> items;
    QHash<QString, DrugRecord::FoundDrug> found;
    std::shared_ptr<const db::Recordset> reference;
    posting::SlipWalkSteps steps;
    steps.counter = DocumentCounters::dispensingChargeSlipCounter();
    steps.read = [&](db::Save& save) {
        items = codes.isEmpty() ? [] { return QHash<QString, DrugRecord::FoundDrug>(); }
                                : drug.SearchDrugsLater(codes, header.locationId);
        reference = header.refills ? nullptr : save.read(kReferenceSql, {header.admissionNumber});
        found.clear();
    };
    steps.waiting = [&] { return lines.CheckUnPrinted(); };
    steps.plan = [&] {
        if (found.isEmpty() && items) found = items();
        return planPass(found, lines, header);
    };
    steps.slip = [&](const posting::SlipWalk& pass, bool first) {
        return passSlip(drug, lines, header, pass, first, reference ? referenceOf(*reference) : QString(),
                        now);
    };
    steps.mark = [&](const posting::SlipWalk& pass, bool posted) {
        for (int r : pass.rows) lines.line(r).posted = posted;
    };
    steps.posted = [](const posting::SlipWalk&, const QString&) {};
    steps.waitingRows = [&] { return waitingRows(lines); };
    const TakeHomeSaveResult result = posting::PostSlipWalks(c, steps);
    if (slipsPosted && !result.slips.isEmpty()) slipsPosted(result.slips);
    return result;
}

}  // namespace takehome
