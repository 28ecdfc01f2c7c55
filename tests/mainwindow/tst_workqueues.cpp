// What the work-queue screens read and write, without a window: the
// discharge notices the pharmacy sees and its clearance, the lines of the
// credit memos the stations returned and their confirmation, the package
// requests and their processing, and the checks the main window polls of
// the same stores.

#include <QTest>

#include "mainwindow/WorkQueues.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "tests/mainwindow/WorkQueueFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using workqueuefixture::MissingTable;
using namespace testrows;
using namespace mainwindow;

namespace {

// Column `name` of every row.
QStringList column(db::Recordset rs, const QString& name) {
    // Rewinding first makes the result independent of where the caller left the cursor. Rows keep
    // the recordset's order, so comparing the list with an expected one checks the sorting as well
    // as the content.
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << vb::NullText(rs.field(name));
    return out;
}

// The rows as "memo/item" (credit-memo lines) or by one column.
QStringList memoLines(db::Recordset rs) {
    // One "memo/item" entry per line, such as "CM1/AMOX", because a memo has several lines and
    // neither part alone would tell them apart.
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("CreditMemo")) + QLatin1Char('/') + rs.text(QStringLiteral("Code"));
    return out;
}

// Reads by row and column number and leaves the cursor where it is, so a caller can go on reading
// the current row with field() afterwards. Null comes out as text, which lets a whole row be
// compared with plain strings.
QStringList rowText(const db::Recordset& rs, int row) {
    QStringList out;
    for (int c = 0; c < rs.fieldCount(); ++c) out << vb::NullText(rs.value(row, c));
    return out;
}

// Turns a refusal into its text. An empty result means that no AppError was thrown; an exception
// of another type is not caught here and goes on to the caller.
QString failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.description();
    }
    return QString();
}

}  // namespace

// Runs the work-queue functions against a test database loaded by the fixture and then reads the
// tables directly to see what they wrote. The tests change the rows they share: one posts PK1, the
// next expects PK1 pending and the stock card empty, so they rely on freshly loaded data rather
// than on each other's results. Times come from fixedNow(), 10:15:00 on 03/09/2026, which is why
// expected dates can be written out. Many checks compare columns by position, so the order of
// columns in a query matters as much as their names.
class TestWorkQueues : public DbTestCase {
    Q_OBJECT

    void prepare() override { workqueuefixture::load(c()); }

    // The three columns a clearance writes, in the order date, user, remarks; callers pick them by
    // index. The department filter keeps another department's notice for the same admission out.
    // The date goes through fromDb so that it can be compared with the QDateTime of fixedNow().
    QVariantList noticeRow(const QString& admission) {
        db::Recordset rs =
            c().query(QStringLiteral("SELECT ClearDate, UserID, ClearRemarks FROM "
                                     "Station.tbDischargeNotice WHERE IDNum = ? AND DepartmentID = 'PH'"),
                      {admission});
        return {vb::fromDb(rs.field(QStringLiteral("ClearDate"))), rs.field(QStringLiteral("UserID")),
                rs.field(QStringLiteral("ClearRemarks"))};
    }

    // Reads a single value as an integer, so it serves for StockOnHand as well as for COUNT(*).
    int count(const QString& sql, const db::Params& params = {}) { return c().scalar(sql, params).toInt(); }

private Q_SLOTS:
    // ---- Discharge notices.

    void theListShowsWhatThePharmacyStillHasToSee() {
        const db::Recordset rs = LoadDischargeNotices(c());
        // The order is checked because the lines below read by position: column 4 is NoticeDate
        // and column 5 is ClearDate.
        QCOMPARE(rs.fieldNames(), (QStringList{"PatientName", "RoomID", "IDNum", "DischargeNurse",
                                               "NoticeDate", "ClearDate"}));
        // Oldest notice first, one without a time last; the patient cleared
        // and discharged and the laboratory's notice are not the pharmacy's
        // to see.
        QCOMPARE(column(rs, QStringLiteral("IDNum")), (QStringList{"26000003", "26000001", "26000002"}));
        QCOMPARE(
            column(rs, QStringLiteral("PatientName")),
            (QStringList{"Santos, Roberto Garcia", "Dela Cruz, Juan Santos", "Reyes, Maria Clara Bautista"}));
        QCOMPARE(column(rs, QStringLiteral("RoomID")), (QStringList{"ICU-3", "201-A", "305"}));
        // Row 0 is 26000003, which has a clear date and is still listed: a clearance by itself
        // does not take a patient off the list. Row 1 is not cleared yet, and row 2 is the notice
        // without a time.
        QVERIFY(!rs.value(0, 5).isNull());
        QVERIFY(rs.value(1, 5).isNull());
        QVERIFY(rs.value(2, 4).isNull());
        // GeneralDate drops leading zeros, gives an empty text for a null date and leaves the time
        // out at midnight, as the next two checks show.
        QCOMPARE(GeneralDate(rs.value(1, 4)), QStringLiteral("3/9/2026 9:00:00 AM"));
        QCOMPARE(GeneralDate(rs.value(2, 4)), QString());
        QCOMPARE(GeneralDate(QDateTime(QDate(2026, 3, 9), QTime(0, 0))), QStringLiteral("3/9/2026"));
    }

    void pendingRequestsHoldTheClearanceUp_data() {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<int>("total");
        QTest::newRow("open lines: Null, empty and a blank") << "26000001" << 3;
        // The blanks must not change the answer; the total is the same 3 as for the bare number.
        QTest::newRow("number with blanks around it") << "  26000001 " << 3;
        QTest::newRow("posted, cancelled, another department") << "26000002" << 0;
        QTest::newRow("unknown admission") << "26009999" << 0;
    }
    void pendingRequestsHoldTheClearanceUp() {
        QFETCH(QString, admission);
        QFETCH(int, total);
        // The admission goes in untrimmed here, so HasPendingRequests has to cope with the blanks
        // itself. The direct call below trims first, and the two answers must agree.
        QCOMPARE(HasPendingRequests(c(), admission), total > 0);
        const db::Recordset rs =
            c().call(QStringLiteral("Inventory..Pharma_CheckWithPending"), {vb::Trim(admission), kPharmacy});
        // The procedure returns one row even for an unknown admission. The answer lies in Total,
        // so a caller that tested for the presence of a row would take each admission as having
        // pending requests.
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(int(rs.number(QStringLiteral("Total"))), total);
    }

    void oneNoticeWithItsPatient() {
        const db::Recordset rs = LoadDischargeNoticePatient(c(), QStringLiteral("26000001"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("LastName")), QStringLiteral("Dela Cruz"));
        QCOMPARE(rs.text(QStringLiteral("HospNum")), QStringLiteral("H1"));
        QCOMPARE(rs.text(QStringLiteral("Doctor")), QStringLiteral("Dr. Alfredo M. Lim"));
        QCOMPARE(GeneralDate(rs.field(QStringLiteral("AdmDate"))), QStringLiteral("3/6/2026 2:20:00 PM"));
        QCOMPARE(rs.text(QStringLiteral("Remarks")), QStringLiteral("For discharge this afternoon."));
        // Nobody has cleared 26000001, so the user and the date are null rather than empty or zero
        // values. A screen can tell an open notice by that.
        QVERIFY(rs.isNull(QStringLiteral("UserID")));
        QVERIFY(rs.isNull(QStringLiteral("ClearDate")));
        // The laboratory's notice is not the pharmacy's.
        QCOMPARE(LoadDischargeNoticePatient(c(), QStringLiteral("26000005")).recordCount(), 0);
    }

    void theClearanceStampsTheNoticeOnce() {
        // Apostrophes become backquotes. The stored remarks further down show the same change, so
        // the clearance applies it itself and the caller passes the text as typed; line breaks are
        // kept.
        QCOMPARE(ClearanceRemarks(QStringLiteral("Pt's meds 'OK'")), QStringLiteral("Pt`s meds `OK`"));
        ClearPatientForDischarge(c(), QStringLiteral("26000002"), QStringLiteral("1001"),
                                 QStringLiteral("Patient's own insulin returned.\nNothing due."));
        // The stamp is the time of the connection's clock, which the tests hold at fixedNow(), not
        // the time of the machine.
        QCOMPARE(noticeRow(QStringLiteral("26000002")),
                 (QVariantList{fixedNow(), QStringLiteral("1001"),
                               QStringLiteral("Patient`s own insulin returned.\nNothing due.")}));
        // The charge screens now see the admission cleared.
        QCOMPARE(c().call(QStringLiteral("Inventory..Pharma_CheckClearance"), {QStringLiteral("26000002")})
                     .recordCount(),
                 1);

        // A second clearance (another workstation's, an hour later) is
        // refused with who cleared the patient and when, and the first one
        // stays.
        c().setClock([] { return fixedNow().addSecs(3600); });
        // By now the clock reads 11:15:00 and the user is 2001. A message naming 1001 and 10:15:00
        // therefore proves that it was built from the stored row and not from the second call's
        // own values.
        const auto again = testsupport::failureOf([&] {
            ClearPatientForDischarge(c(), QStringLiteral("26000002"), QStringLiteral("2001"),
                                     QStringLiteral("again"));
        });
        QCOMPARE(again.first,
                 QStringLiteral("Admission 26000002 was already cleared for discharge by 1001 on 03/09/2026 "
                                "10:15:00."));
        // The number is checked besides the text, so that code can recognise work already taken by
        // someone else without reading the message.
        QCOMPARE(again.second, dbErrWorkTaken);
        // Index 1 is the user: still 1001, so the refused call wrote nothing over the first
        // clearance.
        QCOMPARE(noticeRow(QStringLiteral("26000002")).at(1).toString(), QStringLiteral("1001"));
        // An admission without a notice of the pharmacy clears nothing.
        for (const char* admission : {"", "26000005"})
            QCOMPARE(failure([&] {
                         ClearPatientForDischarge(c(), QString::fromLatin1(admission), QStringLiteral("1001"),
                                                  QString());
                     }),
                     QStringLiteral("Admission %1 has no discharge notice to clear.")
                         .arg(QLatin1String(admission)));
        // There is no department filter here, so the count covers notices outside the pharmacy
        // too. Two of the three are 26000003, loaded as cleared, and 26000002, cleared above; the
        // refused calls add none.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM Station.tbDischargeNotice WHERE ClearDate IS NOT NULL")),
                 3);
    }

    // ---- Credit memos returned by the stations.

    void creditMemoLinesByDayKindAndSearch_data() {
        // The kind is 1 for unconfirmed, 2 for confirmed and 3 for both. daysBack counts from the
        // fixed date, so 0 means 03/09/2026 and 1 means 03/08/2026.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("lines");
        const QStringList cm1{"CM1/AMOX", "CM1/OMEP", "CM1/PARA"};
        QTest::newRow("unconfirmed today") << 1 << 0 << "" << cm1 + QStringList{"CM_7/PARA"};
        QTest::newRow("confirmed today") << 2 << 0 << "" << QStringList{"CM2/CEFT"};
        // CM2 comes before CM1, so the lines are not sorted by memo number. Within CM1 the items
        // are in alphabetical order.
        QTest::newRow("all today") << 3 << 0 << ""
                                   << QStringList{"CM2/CEFT"} + cm1 + QStringList{"CM_7/PARA"};
        QTest::newRow("unconfirmed yesterday") << 1 << 1 << "" << QStringList{"CM0/PARA"};
        QTest::newRow("a day without returns") << 3 << 2 << "" << QStringList{};
        // As a LIKE wildcard the underscore would also match CM1 and CM2. Finding CM_7 alone shows
        // that it is taken literally, and the lower-case search shows that case does not matter.
        QTest::newRow("memo prefix, wildcard taken as typed") << 3 << 0 << "cm_" << QStringList{"CM_7/PARA"};
        // CM1's patient has the same word further on in the name and is not found, so the search
        // looks at the last name and not at the whole displayed name.
        QTest::newRow("last name") << 3 << 0 << "santos" << QStringList{"CM2/CEFT"};
        // The memo found by the case above is confirmed, so asking for unconfirmed lines gives
        // nothing: the search narrows the kind and does not replace it.
        QTest::newRow("last name, other state") << 1 << 0 << "Santos" << QStringList{};
        QTest::newRow("admission prefix") << 1 << 0 << "2600000" << cm1 + QStringList{"CM_7/PARA"};
        // CM1 is also on charge slip S1, as the row test below shows. Kind 2 keeps its unconfirmed
        // lines out and leaves CM2.
        QTest::newRow("charge slip") << 2 << 0 << "S1" << QStringList{"CM2/CEFT"};
    }
    void creditMemoLinesByDayKindAndSearch() {
        QFETCH(int, kind);
        QFETCH(int, daysBack);
        QFETCH(QString, search);
        QFETCH(QStringList, lines);
        // The day is passed as text in the one form CreditMemoLines is shown to accept, month
        // first with two digits each.
        const QString day = fixedNow().date().addDays(-daysBack).toString(QStringLiteral("MM/dd/yyyy"));
        QCOMPARE(memoLines(CreditMemoLines(c(), kind, day, search)), lines);
    }

    void creditMemoLinesComeReadyToShow() {
        const db::Recordset rs = CreditMemoLines(c(), AllMemos, QStringLiteral("03/09/2026"), QString());
        QCOMPARE(rs.fieldNames(),
                 (QStringList{"Adm #", "Patients", "ChargeSlip", "CreditMemo", "Code", "Description",
                              "Issued", "Returned", "Amount", "Status", "Returned Date", "ReturnedBy",
                              "ConfirmedDate", "Confirmed By"}));
        // A confirmed line: amounts have two decimals and dates are already text in twelve-hour
        // form, so the grid can show the values as they come. In the unconfirmed row below the two
        // confirmation columns are empty text.
        QCOMPARE(rowText(rs, 0),
                 (QStringList{"26000003", "Santos, Roberto Garcia", "S1", "CM2", "CEFT",
                              "Ceftriaxone 1 g vial", "1", "1", "128.00", "Confirmed", "03/09/2026 08:10 AM",
                              "Lorna B. Pascual, RN", "03/09/2026 08:40 AM", "2001"}));
        QCOMPARE(rowText(rs, 1), (QStringList{"26000001", "Dela Cruz, Juan Santos", "S1", "CM1", "AMOX",
                                              "Amoxicillin 500 mg capsule", "21", "6", "75.00", "Unconfirmed",
                                              "03/09/2026 09:30 AM", "Lorna B. Pascual, RN", "", ""}));
        // A date in year-first form is refused with a message instead of being read as some other
        // day or giving an empty list.
        QCOMPARE(failure([&] { CreditMemoLines(c(), AllMemos, QStringLiteral("2026-03-09"), QString()); }),
                 QStringLiteral("The day \"2026-03-09\" is not a date (mm/dd/yyyy)."));
    }

    void confirmingAMemoConfirmsEveryLineOfIt() {
        QVERIFY(IsUnconfirmedLine(c(), QStringLiteral("CM1"), QStringLiteral("PARA")));
        QVERIFY(!IsUnconfirmedLine(c(), QStringLiteral("CM2"), QStringLiteral("CEFT")));
        // CM1 has no CEFT line, so false means either confirmed or not there. It does not by
        // itself prove a confirmation.
        QVERIFY(!IsUnconfirmedLine(c(), QStringLiteral("CM1"), QStringLiteral("CEFT")));
        ConfirmCreditMemo(c(), QStringLiteral("CM1"), QStringLiteral("1001"));
        db::Recordset rs =
            c().query(QStringLiteral("SELECT RecordStatus, ProcessDate, ProcessBy FROM "
                                     "Inventory.tbPharmaCommunication WHERE CreditMemo = 'CM1'"));
        // The count keeps the loop below from passing on no rows. The loop needs no moveFirst,
        // since a fresh result stands on its first row.
        QCOMPARE(rs.recordCount(), 3);
        for (; !rs.eof(); rs.moveNext()) {
            QCOMPARE(rs.text(QStringLiteral("RecordStatus")), QStringLiteral("C"));
            QCOMPARE(vb::fromDb(rs.field(QStringLiteral("ProcessDate"))), fixedNow());
            QCOMPARE(rs.text(QStringLiteral("ProcessBy")), QStringLiteral("1001"));
        }
        for (const char* item : {"AMOX", "PARA", "OMEP"})
            QVERIFY(!IsUnconfirmedLine(c(), QStringLiteral("CM1"), QLatin1String(item)));
        // The other memos are untouched.
        QVERIFY(IsUnconfirmedLine(c(), QStringLiteral("CM_7"), QStringLiteral("PARA")));
        // This is CM2's earlier confirmation. Had confirming CM1 reached beyond its own memo, user
        // 1001 would have replaced 2001 here.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM Inventory.tbPharmaCommunication WHERE ProcessBy = '2001'")),
                 1);
        // The blank before the line break is part of the text and has to match.
        QCOMPARE(AlreadyConfirmedMessage(QStringLiteral("CM1"), QStringLiteral("AMOX"),
                                         QStringLiteral("Amoxicillin 500 mg capsule")),
                 QStringLiteral("(CM1) AMOX-Amoxicillin 500 mg capsule \nis already confirmed."));
    }

    // ---- Package requests.

    void packageRequestsByDayStateAndSearch_data() {
        // The pending flag travels as text: "1" for pending requests, "0" for those already
        // processed as well.
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("slips");
        QTest::newRow("pending today") << 0 << "1"
                                       << "" << QStringList{"PK1", "PK2"};
        QTest::newRow("all today") << 0 << "0"
                                   << "" << QStringList{"PK0", "PK1", "PK2"};
        QTest::newRow("pending yesterday") << 1 << "1"
                                           << "" << QStringList{"PK9"};
        QTest::newRow("last name") << 0 << "1"
                                   << "garcia" << QStringList{"PK1"};
        QTest::newRow("package number") << 0 << "0"
                                        << "er-" << QStringList{"PK0"};
        // As a wildcard the percent sign would bring back the day's three slips, PK0, PK1 and PK2;
        // an empty list shows that it is compared as a plain character.
        QTest::newRow("a wildcard is a character") << 0 << "0"
                                                   << "%" << QStringList{};
    }
    void packageRequestsByDayStateAndSearch() {
        QFETCH(int, daysBack);
        QFETCH(QString, pending);
        QFETCH(QString, search);
        QFETCH(QStringList, slips);
        const QString day = fixedNow().date().addDays(-daysBack).toString(QStringLiteral("MM/dd/yyyy"));
        QCOMPARE(column(PackageRequestHeaders(c(), day, pending, search), QStringLiteral("ChargeSlip")),
                 slips);
    }

    void packageRequestRowsComeReadyToShow() {
        const db::Recordset headers =
            PackageRequestHeaders(c(), QStringLiteral("03/09/2026"), QStringLiteral("1"), QString());
        QCOMPARE(headers.fieldCount(), 5);
        QCOMPARE(rowText(headers, 0),
                 (QStringList{"H5", "26000201B", "Garcia, Ana Lopez", "Maxicare", "PK1"}));
        QCOMPARE(rowText(headers, 1), (QStringList{"H1", "26000001", "Dela Cruz, Juan Santos", "", "PK2"}));

        const db::Recordset details = PackageRequestDetails(c(), QStringLiteral("PK1"), QStringLiteral("1"));
        QCOMPARE(details.fieldCount(), 7);
        // Items come sorted by code, OMEP before PARA. The status is spelled out in the last
        // column, which the check on PK0 below reads with last().
        QCOMPARE(rowText(details, 0),
                 (QStringList{"", "PK1", "OMEP", "Omeprazole 20 mg capsule", "7", "126.00", "Pending"}));
        QCOMPARE(rowText(details, 1),
                 (QStringList{"", "PK1", "PARA", "Paracetamol 500 mg tablet", "10", "22.50", "Pending"}));
        // A processed request's items show only among all.
        QCOMPARE(PackageRequestDetails(c(), QStringLiteral("PK0"), QStringLiteral("1")).recordCount(), 0);
        QCOMPARE(rowText(PackageRequestDetails(c(), QStringLiteral("PK0"), QStringLiteral("0")), 0).last(),
                 QStringLiteral("Processed"));
    }

    void processingPostsTheRequestOnce() {
        // The trailing blank is deliberate input: the slip must still be found, and the lines are
        // looked up as PK1 below.
        ProcessPackageRequest(c(), QStringLiteral("PK1 "), QStringLiteral("1001"));
        db::Recordset lines = c().query(QStringLiteral(
            "SELECT IdNum, HospNum, ItemID, UserID, LocationID, PatientType, AccountNum, TransDate, "
            "Quantity, Amount FROM Inventory.tbInvStockcard WHERE RefNum = 'PK1' ORDER BY ItemID"));
        QCOMPARE(lines.recordCount(), 2);
        // The first seven columns are compared as text. The date, quantity and amount that follow
        // are read as typed values, from the first row, because rowText does not move the cursor.
        QCOMPARE(rowText(lines, 0).mid(0, 7),
                 (QStringList{"26000201B", "H5", "OMEP", "1001", "20", "O", "HMO-1"}));
        QCOMPARE(vb::fromDb(lines.field(QStringLiteral("TransDate"))), fixedNow());
        QCOMPARE(lines.number(QStringLiteral("Quantity")), 7.0);
        QCOMPARE(lines.number(QStringLiteral("Amount")), 126.0);
        QCOMPARE(lines.value(1, 2).toString(), QStringLiteral("PARA"));
        // The request takes 10 of PARA and 7 of OMEP out of stock, which leaves 90 and 43.
        QCOMPARE(count(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = 'PARA'")),
                 90);
        QCOMPARE(count(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = 'OMEP'")),
                 43);
        db::Recordset request =
            c().query(QStringLiteral("SELECT RecordStatus, ProcessDate, ProcessBy FROM "
                                     "Inventory.tbPharmaPackageRequest WHERE ChargeSlip = 'PK1'"));
        QCOMPARE(request.text(QStringLiteral("RecordStatus")), QStringLiteral("P"));
        QCOMPARE(vb::fromDb(request.field(QStringLiteral("ProcessDate"))), fixedNow());
        QCOMPARE(request.text(QStringLiteral("ProcessBy")), QStringLiteral("1001"));
        // The state is kept on the request and on its detail lines, and both have to change
        // together: the list reads pending requests, the details pending items.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaPackageRequestDetail "
                                      "WHERE ChargeSlip = 'PK1' AND RecordStatus = 'P'")),
                 2);
        QCOMPARE(
            column(PackageRequestHeaders(c(), QStringLiteral("03/09/2026"), QStringLiteral("1"), QString()),
                   QStringLiteral("ChargeSlip")),
            QStringList{"PK2"});

        // Processed again (another workstation's list still showed it
        // pending): refused with who processed it, nothing more posted.
        const auto again = testsupport::failureOf(
            [&] { ProcessPackageRequest(c(), QStringLiteral("PK1"), QStringLiteral("2001")); });
        // The second call passes user 2001, so the 1001 in the message comes from the stored
        // request.
        QCOMPARE(again.first,
                 QStringLiteral("Package request PK1 was already processed by 1001 on 03/09/2026 10:15:00."));
        QCOMPARE(again.second, dbErrWorkTaken);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = 'PK1'")),
                 2);
        // A second posting would have taken another 10 and left 80.
        QCOMPARE(count(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = 'PARA'")),
                 90);
        QCOMPARE(
            c().scalar(QStringLiteral(
                           "SELECT ProcessBy FROM Inventory.tbPharmaPackageRequest WHERE ChargeSlip = 'PK1'"))
                .toString(),
            QStringLiteral("1001"));

        // An unknown slip gets its own message, distinct from that of a request already processed.
        QCOMPARE(failure([&] { ProcessPackageRequest(c(), QStringLiteral("PK7"), QStringLiteral("1001")); }),
                 QStringLiteral("There is no package request with charge slip PK7."));
    }

    void aProcessingThatFailsHalfWayLeavesNothing() {
        {
            // The first item lands on the stock card, then the stock cannot
            // be moved.
            MissingTable away(tdb->owner(), QStringLiteral("Inventory"), QStringLiteral("tbInvent"));
            // It is enough that some AppError comes out; its wording is not fixed here. The inner
            // block ends before the counts, so that tbInvent is back when the request is tried
            // again.
            QVERIFY(!failure([&] {
                         ProcessPackageRequest(c(), QStringLiteral("PK1"), QStringLiteral("1001"));
                     }).isEmpty());
        }
        // The whole table is counted, without a slip number: the first item's line must have been
        // rolled back, not merely marked.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaPackageRequestDetail "
                                      "WHERE ChargeSlip = 'PK1' AND RecordStatus IS NULL")),
                 2);
        // A null state is what pending means for the request, as it does for the two detail lines
        // above, so the request can be processed again.
        QVERIFY(c().scalar(QStringLiteral("SELECT RecordStatus FROM Inventory.tbPharmaPackageRequest "
                                          "WHERE ChargeSlip = 'PK1'"))
                    .isNull());
        // Once the store is back the same request goes through.
        ProcessPackageRequest(c(), QStringLiteral("PK1"), QStringLiteral("1001"));
        // Exactly the two items of PK1. A line left over from the failed attempt would make it
        // three.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 2);
    }

    // ---- What the main window polls.

    void theChecksAgreeWithTheLists() {
        // These procedures answer by whether they return a row, so the number of rows is the
        // result. The notice count is different: it returns its figure in RecCount.
        auto rows = [&](const char* procedure, const db::Params& params) {
            return c().call(QString::fromLatin1(procedure), params).recordCount();
        };
        // The list shows three notices but 26000003 is already cleared, so 26000001 and 26000002
        // are left to count. Clearing 26000002 below brings the figure down to 1.
        QCOMPARE(c().call(QStringLiteral("INVENTORY..Pharma_LoadDischargeNoticeCount"), {kPharmacy})
                     .number(QStringLiteral("RecCount")),
                 2.0);
        // The pharmacy has no notice for 26000005, yet the warning finds the one of the
        // laboratory: this check is not limited to the pharmacy's own notices.
        QCOMPARE(rows("Inventory..Pharma_LoadDischargeNoticeWarning", {QStringLiteral("26000005")}), 1);
        QCOMPARE(rows("Inventory..Pharma_LoadDischargeNoticeWarning", {QStringLiteral("26000201B")}), 0);
        // One row although several memos are unconfirmed, so the result says that there is
        // something to confirm, not how much.
        QCOMPARE(rows("Inventory..Pharma_ConfirmReturnMeds", {}), 1);
        // PK1 and PK2 are both pending on this day and still give one row. The next day has no
        // requests and gives none.
        QCOMPARE(rows("Inventory..Pharma_CheckVZRPRequest", {kPharmacy, QStringLiteral("03/09/2026")}), 1);
        QCOMPARE(rows("Inventory..Pharma_CheckVZRPRequest", {kPharmacy, QStringLiteral("03/10/2026")}), 0);

        ClearPatientForDischarge(c(), QStringLiteral("26000002"), QStringLiteral("1001"), QString());
        // The memos that the list cases above show as unconfirmed, today's CM1 and CM_7 and
        // yesterday's CM0.
        for (const char* memo : {"CM1", "CM_7", "CM0"})
            ConfirmCreditMemo(c(), QLatin1String(memo), QStringLiteral("1001"));
        for (const char* slip : {"PK1", "PK2"})
            ProcessPackageRequest(c(), QLatin1String(slip), QStringLiteral("1001"));
        QCOMPARE(c().call(QStringLiteral("INVENTORY..Pharma_LoadDischargeNoticeCount"), {kPharmacy})
                     .number(QStringLiteral("RecCount")),
                 1.0);
        QCOMPARE(rows("Inventory..Pharma_ConfirmReturnMeds", {}), 0);
        // Yesterday's PK9 has not been processed and does not count here, because the check looks
        // at the given day.
        QCOMPARE(rows("Inventory..Pharma_CheckVZRPRequest", {kPharmacy, QStringLiteral("03/09/2026")}), 0);
    }
};

PHARMACY_TEST_MAIN(TestWorkQueues)
#include "tst_workqueues.moc"
