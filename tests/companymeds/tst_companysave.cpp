// The company slip's save without its window: the rows it writes (stock
// card, company-medicine records, approver, stock-prompt log), the number
// it claims, the lines it cannot post, and that a failure part way leaves
// nothing written.

#include <QTest>

#include "companymeds/CompanySave.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/DocumentCounters.h"
#include "posting/CatalogueSearch.h"
#include "posting/DiscountTypes.h"
#include "tests/companymeds/CompanyFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ImpossibleFigures.h"

using namespace testsupport;
using namespace companymeds;
using namespace companyfixture;
using posting::ChargeLine;

namespace {

ChargeLine line(const QString& code, const char* dosage, double quantity, double unitPrice, double listCost,
                double markUp) {
    ChargeLine l;
    l.code = code;
    l.description = QStringLiteral("item ") + code;
    l.dosage = QString::fromLatin1(dosage);
    l.quantity = quantity;
    l.stock = 100;
    l.unitPrice = unitPrice;
    l.amount = vb::RoundFormat(quantity * unitPrice, 2);
    l.listCost = listCost;
    l.companyMarkUp = markUp;
    l.priced = true;
    return l;
}

}  // namespace

class TestCompanySave : public DbTestCase {
    Q_OBJECT

    DrugCatalog catalog;

    void prepare() override { fillCompanies(tdb->owner()); }
    void started() override { QVERIFY(catalog.InitConnect(c().connectionString())); }

    CompanyCharge inPatient() {
        CompanyCharge m;
        m.screen = CompanyScreen::InPatient;
        m.hospitalNumber = "H-" + kAdmNoClass;
        m.patientId = kAdmNoClass;
        m.roomNumber = QStringLiteral("999");
        m.doctorCode = QStringLiteral("D0031");
        m.markUp = QStringLiteral("15");
        m.employeeCode = QStringLiteral("1001");
        m.locationId = QStringLiteral("20");
        m.hostId = QStringLiteral("PHARM-WS-01");
        m.shift = 2;
        m.now = fixedNow();
        return m;
    }
    CompanyCharge outPatient() {
        CompanyCharge m = inPatient();
        m.screen = CompanyScreen::OutPatient;
        m.hospitalNumber = "H-" + kVisitOpen;
        m.patientId = kVisitOpen;
        m.roomNumber.clear();
        m.accountNum = QStringLiteral("C-MERALCO");
        return m;
    }

    CompanySaveRules rules() {
        CompanySaveRules r;
        r.counter = DocumentCounters::dispensingChargeSlipCounter();
        r.itemsFound = posting::CatalogueItems(catalog.Drug, QStringLiteral("20"));
        return r;
    }

    CompanySaved save(const QList<ChargeLine>& list, const CompanyCharge& charge) {
        posting::ChargeLines lines = MakeCompanyLines(charge.screen);
        for (int i = 0; i < list.size(); ++i) lines.line(i + 1) = list.at(i);
        return SaveCompanySlip(c(), lines, charge, rules());
    }

    QStringList verifyIds() {
        db::Recordset rs =
            c().query(QStringLiteral("SELECT VerifyID FROM Inventory.tbInvStockcard ORDER BY StockCardID"));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << (rs.isNull(QStringLiteral("VerifyID")) ? QStringLiteral("<none>")
                                                          : rs.text(QStringLiteral("VerifyID")));
        return out;
    }

private Q_SLOTS:
    // One number for the slip, the counter moved past it once; each line on
    // the stock card and in the company record, which carries the mark-up
    // box as it reads at saving (also for a line priced at an earlier
    // mark-up); the stock prompt's answer logged for the line that has one.
    void postsTheSlip() {
        QList<ChargeLine> list{line(kAmox, "TID", 3, 11.5, kAmoxCost, 15),
                               line(kSaline, "OD", 2, 10.403, kSalineCost, 3), ChargeLine{}};
        list[0].remarks = QStringLiteral("AFTER MEALS");
        list[0].stockChoice = QStringLiteral("Proceed With Transaction");
        list[1].stock = 40;
        const CompanySaved saved = save(list, inPatient());
        QCOMPARE(saved.slip, QStringLiteral("0012345"));
        QCOMPARE(saved.posted, (QList<int>{1, 2}));
        QVERIFY(saved.notPosted.isEmpty());
        QCOMPARE(slipCounter(c()), 12346);
        QCOMPARE(stockCard(c()),
                 (QStringList{"0012345 26100007 10001 3 34.50 TID", "0012345 26100007 10002 2 20.81 OD"}));
        QCOMPARE(companyRecords(c()),
                 (QStringList{"0012345 H-26100007 26100007 10001 11.5 3 34.50 15 10.00",
                              "0012345 H-26100007 26100007 10002 10.403 2 20.81 15 10.10"}));
        QCOMPARE(choiceLog(c()), QStringList{"Proceed With Transaction|10001|3|100|1001"});

        db::Recordset rs =
            c().query(QStringLiteral("SELECT HospNum, RoomID, Remarks, DoctorID, UserID, Shift, PatientType, "
                                     "AccountNum, HostID FROM Inventory.tbInvStockcard WHERE ItemID = ?"),
                      {kAmox});
        QCOMPARE(rs.text(QStringLiteral("HospNum")), "H-" + kAdmNoClass);
        QCOMPARE(rs.text(QStringLiteral("RoomID")), QStringLiteral("999"));
        QCOMPARE(rs.text(QStringLiteral("Remarks")), QStringLiteral("AFTER MEALS"));
        QCOMPARE(rs.text(QStringLiteral("DoctorID")), QStringLiteral("D0031"));
        QCOMPARE(rs.text(QStringLiteral("UserID")), QStringLiteral("1001"));
        QCOMPARE(rs.number(QStringLiteral("Shift")), 2.0);
        QVERIFY(rs.text(QStringLiteral("PatientType")).isEmpty());
        QVERIFY(rs.text(QStringLiteral("AccountNum")).isEmpty());
        QCOMPARE(rs.text(QStringLiteral("HostID")), QStringLiteral("PHARM-WS-01"));
        // The stock left the main pharmacy.
        QCOMPARE(c().scalar(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = ? AND "
                                           "LocationID = '20'"),
                            {kAmox})
                     .toDouble(),
                 97.0);
    }

    // The out-patient lines: the account, "OPD", the out-patient mark and
    // the line discount.
    void outPatientLines() {
        QList<ChargeLine> list{line(kAmox, "TID", 2, 11.5, kAmoxCost, 15)};
        list[0].grossAmount = list[0].amount;
        posting::ComputeAllDiscounts(list, {true, 20, 0, 0});
        const CompanySaved saved = save(list, outPatient());
        QCOMPARE(saved.slip, QStringLiteral("0012345"));
        QCOMPARE(stockCard(c()), QStringList{"0012345 26000001B 10001 2 18.40 TID"});
        db::Recordset rs = c().query(QStringLiteral(
            "SELECT RoomID, PatientType, AccountNum, Discount, Remarks FROM Inventory.tbInvStockcard"));
        QCOMPARE(rs.text(QStringLiteral("RoomID")), QStringLiteral("OPD"));
        QCOMPARE(rs.text(QStringLiteral("PatientType")), QStringLiteral("O"));
        QCOMPARE(rs.text(QStringLiteral("AccountNum")), QStringLiteral("C-MERALCO"));
        QCOMPARE(rs.number(QStringLiteral("Discount")), 4.6);
        QCOMPARE(companyRecords(c()),
                 QStringList{"0012345 H-26000001B 26000001B 10001 11.5 2 18.40 15 10.00"});
    }

    // Only a supervisor who approved charging the patient is recorded; an
    // in-patient line records none without one, an out-patient line an
    // empty one.
    void approver_data() {
        QTest::addColumn<bool>("out");
        QTest::addColumn<QString>("approver");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("in-patient, approved") << false << "2001"
                                              << "2001";
        QTest::newRow("in-patient, nobody asked") << false << ""
                                                  << "<none>";
        QTest::newRow("out-patient, approved") << true << "2001"
                                               << "2001";
        QTest::newRow("out-patient, nobody asked") << true << ""
                                                   << "";
    }
    void approver() {
        QFETCH(bool, out);
        QFETCH(QString, approver);
        QFETCH(QString, recorded);
        CompanyCharge m = out ? outPatient() : inPatient();
        m.approver = approver;
        save({line(kAmox, "TID", 1, 11.5, kAmoxCost, 15), line(kSaline, "OD", 1, 10.403, kSalineCost, 3)}, m);
        QCOMPARE(verifyIds(), (QStringList{recorded, recorded}));
    }

    // Lines with a code that cannot be posted (incomplete, or an item the
    // location does not hold) are named and left; when none can be posted,
    // nothing is written and no number taken.
    void linesNotPosted() {
        ChargeLine noDosage = line(kSaline, "", 1, 10.403, kSalineCost, 3);
        ChargeLine elsewhere = line(QStringLiteral("77777"), "OD", 1, 5, 5, 0);
        CompanySaved saved =
            save({noDosage, line(kAmox, "TID", 1, 11.5, kAmoxCost, 15), elsewhere}, inPatient());
        QCOMPARE(saved.posted, QList<int>{2});
        QCOMPARE(saved.notPosted, (QList<int>{1, 3}));
        QCOMPARE(stockCard(c()), QStringList{"0012345 26100007 10001 1 11.50 TID"});
        QCOMPARE(
            NotPostedMessage(saved.notPosted),
            QStringLiteral("These lines were not saved: line 1, 3.  Check that each has a dosage, a quantity "
                           "and an amount, and that its item is stocked here."));

        saved = save({noDosage, elsewhere}, inPatient());
        QVERIFY(saved.slip.isEmpty());
        QCOMPARE(saved.notPosted, (QList<int>{1, 2}));
        QCOMPARE(stockCard(c()).size(), 1);
        QCOMPARE(companyRecords(c()).size(), 1);
        QCOMPARE(slipCounter(c()), 12346);
    }

    // A number another workstation used meanwhile is passed over.
    void passesOverAUsedNumber() {
        testrows::insert(c(),
                         testrows::stockLine({{"IdNum", kAdmOpen}, {"ItemID", "X"}, {"RefNum", "0012345"}}));
        QCOMPARE(save({line(kAmox, "TID", 1, 11.5, kAmoxCost, 15)}, inPatient()).slip,
                 QStringLiteral("0012346"));
        QCOMPARE(slipCounter(c()), 12347);
    }

    // A person without a visit is posted as "NEWOPD"; his company record
    // names the patient the stock card holds for the line.
    void newOutPatient() {
        CompanyCharge m = outPatient();
        m.hospitalNumber = kPersonCompany;
        m.patientId = QStringLiteral("NEWOPD");
        const CompanySaved saved = save({line(kAmox, "TID", 1, 11.5, kAmoxCost, 15)}, m);
        const QString posted =
            c().scalar(QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
                       {saved.slip})
                .toString();
        QVERIFY(!posted.isEmpty());
        QCOMPARE(c().scalar(QStringLiteral("SELECT IdNum FROM Inventory.tbPharmaCompanyMeds")).toString(),
                 posted);
    }

    // A slip costs two round trips on PostgreSQL, of an admission, a visit
    // or a person without one (whose visit is drawn with the slip's
    // number): what it reads (the items, the counters), then its writes and
    // COMMIT.
    void twoRoundTrips_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("newVisit");
        QTest::newRow("in-patient") << int(CompanyScreen::InPatient) << false;
        QTest::newRow("out-patient") << int(CompanyScreen::OutPatient) << false;
        QTest::newRow("a person without a visit") << int(CompanyScreen::OutPatient) << true;
    }
    void twoRoundTrips() {
        QFETCH(int, screen);
        QFETCH(bool, newVisit);
        CompanyCharge m = screen == int(CompanyScreen::InPatient) ? inPatient() : outPatient();
        if (newVisit) {
            m.hospitalNumber = kPersonCompany;
            m.patientId = QStringLiteral("NEWOPD");
            // The hospital's visits numbered already (the first visit ever
            // starts the series, a round trip more).
            testrows::insert(c(),
                             testrows::row(QStringLiteral("Patient_Data.tbOPDNumber"), {{"NextOPDID", 900}}));
        }
        QList<ChargeLine> list{line(kAmox, "TID", 3, 11.5, kAmoxCost, 15),
                               line(kSaline, "OD", 2, 10.403, kSalineCost, 3)};
        list[0].stockChoice = QStringLiteral("Proceed With Transaction");
        const db::Pipeline::RoundTrips trips(c());
        const CompanySaved saved = save(list, m);
        if (!c().dialect().isSQLite()) QCOMPARE(trips.count(), 2);
        QCOMPARE(saved.posted, (QList<int>{1, 2}));
        QCOMPARE(companyRecords(c()).size(), 2);
    }

    // The prices each line's company record keeps are money the grid can
    // show: anything else is refused before anything is written (the
    // amount is the stock card's, which the posting bounds alike).
    void recordPricesAreBoundedAsTheGridBoundsThem_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");
        for (const char* field : {"unit price", "list cost"})
            for (const auto& [name, value, why] : impossibleMoney())
                QTest::addRow("%s %s", field, name)
                    << QString::fromLatin1(field) << value
                    << QStringLiteral("The %1 cannot be saved: ").arg(QLatin1String(field)) + why;
    }
    void recordPricesAreBoundedAsTheGridBoundsThem() {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, message);
        QList<ChargeLine> list{line(kAmox, "TID", 3, 11.5, kAmoxCost, 15),
                               line(kSaline, "OD", 2, 10.403, kSalineCost, 3)};
        (field == QLatin1String("unit price") ? list[1].unitPrice : list[1].listCost) = value;
        QCOMPARE(failureOf([&] { save(list, inPatient()); }).first, message);
        QVERIFY(stockCard(c()).isEmpty());
        QVERIFY(companyRecords(c()).isEmpty());
        QCOMPARE(slipCounter(c()), 12345);
    }

    // A failure half-way (the second line's company record) leaves nothing:
    // no stock-card line, no record, the stock and the counter as they
    // were; the number is given back.
    void aFailureLeavesNothing() {
        int calls = 0;
        db::ProcedureRegistry::add(
            QStringLiteral("Inventory.sp_Pharma_Insert_CompanyMeds"), [&](db::ProcCall& call) {
                if (++calls == 2) throw AppError(QString(), QStringLiteral("The disk is full."));
                call.db.execute(
                    QStringLiteral("INSERT INTO Inventory.tbPharmaCompanyMeds (RefNum) VALUES (?)"),
                    {call.text(0)});
            });
        QList<ChargeLine> list{line(kAmox, "TID", 3, 11.5, kAmoxCost, 15),
                               line(kSaline, "OD", 2, 10.403, kSalineCost, 3)};
        list[0].stockChoice = QStringLiteral("Proceed With Transaction");
        const auto failure = failureOf([&] { save(list, inPatient()); });
        QCOMPARE(failure.first, QStringLiteral("The disk is full."));
        QVERIFY(stockCard(c()).isEmpty());
        QVERIFY(companyRecords(c()).isEmpty());
        QVERIFY(choiceLog(c()).isEmpty());
        QCOMPARE(slipCounter(c()), 12345);
        QCOMPARE(c().scalar(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = ? AND "
                                           "LocationID = '20'"),
                            {kAmox})
                     .toDouble(),
                 100.0);
        hospitaldb::procs::registerAll();
        QCOMPARE(save(list, inPatient()).slip, QStringLiteral("0012345"));
    }
};

PHARMACY_TEST_MAIN(TestCompanySave)
#include "tst_companysave.moc"
