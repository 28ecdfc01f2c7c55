#include <QDateTime>

#include "hospitaldb/demo/BulkInsert.h"
#include "hospitaldb/demo/Demo.h"
#include "hospitaldb/demo/Scaled.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

namespace {

QVariant at(const QDateTime& now, int daysBack, int hour, int minute = 0) {
    return QDateTime(now.date().addDays(-daysBack), QTime(hour, minute));
}

// Walk-in buyers of the counter: no patient of the hospital bears these
// names, so a search for a patient who bought at the counter shows the same
// rows at every scale.
const char* const kBuyerLastNames[] = {"Abad",       "Belmonte", "Cabrera",   "Dimaculangan", "Estrada",
                                       "Francisco",  "Galang",   "Hernandez", "Ilagan",       "Jimenez",
                                       "Katigbak",   "Lacson",   "Macaraeg",  "Nepomuceno",   "Ocampo",
                                       "Panganiban", "Quiambao", "Salazar"};
const char* const kBuyerFirstNames[] = {"Arnel", "Bea",     "Carlo", "Divina", "Edgar",
                                        "Fe",    "Gilbert", "Hazel", "Isidro"};

}  // namespace

// A hospital after years of use, for benchmarks at larger scales: most
// request lines of the extra admissions already served, earlier
// out-patient visits of their patients with their served requests, and the
// counter's cash sales of the past year.  Nothing here is open work, so
// the work queues show what fillMainWindow puts in them.
void fillHistory(db::Connection& c, const Options& o) {
    const QDateTime now = c.serverNow();
    const int admissions = scaled::admissions(o);
    if (admissions == 0) return;
    const char* const items[] = {"AMOX500", "PARA500", "OMEP20", "CEFT1G", "METF500", "LOSA50", "AMLO5"};
    const char* const outStations[] = {"ER", "OR", "DR", "RR"};
    const QString nurse = QStringLiteral("N104");
    const QString pharmacist = QStringLiteral("1001");

    BulkInsert requests(c, QStringLiteral("Station.tbNurseCommunicationFile"), scaled::requestColumns());
    auto served = [&](const QString& number, const QString& idNum, const QString& hospNum, int k,
                      const QVariant& day, const QVariant& servedAt, const QString& station,
                      const char* type) {
        requests.add({number,
                      idNum,
                      hospNum,
                      QString::fromLatin1(items[k % 7]),
                      0,
                      QStringLiteral("OD"),
                      2.0,
                      20.0,
                      QString(),
                      day,
                      nurse,
                      station,
                      QStringLiteral("20"),
                      QStringLiteral("PH"),
                      QString::fromLatin1(type),
                      QStringLiteral("D0012"),
                      0,
                      QStringLiteral("P"),
                      pharmacist,
                      servedAt});
    };
    // Two served lines for every line still open.
    for (int i = 0; i < admissions; ++i)
        for (int k = 0; k < 2; ++k) {
            const int daysBack = 1 + (i + k) % 20;
            served(QStringLiteral("RS%1").arg(2 * i + k, 8, 10, QLatin1Char('0')), scaled::idNum(i),
                   scaled::hospNum(i), i + k, at(now, daysBack, 8 + k * 4), at(now, daysBack, 9 + k * 4),
                   scaled::ward(i), "I");
        }

    // Half as many earlier out-patient visits, each with its served line.
    BulkInsert visits(c, QStringLiteral("Patient_Data.tbOutPatient"),
                      {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate"),
                       QStringLiteral("AccountNum"), QStringLiteral("DoctorID"), QStringLiteral("StationID"),
                       QStringLiteral("PharmaSeniorDiscounted"), QStringLiteral("IsOpenCharge"),
                       QStringLiteral("IsTeskari"), QStringLiteral("RegisteredBy")});
    for (int i = 0; i < admissions / 2; ++i) {
        const QString idNum = QStringLiteral("28%1B").arg(i, 6, 10, QLatin1Char('0'));
        const QString hospNum = scaled::hospNum((i * 7) % admissions);
        const QString station = QString::fromLatin1(outStations[i % 4]);
        const int daysBack = 30 + i % 700;
        visits.add({idNum, hospNum, at(now, daysBack, 8 + i % 10), hospNum, QStringLiteral("D0031"), station,
                    0, 0, 0, QStringLiteral("3002")});
        served(QStringLiteral("RO%1").arg(i, 8, 10, QLatin1Char('0')), idNum, hospNum, i,
               at(now, daysBack, 10), at(now, daysBack, 11), station, "O");
    }
    visits.finish();
    requests.finish();

    // Counter cash sales of the past year, as many as the visits, written
    // whole as the cash sale saves them: each line on the stock card (under
    // "CASH", its receipt in RefNum) and among the receipt's cash-sale lines,
    // which name the stock-card line they went out under.  Every cash report
    // then counts them alike, those read from the stock card too.
    const QString host = QStringLiteral("PHARM-WS-01");
    BulkInsert cardLines(
        c, QStringLiteral("Inventory.tbInvStockcard"),
        {QStringLiteral("DeptCode1"), QStringLiteral("HospNum"),     QStringLiteral("IdNum"),
         QStringLiteral("CashIDnum"), QStringLiteral("ItemID"),      QStringLiteral("TransDate"),
         QStringLiteral("DeptCode2"), QStringLiteral("RefNum"),      QStringLiteral("Quantity"),
         QStringLiteral("QtyIssued"), QStringLiteral("Amount"),      QStringLiteral("UnitPrice"),
         QStringLiteral("UserID"),    QStringLiteral("TransType"),   QStringLiteral("LocationID"),
         QStringLiteral("RoomID"),    QStringLiteral("PatientType"), QStringLiteral("SourceKind"),
         QStringLiteral("Shift"),     QStringLiteral("Discount"),    QStringLiteral("HostID")});
    BulkInsert sales(c, QStringLiteral("Inventory.tbPharmaCashStockCard"),
                     {QStringLiteral("CISlip"), QStringLiteral("ItemID"), QStringLiteral("Quantity"),
                      QStringLiteral("Amount"), QStringLiteral("Discount"), QStringLiteral("IsDiscounted"),
                      QStringLiteral("CashMark"), QStringLiteral("PatientName"),
                      QStringLiteral("CashReportDate"), QStringLiteral("Shift"), QStringLiteral("IsSenior"),
                      QStringLiteral("UserID"), QStringLiteral("EncoderID"), QStringLiteral("LocationID"),
                      QStringLiteral("HostID"), QStringLiteral("TransDate")});
    for (int i = 0; i < admissions / 2; ++i) {
        const int daysBack = 1 + i % 365;
        const QString buyer =
            QStringLiteral("%1, %2").arg(QString::fromLatin1(kBuyerLastNames[i % 18]),
                                         QString::fromLatin1(kBuyerFirstNames[(i / 18) % 9]));
        const QString receipt = QStringLiteral("PH1%1").arg(i, 7, 10, QLatin1Char('0'));
        const QString item = QString::fromLatin1(items[i % 7]);
        const QVariant soldAt = at(now, daysBack, 9 + i % 8, i % 60);
        cardLines.add({QStringLiteral("PH"),
                       QStringLiteral("CASH"),
                       QStringLiteral("CASH"),
                       QStringLiteral("CASH"),
                       item,
                       soldAt,
                       QStringLiteral("PH"),
                       receipt,
                       10.0,
                       0.0,
                       25.0,
                       2.5,
                       pharmacist,
                       QStringLiteral("D"),
                       QStringLiteral("20"),
                       QStringLiteral("OP"),
                       QStringLiteral("O"),
                       1,
                       1,
                       0.0,
                       host});
        sales.add({receipt, item, 10.0, 25.0, 0.0, 0, QStringLiteral("*"), buyer, at(now, daysBack, 0), 1, 0,
                   pharmacist, pharmacist, QStringLiteral("20"), host, soldAt});
    }
    cardLines.finish();
    sales.finish();
    c.execute(QStringLiteral(
        "UPDATE Inventory.tbPharmaCashStockCard SET StockCardID = (SELECT MAX(s.StockCardID) FROM "
        "Inventory.tbInvStockcard s WHERE s.RefNum = Inventory.tbPharmaCashStockCard.CISlip AND s.ItemID = "
        "Inventory.tbPharmaCashStockCard.ItemID) WHERE StockCardID IS NULL AND CISlip LIKE 'PH1%'"));
}

}  // namespace hospitaldb::demo
