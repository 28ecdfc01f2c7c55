#include "companymeds/CompanySave.h"

#include <QStringList>

#include "core/PostedFigures.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/ValueCheck.h"
#include "posting/ChargeSlipPosting.h"
#include "posting/ManualChargePosting.h"

namespace companymeds {

using posting::ChargeLine;
using posting::FigureText;
using posting::num;

StockCardPosting CompanyStockCardLine(const CompanyCharge& m, const ChargeLine& line) {
    return posting::StockCardLineOf(m, m.screen == CompanyScreen::OutPatient, line);
}

CompanySaved SaveCompanySlip(db::Connection& c, const posting::ChargeLines& lines, const CompanyCharge& m,
                             const CompanySaveRules& rules) {
    QStringList codes;
    for (int row = 1; row <= lines.lineCount(); ++row)
        if (!lines.line(row).code.isEmpty() && lines.CanSaveRow(row)) codes << lines.line(row).code;
    const bool newVisit = m.patientId == kNewVisitPatient;
    return db::save(c, [&](db::Save& save) {
        CompanySaved saved;
        // Its first round trip: the lines' items at the location, the
        // series' counter (and the visits', for a person without one).
        const auto found =
            rules.itemsFound && !codes.isEmpty() ? rules.itemsFound(codes) : posting::Later<QSet<QString>>();
        posting::SlipsOfSave slips(save, rules.counter, newVisit);
        save.sendReads();
        const QSet<QString> held = found ? found() : QSet<QString>();
        posting::ChargeSlipPosting slip;
        slip.counter = rules.counter;
        QList<int> rows;
        for (int row = 1; row <= lines.lineCount(); ++row) {
            const ChargeLine& l = lines.line(row);
            if (l.code.isEmpty()) continue;
            if (!lines.CanSaveRow(row) || (rules.itemsFound && !held.contains(l.code))) {
                saved.notPosted << row;
                continue;
            }
            rows << row;
            slip.lines << CompanyStockCardLine(m, l);
        }
        if (rows.isEmpty()) return saved;
        // The company record of each line, as the screen takes its figures,
        // before anything is written (the stock-card lines are checked by
        // the posting).
        static const db::ValueCheck record(QStringLiteral("Inventory.tbPharmaCompanyMeds"));
        for (int row : rows) {
            const ChargeLine& l = lines.line(row);
            record
                .number(QStringLiteral("unit price"), QStringLiteral("UnitPrice"), num(l.unitPrice),
                        mdlMain::kMoney)
                .number(QStringLiteral("list cost"), QStringLiteral("ListCost"), num(l.listCost),
                        mdlMain::kMoney);
        }
        record.text(QStringLiteral("mark-up"), QStringLiteral("MarkUp"), vb::Trim(m.markUp));
        slip.afterLine = [&](int i, const QString& number) {
            const ChargeLine& l = lines.line(rows.at(i));
            c.call(QStringLiteral("Inventory..sp_Pharma_Insert_CompanyMeds"),
                   {number, m.hospitalNumber, m.patientId, l.code, num(l.unitPrice), num(l.quantity),
                    num(l.amount), m.markUp, num(l.listCost)});
            posting::LogStockChoice(c, l.stockChoice, l.code, FigureText(l.quantity), FigureText(l.stock),
                                    m.employeeCode);
        };
        slip.approver = m.approver;
        // An out-patient line records that nobody approved as an empty
        // approver, not as none.
        slip.emptyApprover = m.screen == CompanyScreen::OutPatient;
        posting::CheckChargeSlips({slip});
        // Its second: the slip, each line's company record, the COMMIT.
        saved.slip = slips.write({slip}).first();
        saved.posted = rows;
        save.commit();
        return saved;
    });
}

QString NotPostedMessage(const QList<int>& rows) {
    return posting::UnpostedLinesMessage(rows);
}

}  // namespace companymeds
