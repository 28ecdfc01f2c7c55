#include "employee/EmployeePosting.h"

#include <QStringList>

#include "core/PostedFigures.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Save.h"
#include "posting/ChargeSlipPosting.h"

namespace employee {

using posting::ChargeLine;
using posting::num;

namespace {

// A line on its way to the stock card, with what its amendments need.
struct PostedLine {
    int row = 0;
    const ChargeLine* line = nullptr;
    StockCardPosting posting;
};

}  // namespace

EmployeeSaveResult PostEmployeeCharges(db::Connection& c, const posting::FindAllPrices& findPrices,
                                       const posting::ChargeLines& lines, const EmployeeCharge& charge,
                                       const EmployeeSession& s) {
    const QDateTime now = c.serverNow();
    // The slip's percentage and each line's discount go onto the stock card
    // beside what the posting checks: as the screen takes them, first.
    mdlMain::CheckPercent(QStringLiteral("discount percentage"), charge.discountPercent);
    QStringList codes;
    for (int row = 1; row <= lines.lineCount(); ++row)
        if (lines.CanSaveRow(row) && !vb::Trim(lines.line(row).code).isEmpty() &&
            !codes.contains(lines.line(row).code))
            codes << lines.line(row).code;
    return db::save(c, [&](db::Save& save) {
        EmployeeSaveResult result;
        QList<PostedLine> posted;
        // Its first round trip: the lines' items, the slip's counter (and the
        // visits', for a person without one).
        const auto prices =
            codes.isEmpty() ? posting::Later<QHash<QString, posting::CataloguePrices>>() : findPrices(codes);
        posting::SlipsOfSave slips(save, s.counter, charge.visit == kNewVisitPatient);
        save.sendReads();
        const QHash<QString, posting::CataloguePrices> found =
            prices ? prices() : QHash<QString, posting::CataloguePrices>();
        for (int row = 1; row <= lines.lineCount(); ++row) {
            const ChargeLine& l = lines.line(row);
            const bool hasCode = !vb::Trim(l.code).isEmpty();
            if (!lines.CanSaveRow(row) || !found.contains(l.code)) {
                if (hasCode) result.skippedRows << row;
                continue;
            }
            // The line as the screen shows it, by the one rule of its money
            // (EmployeePricing.h): what it charges, and what it is charged less
            // than its price, whatever the client.
            const double quantity = num(l.quantity);
            const double amount = num(l.amount);
            const double discount = num(l.discount);
            PostedLine out;
            out.row = row;
            out.line = &l;
            StockCardPosting& sc = out.posting;
            sc.hospNum = charge.hospitalNumber;
            sc.idNum = charge.visit;
            sc.itemId = l.code;
            sc.transDate = now;
            sc.quantity = quantity;
            sc.amount = amount;
            sc.userId = s.user;
            sc.dosageId = l.dosage;
            // The employee slip keeps the account where the doctor goes, and
            // again as the account.
            sc.doctorId = charge.accountNum;
            sc.locationId = s.location;
            sc.roomId = QStringLiteral("OPD");
            sc.shift = s.shift;
            sc.patientType = QStringLiteral("O");
            sc.discount = discount;
            sc.hostId = s.host;
            sc.accountNum = charge.accountNum;
            posted << out;
        }
        if (posted.isEmpty()) return result;
        for (const PostedLine& pl : posted)
            db::checkFigure(QStringLiteral("discount"), num(pl.line->discount), mdlMain::kMoney);

        posting::ChargeSlipPosting slip;
        slip.counter = s.counter;
        slip.approver = charge.approver;
        for (const PostedLine& pl : posted) slip.lines << pl.posting;
        slip.afterLine = [&](int i, const QString& number) {
            const ChargeLine& l = *posted.at(i).line;
            const QString item = vb::Trim(l.code);
            db::Pipeline::write(
                c,
                QStringLiteral("UPDATE Inventory.tbInvStockcard SET DiscountType = ?, Discount = ? "
                               "WHERE RefNum = ? AND ItemID = ?"),
                {charge.discountPercent, num(l.discount), number, item});
            posting::LogStockChoice(c, l.stockChoice, l.code, posting::FigureText(l.quantity),
                                    posting::FigureText(l.stock), s.user);
        };
        posting::CheckChargeSlips({slip});
        // Its second: the slip, each line's discount, the COMMIT.
        result.number = slips.write({slip}).first();
        save.commit();
        for (const PostedLine& pl : posted) result.postedRows << pl.row;
        return result;
    });
}

double SlipPriceBeforeDiscount(double quantity, double amount, double discount) {
    return quantity != 0 ? (amount + discount) / quantity : 0.0;
}

QString UnpostedLinesMessage(const QList<int>& rows) {
    QStringList numbers;
    for (int r : rows) numbers << QString::number(r);
    return QStringLiteral(
               "These lines were not saved (no dosage frequency or quantity, or an item not found) and stay "
               "on the screen: line ") +
           numbers.join(QStringLiteral(", ")) + QLatin1Char('.');
}

}  // namespace employee
