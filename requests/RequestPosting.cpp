/*
 * Posts the waiting request lines as charge slips. PostRequests hands PostSlipWalks a set of
 * steps: read the catalogue prices, plan which lines the next slip takes, build that slip, and
 * mark its lines posted so that the next plan passes them by. Within a slip, each request is first
 * claimed in the database by ServeRequest, which throws if another workstation got there before;
 * the stock-prompt answers are logged with the lines, and cancelled requests are revoked after
 * them. The steps share the lines and one server time.
 */
#include "requests/RequestPosting.h"

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "posting/ChargeSlipPosting.h"

namespace requests {

namespace {

bool outPatient(const RequestLines& lines) {
    return lines.screen() == RequestScreen::OutPatient;
}

// Which lines the next walk posts: the lines that wait, in grid order, as
// many as a slip holds (a line whose item is not found counts toward them).
posting::SlipWalk planWalk(const RequestSaveRules& save, const RequestLines& lines,
                           const RequestSaveHeader& h) {
    posting::SlipWalkRules rules;
    rules.lineCount = lines.lineCount();
    rules.maxLines = h.maxReceiptEntry;
    // The state is tested before CanSaveRow because cancelled and delayed lines pass that check;
    // asked the other way round, a delayed line with a code would come out as waiting and be
    // charged. An open line that is still incomplete is passed over and stays unposted.
    rules.state = [&](int r) {
        const RequestLine& l = lines.line(r);
        if (l.state == LineState::Delayed) return posting::WalkLine::PassedOver;
        if (l.state == LineState::Cancelled) return posting::WalkLine::Cancelled;
        if (!lines.CanSaveRow(r)) return posting::WalkLine::PassedOver;
        if (l.posted || vb::Trim(l.code).isEmpty()) return posting::WalkLine::Settled;
        return posting::WalkLine::Waiting;
    };
    rules.requestNumber = [&](int r) { return vb::Trim(lines.line(r).requestNumber); };
    rules.amount = [&](int r) -> std::optional<double> {
        const RequestLine& l = lines.line(r);
        const std::optional<posting::CataloguePrices> prices = save.findPrices(l.code);
        // The item is looked up before the line's own amount is used, so a line whose item is not
        // found gets no amount even when the grid shows one.
        if (!prices) return std::nullopt;
        if (l.amountValue() > 0) return l.amountValue();
        // A line without an amount is charged at the catalogue's price.
        const double price = outPatient(lines) && h.outPrice ? prices->out : prices->in;
        return l.issuedQuantity() * price;
    };
    return posting::PlanSlipWalk(rules);
}

StockCardPosting stockCardLine(const RequestLines& lines, const RequestSaveHeader& h, const RequestLine& l,
                               double amount, const QDateTime& now) {
    const bool op = outPatient(lines);
    StockCardPosting s;
    s.hospNum = h.hospitalNumber;
    s.idNum = h.patientNumber;
    s.itemId = vb::Trim(l.code);
    s.transDate = now;
    s.quantity = l.issuedQuantity();
    s.qtyIssued = 0;
    s.amount = amount;
    // The discount is worked out from the amount the walk charges, not from the Amount cell, so
    // that the two figures on the stock card belong together.
    s.discount = posting::DiscountTaken(l.seniorDiscounted, l.oldAmount.number(), amount);
    s.userId = h.employeeCode;
    s.dosageId = vb::Trim(l.dosage);
    s.doctorId = vb::Trim(h.doctorCode);
    s.locationId = h.locationId;
    s.targetLocationId = op ? QString() : h.targetLocation;
    s.roomId = op ? QStringLiteral("OPD") : h.roomNumber;
    s.shift = h.shift;
    s.remarks = vb::Trim(l.remarks);
    s.requestNum = vb::Trim(l.requestNumber);
    if (op) s.patientType = QStringLiteral("O");
    s.sourceKind = 1;
    // The line keeps the item its request came with, so that a changed
    // line shows what was asked for.
    s.origItemId = l.requestedCode;
    s.hostId = h.hostId;
    return s;
}

// One walk as one charge slip: each line with the writes that go with it,
// then the cancelled lines' revocations.
posting::ChargeSlipPosting walkSlip(db::Connection& c, const RequestSaveRules& rules,
                                    const RequestLines& lines, const RequestSaveHeader& h,
                                    const posting::SlipWalk& walk, const QDateTime& now) {
    const RequestScreen screen = lines.screen();
    const int choiceColumn = ColumnsOf(screen).stockChoice;
    // The callbacks set below hold the walk, the lines, the header and the rules by reference, so
    // the slip must not outlive them. The time is copied.
    posting::ChargeSlipPosting slip;
    slip.approver = h.approver;
    slip.counter = rules.counter;
    // walk.rows and walk.amounts run side by side: entry i of each belongs to slip line i, which
    // is also the index afterLine receives.
    for (int i = 0; i < walk.rows.size(); ++i)
        slip.lines << stockCardLine(lines, h, lines.line(walk.rows.at(i)), walk.amounts.at(i), now);
    // Each request the walk serves is marked served first, while it is
    // still open: another workstation's save of it refuses this one.
    slip.claim = [&c, &lines, &h, &walk, now]() {
        for (int r : walk.rows) ServeRequest(c, lines.line(r).requestNumber, h.employeeCode, now);
    };
    slip.afterLine = [&c, &lines, &h, &walk, screen, choiceColumn](int i, const QString&) {
        // The index counts slip lines, not grid rows: if the walk took rows 2 and 5, index 1 is
        // row 5.
        const RequestLine& l = lines.line(walk.rows.at(i));
        // The values are taken as the grid's text, so the log holds what the pharmacist saw. The
        // prompt's answer is in column 22 or 23 depending on the screen, hence choiceColumn.
        posting::LogStockChoice(c, RequestCellText(l, screen, choiceColumn), RequestCellText(l, screen, 1),
                                RequestCellText(l, screen, 5), RequestCellText(l, screen, 6), h.employeeCode);
    };
    slip.afterLines = [&rules, &walk](const QString&) {
        for (const QString& request : walk.revokes) rules.revokeRequest(request);
    };
    return slip;
}

QList<int> waitingRows(const RequestLines& lines) {
    QList<int> rows;
    for (int r = 1; r <= lines.lineCount(); ++r) {
        const RequestLine& l = lines.line(r);
        // The same test as CheckUnPrinted, so the list is empty exactly when that answers false.
        // It can hold incomplete lines that planWalk passes over.
        if (!vb::Trim(l.code).isEmpty() && l.isOpen() && !l.posted) rows << r;
    }
    return rows;
}

}  // namespace

QList<posting::CheckedLine> CheckedLines(const RequestLines& lines) {
    QList<posting::CheckedLine> out;
    // Closed lines are kept in the list, marked as not to be checked and with quantity and amount
    // 0, so that entry i stays grid row i + 1.
    for (const RequestLine& l : lines.lines())
        out << posting::CheckedLine{l.isOpen() && !vb::Trim(l.code).isEmpty(), l.description,
                                    l.issuedQuantity(), l.stock.number(), l.amountValue()};
    return out;
}

posting::SlipWalksResult PostRequests(db::Connection& c, const RequestSaveRules& given, RequestLines& lines,
                                      const RequestSaveHeader& header,
                                      const std::function<void(const QStringList& slips)>& slipsPosted) {
    // A copy, so that findPrices can be replaced for this save without touching the caller's
    // rules.
    RequestSaveRules rules = given;
    // The prices of every line's item read with the save's other reads,
    // where the catalogue can: not a round trip a line.
    posting::Later<QHash<QString, posting::CataloguePrices>> prices;
    if (given.findAllPrices)
        rules.findPrices = [&prices](const QString& code) -> std::optional<posting::CataloguePrices> {
            // steps.read has to fill `prices` before a plan asks for one. The replaced function
            // refers to a local variable, so `rules` must not be kept beyond this call.
            const QHash<QString, posting::CataloguePrices> known = prices();
            const auto it = known.constFind(code);
            if (it == known.cend()) return std::nullopt;
            return *it;
        };
    // Read once for the whole save: the stock-card lines and the served requests of every slip
    // carry the same time, that of the server and not of the workstation.
    const QDateTime now = c.serverNow();
    posting::SlipWalkSteps steps;
    steps.counter = rules.counter;
    steps.read = [&](db::Save&) {
        if (!given.findAllPrices) return;
        QStringList codes;
        // Trimming decides only whether the code is blank; the code itself is passed on as it
        // stands, the form in which planWalk later looks it up.
        for (const RequestLine& l : lines.lines())
            if (!vb::Trim(l.code).isEmpty() && !codes.contains(l.code)) codes << l.code;
        if (codes.isEmpty()) {
            // Without codes the catalogue is not asked, but `prices` still gets an empty table to
            // answer with.
            prices = [] { return QHash<QString, posting::CataloguePrices>(); };
            return;
        }
        // Asked once, answered once.
        const auto asked = given.findAllPrices(codes);
        auto answer = std::make_shared<std::optional<QHash<QString, posting::CataloguePrices>>>();
        prices = [asked, answer] {
            // The first price needed fetches the answer and the following ones reuse it. The store
            // is held by a shared pointer, so copies of this function share it as well.
            if (!*answer) *answer = asked();
            return **answer;
        };
    };
    steps.waiting = [&] { return lines.CheckUnPrinted(); };
    steps.plan = [&] { return planWalk(rules, lines, header); };
    steps.slip = [&](const posting::SlipWalk& walk, bool) {
        return walkSlip(c, rules, lines, header, walk, now);
    };
    steps.mark = [&](const posting::SlipWalk& walk, bool posted) {
        // Marking is what moves the save forward: with 25 waiting lines and 10 to a slip, the
        // walks take 10, 10 and 5. Called with false, it puts the walk's lines back among the
        // waiting ones.
        for (int r : walk.rows) lines.line(r).posted = posted;
    };
    steps.posted = [](const posting::SlipWalk&, const QString&) {};
    steps.waitingRows = [&] { return waitingRows(lines); };
    const posting::SlipWalksResult result = posting::PostSlipWalks(c, steps);
    // Told once, after all walks have ended, and not at all when no slip was made.
    if (slipsPosted && !result.slips.isEmpty()) slipsPosted(result.slips);
    return result;
}

// Claims a request through the WHERE clause: the update matches while RecordStatus is null or
// blank. If two workstations save the same request, the later one changes 0 rows where 1 is
// expected, and the exception stops its save before the request is charged twice.
void ServeRequest(db::Connection& c, const QString& requestNumber, const QString& employee,
                  const QDateTime& when) {
    const QString number = vb::Trim(requestNumber);
    // A line that came without a request has nothing to claim and may still be posted.
    if (number.isEmpty()) return;
    // Sent with the save's next statements (db::Pipeline); its answer is
    // looked at before the save goes on.
    db::Pipeline::write(
        c,
        QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = ?, StatusBy = ?, "
                       "StatusDate = ? WHERE RequestNum = ? AND COALESCE(TRIM(RecordStatus), '') = ''"),
        {kServedStatus, employee, when, number},
        db::Expect::rows(
            1,
            [&c, number](qint64) {
                throw AppError(QString(), RequestTakenMessage(c, number), dbErrWorkTaken);
            },
            QStringLiteral("a request served")));
}

// Explains why a claim failed, from the request's present status and its latest charge slip.
// COALESCE turns a null DocKind into 0; without it NOT IN would yield null and drop those
// stock-card lines.
QString RequestTakenMessage(db::Connection& c, const QString& requestNumber) {
    const QString number = vb::Trim(requestNumber);
    // The patient's stock-card lines are few beside the whole card: the
    // slip is looked for among them.
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT r.RecordStatus, (SELECT s.RefNum FROM Inventory.tbInvStockcard s WHERE "
                       "s.IdNum = r.IDNum AND s.RequestNum = r.RequestNum AND COALESCE(s.DocKind, 0) NOT IN "
                       "(2, 3) ORDER BY s.StockCardID DESC LIMIT 1) AS Slip "
                       "FROM Station.tbNurseCommunicationFile r WHERE r.RequestNum = ?"),
        {number});
    if (rs.eof()) return QStringLiteral("Request %1 is no longer on file.").arg(number);
    const QString status = vb::Trim(rs.text(QStringLiteral("RecordStatus")));
    const QString slip = vb::Trim(rs.text(QStringLiteral("Slip")));
    // The status is looked at before the slip, so a cancelled or revoked request is reported as
    // such even if a stock-card line exists for it. Any other status reads as served, with the
    // slip number where one was found.
    if (status == QLatin1String("C")) return QStringLiteral("Request %1 was already cancelled.").arg(number);
    if (status == QLatin1String("R")) return QStringLiteral("Request %1 was already revoked.").arg(number);
    if (!slip.isEmpty())
        return QStringLiteral("Request %1 was already served under charge slip %2.").arg(number, slip);
    return QStringLiteral("Request %1 was already served.").arg(number);
}

}  // namespace requests
