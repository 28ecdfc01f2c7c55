#include "cashsales/CashReceipts.h"

#include "assessment/CashSale.h"
#include "core/PostedFigures.h"
#include "core/PrintStaging.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Save.h"

namespace cashsales {

namespace {

db::NumberCounter series(const char* name, const char* kind, std::function<QString(qint64)> format) {
    db::NumberCounter n;
    n.kind = QString::fromLatin1(kind);
    n.table = QStringLiteral("Inventory.tbPharmaCounter");
    n.valueColumn = QStringLiteral("CounterValue");
    n.keyColumn = QStringLiteral("CounterName");
    n.key = QString::fromLatin1(name);
    n.firstValue = 1;
    n.format = std::move(format);
    return n;
}

// A receipt number some posted cash-sale line already carries.
const QString kReceiptUsed =
    QStringLiteral("SELECT CISlip FROM Inventory.tbPharmaCashStockCard WHERE CISlip = ? LIMIT 1");

QString plain(qint64 number) {
    return vb::Trim(vb::Str(double(number)));
}

// The lines of one group split into receipts.
void addGroup(QList<CashReceipt>& receipts, bool medicine, const QList<int>& rows) {
    for (int i = 0; i < rows.size();) {
        const int take = i == 0 ? kFirstReceiptLines : kReceiptLines;
        CashReceipt r;
        r.medicine = medicine;
        r.rows = rows.mid(i, take);
        receipts.append(r);
        i += take;
    }
}

}  // namespace

db::NumberCounter ReceiptSeries() {
    db::NumberCounter n = series("CashReceipt", "official receipt", ReceiptNumberText);
    n.usedSql = kReceiptUsed;
    return n;
}

db::NumberCounter MedicineInvoiceSeries() {
    return series("CashMedicine", "invoice", [](qint64 n) { return QStringLiteral("PH") + plain(n); });
}

db::NumberCounter NonMedicineInvoiceSeries() {
    return series("CashNonMedicine", "invoice", [](qint64 n) { return QStringLiteral("SC") + plain(n); });
}

QString ReceiptNumberText(qint64 number) {
    return QStringLiteral("PH") + cashsale::PadString(plain(number), 8, QStringLiteral("O"));
}

bool FoundCISlip(db::Connection& c, const QString& receiptNumber) {
    return db::sourced(QStringLiteral("frmEntry.FoundCiSlip"),
                       [&] { return c.query(kReceiptUsed, {vb::Trim(receiptNumber)}).recordCount() > 0; });
}

QString NextReceiptNumber(db::Connection& c) {
    return db::peekNumber(c, ReceiptSeries(), [&c](const QString& n) { return FoundCISlip(c, n); });
}

QList<CashReceipt> PlanReceipts(const QList<CashSaleLine>& lines) {
    QList<int> medicines, others;
    for (int i = 0; i < lines.size(); ++i) (lines.at(i).isMedicine() ? medicines : others).append(i + 1);
    QList<CashReceipt> receipts;
    addGroup(receipts, true, medicines);
    addGroup(receipts, false, others);
    return receipts;
}

mdlMain::CashSaleStockCard ReceiptLine(const CashSaleLine& l, const CashReceipt& r, const CashSaleHeader& h,
                                       const QString& today) {
    mdlMain::CashSaleStockCard s;
    // A walk-in buyer's lines are kept under "CASH"; a patient's under the
    // receipt.
    s.idNum = h.patientName == QLatin1String("CASH") ? QStringLiteral("CASH") : r.number;
    s.itemId = vb::Trim(l.code);
    s.transDate = today;
    s.receiptNum = r.number;
    s.quantity = l.quantityValue();
    s.amount = posting::num(l.amount);
    s.userId = h.employeeCode;
    s.remarks = l.orderRemarks;
    s.encoder = h.employeeCode;
    // Medicines are sold from the main pharmacy, whatever the workstation.
    s.locationId = r.medicine ? kMainPharmacy : h.locationId;
    s.requestNum = l.requestNum;
    s.discountLabel = r.medicine ? h.discountLabel : vb::Format(h.discountRate, QStringLiteral("###"));
    s.discounted = l.discounted ? 1 : 0;
    s.patientName = h.patientName;
    s.invoiceRef = r.invoiceRef;
    s.cashReportDate = h.cashReportDate;
    s.shift = qint16(h.shift);
    s.senior = r.medicine && h.senior ? 1 : 0;
    s.discount = posting::FigureText(l.discount, kDiscountFormat);
    s.doctorName = h.doctorName;
    return s;
}

QList<CashReceipt> SaveCashSale(db::Connection& c, const QList<CashSaleLine>& lines,
                                const CashSaleHeader& h) {
    const QList<CashReceipt> plan = PlanReceipts(lines);
    const QString host = vb::Trim(c.hostId().value_or(QString()));
    // Every line first: a refused one throws with nothing written.  The
    // discount and the rate are checked as figures before the lines write
    // them as text, in which an infinite or not-a-number figure would read
    // as some other.
    mdlMain::CheckShift(h.shift);
    mdlMain::CheckPercent(QStringLiteral("discount rate"), h.discountRate);
    for (const CashReceipt& r : plan)
        for (int row : r.rows) {
            db::checkFigure(QStringLiteral("discount"), posting::num(lines.at(row - 1).discount),
                            mdlMain::kMoney);
            mdlMain::CheckCashSaleLine(ReceiptLine(lines.at(row - 1), r, h, QString()));
        }
    int medicines = 0;
    double total = 0;
    for (const CashReceipt& r : plan) {
        medicines += r.medicine ? 1 : 0;
        for (int row : r.rows) total += posting::num(lines.at(row - 1).amount);
    }
    const int others = int(plan.size()) - medicines;
    const QString amount = vb::Format(total, QStringLiteral("#,##0.00"));
    // The three counters are rows of one table, and a sale waits at the
    // receipts' first: a wait held past the lock wait is told as the
    // official receipt numbers held (db::Save).
    return db::save(c, [&](db::Save& save) {
        save.describe(QStringLiteral("official receipt"),
                      plan.size() == 1
                          ? QStringLiteral("an official receipt of %1 for %2").arg(h.patientName, amount)
                          : QStringLiteral("%1 official receipts of %2 for %3 in all")
                                .arg(plan.size())
                                .arg(h.patientName, amount));
        // A series the sale takes no number of is not read (a sale of
        // medicines alone takes no non-medicine invoice).
        const auto numbersOf = [&save](const db::NumberCounter& counter, int count) {
            return count > 0 ? &save.numbers(counter, count) : nullptr;
        };
        const auto take = [&save](db::Save::Numbers* numbers) {
            return numbers ? save.take(*numbers) : QStringList();
        };
        // What it reads: where the receipt and invoice counters stand.
        db::Save::Numbers* const receipts = numbersOf(ReceiptSeries(), int(plan.size()));
        db::Save::Numbers* const medicineInvoices = numbersOf(MedicineInvoiceSeries(), medicines);
        db::Save::Numbers* const otherInvoices = numbersOf(NonMedicineInvoiceSeries(), others);
        save.sendReads();

        // What it writes: the counters first (the receipts', then the
        // invoices', always in this order), so that a sale of another
        // workstation that met this one at them runs again after it; then
        // this workstation's earlier receipt rows erased, and every line
        // posted on its receipt, the order it sells served.
        QList<CashReceipt> saved = plan;
        const QStringList receiptNumbers = take(receipts);
        const QStringList medicineNumbers = take(medicineInvoices);
        const QStringList otherNumbers = take(otherInvoices);
        for (qsizetype i = 0, m = 0, o = 0; i < saved.size(); ++i) {
            CashReceipt& r = saved[i];
            r.number = receiptNumbers.at(i);
            r.invoiceRef = r.medicine ? medicineNumbers.at(m++) : otherNumbers.at(o++);
        }
        db::sourced(QStringLiteral("mdlMain.DeleteCashPrint"), [&] { mdlMain::DeleteCashPrint(c, host); });
        const QString today = vb::dateText(c.serverNow());
        for (const CashReceipt& r : saved)
            for (int row : r.rows)
                db::sourced(QStringLiteral("mdlMain.AppendStockCard"), [&] {
                    mdlMain::AppendStockCard(c, ReceiptLine(lines.at(row - 1), r, h, today));
                });
        save.commit();
        return saved;
    });
}

QString ReceiptRemarks(bool senior, double seniorRate) {
    if (!senior) return QString();
    return QStringLiteral("Senior Citizen Discount (") + vb::Str(seniorRate) + QStringLiteral("%)");
}

}  // namespace cashsales
