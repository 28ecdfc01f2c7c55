// The posted-medicines lists as the pharmacist uses them: a patient found
// from the opener's number or typed (through the number formatters), the
// posted lines with their totals by kind, the senior-citizen view and the
// flag written, the patients-med tag, the senior-citizen ID and booklet,
// the prints of the list and of the drug profile, patients not found and a
// find that fails.

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/InPatientNumberFormat.h"
#include "platform/libraries/OutPatientNumberFormat.h"
#include "platform/reports/Report.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmListPosted.h"
#include "records/frmListPostedOP.h"
#include "reports/frmView.h"
#include "tests/records/PostedFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

// The in-patient and the out-patient window give their list the same control name, which lets the
// helpers below work on either.
ui::FlexGrid* grid(ui::Form& f) {
    return f.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
}

QString label(ui::Form& f, const QString& name) {
    auto* l = f.control<QLabel>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

// Null when the window has no such box, which the out-patient test uses to show that
// chkPatientsMed is not there.
QCheckBox* box(ui::Form& f, const QString& name) {
    return f.control<QCheckBox>(name);
}

// After a successful find the box holds the number with a leading blank, so expected values are
// written as " 26000101".
QString findText(ui::Form& f) {
    return f.control<QLineEdit>(QStringLiteral("txtFind"))->text();
}

// One column of the list's rows.
QStringList column(ui::Form& f, int col) {
    // Reads from row 1 because row 0 holds the headings. A patient without posted lines gives one
    // empty string, from the blank row the list keeps.
    QStringList out;
    ui::FlexGrid* g = grid(f);
    for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
    return out;
}

// The totals as the labels show them: posted, returned, adjusted (in-patient
// list only), discount, total.
QStringList totals(ui::Form& f) {
    // The figures come in the order of the sum: posted less returned, less adjusted, less discount
    // is the total. For patient 26000101 that is 1,325.00 - 25.00 - 600.00 - 0.00 = 700.00. The
    // out-patient window gives four figures and not five, since its posted figure already has the
    // adjustments taken off.
    QStringList out{label(f, QStringLiteral("lblTotalPosted")), label(f, QStringLiteral("lblTotalReturn"))};
    if (f.formName() == QLatin1String("frmListPosted")) out << label(f, QStringLiteral("lblAdjusted"));
    out << label(f, QStringLiteral("lblDiscount")) << label(f, QStringLiteral("lblTotal"));
    return out;
}

// What each total is before or after, beside its caption, as the printed
// list says it: posted, returned, adjusted (in-patient list only).
QStringList bases(ui::Form& f) {
    QStringList out{label(f, QStringLiteral("lblTotalPostedBasis")),
                    label(f, QStringLiteral("lblTotalReturnBasis"))};
    if (f.formName() == QLatin1String("frmListPosted")) out << label(f, QStringLiteral("lblAdjustedBasis"));
    return out;
}

// Reads one value straight from the database, with the key bound to the statement's single
// placeholder. It shows what a click has written, independently of what the window displays.
QVariant stored(db::Connection& c, const QString& sql, const QString& key) {
    return c.scalar(sql, {key});
}

// typeInto replaces the text in the box and Enter starts the find. The find box must be enabled,
// so the list has to be opened without a number.
void findPatient(ui::Form& f, const QString& number) {
    typeInto(f, QStringLiteral("txtFind"), number);
    pressKey(f, QStringLiteral("txtFind"), Qt::Key_Return);
}

}  // namespace

// The tests write flags, tags and extra slips and still count on the fixture's own figures: one
// adds lines to 26000104, and a later one expects that patient to have none. They depend on
// prepare() giving them the fixture's data afresh and not on one another's order. c() and tdb come
// from the base class.
class TestPostedLists : public DbTestCase {
    Q_OBJECT

    void prepare() override { postedfixture::load(c()); }

    // Opens the in-patient (or out-patient) list with the opener's number;
    // `hands` use it while it is shown.
    // The report window it opens is handed to `viewHands`.
    void openList(bool inPatient, const QString& number, Modals::Hands hands, Modals::Hands viewHands = {}) {
        // The session is started before the window is opened, on the same connection the test
        // reads and changes. Tests that need a different patient object do these steps themselves,
        // so that they can swap it in between.
        postedfixture::startSession(c());
        postedfixture::openList(inPatient, number, std::move(hands), std::move(viewHands));
    }

private Q_SLOTS:
    // ---- The library's list of posted lines.

    void libraryListsEveryPostedLine() {
        postedfixture::startSession(c());
        // The number is passed with blanks on both sides; the four lines below show that the
        // look-up ignores them.
        db::Recordset rs = gDrug->Drug.ListPostedDrugs(QStringLiteral(" 26000101 "), 2);
        // The fourteen columns are numbered 0 to 13. The other tests use these positions in the
        // window's list: 1 is the slip number, 5 the kind, 7 the amount charged and 13 the amount
        // before the discount.
        QCOMPARE(rs.fieldCount(), 14);
        QCOMPARE(rs.recordCount(), 4);
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            // NullText gives a null field as text, so an empty column shows up as two bars side by
            // side and still keeps its place in the row.
            for (int col = 0; col < rs.fieldCount(); ++col) cells << vb::NullText(rs.field(col));
            rows << cells.join(QLatin1Char('|'));
        }
        // The lines come in order of time, the two of slip S1 under the same one. Column 9 is S1
        // on the return CM1 and the adjustment AJ1 as well, while column 1 holds their own
        // numbers.
        QCOMPARE(
            rows,
            (QStringList{
                "03/08/2026 14:07:00|S1|Maria L. Santos|AMOXIL 500MG CAP|AMOX|Issued|10|125.00|TID|S1|"
                "|2W||125.00",
                "03/08/2026 14:07:00|S1|Maria L. Santos|SYRINGE 3CC|SYR|Issued|2|1,200.00|TID|S1||2W||"
                "1,200.00",
                "03/09/2026 09:00:00|CM1|Maria L. Santos|AMOXIL 500MG CAP|AMOX|Returned|2|25.00||S1||2W||"
                "25.00",
                "03/09/2026 09:30:00|AJ1|Maria L. Santos|SYRINGE 3CC|SYR|Adjusted|1|600.00||S1||2W||"
                "600.00"}));
        // A return posted with negative figures lists what was taken off.
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvStockcard SET Quantity = -2, Amount = -25 WHERE "
                           "CreditMemoNum = 'CM1'"));
        // The lines are read again because the recordset above was walked to its end and was
        // filled before the update.
        rs = gDrug->Drug.ListPostedDrugs(QStringLiteral("26000101"), 2);
        // Positions count from 0, so 2 is the third line, the return CM1. Stored as -2 and -25, it
        // is listed as 2 and 25.00.
        rs.setPosition(2);
        QCOMPARE(rs.text(QStringLiteral("Quantity")), QStringLiteral("2"));
        QCOMPARE(rs.text(QStringLiteral("Amount")), QStringLiteral("25.00"));
        // The library returns no record at all for a patient without lines; the single blank row
        // belongs to the window's list.
        QCOMPARE(gDrug->Drug.ListPostedDrugs(QStringLiteral("26000104"), 2).recordCount(), 0);
    }

    void numberFormatters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QString>("visit");
        // The same typed text gives two results: the admission number has digits alone, the visit
        // number ends in B. The visit formatter adds the letter when it is missing, so 26-000101
        // becomes 26000101B.
        QTest::newRow("dashes") << "26-000101"
                                << "26000101"
                                << "26000101B";
        QTest::newRow("blanks and points") << " 26 000.101 "
                                           << "26000101"
                                           << "26000101B";
        // A visit letter makes the text unusable as an admission number, and the result is empty
        // rather than 26000201. The visit formatter keeps the number and raises the letter to a
        // capital.
        QTest::newRow("visit letter") << "26000201b"
                                      << ""
                                      << "26000201B";
        QTest::newRow("letters") << "ABC"
                                 << ""
                                 << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void numberFormatters() {
        QFETCH(QString, typed);
        QFETCH(QString, admission);
        QFETCH(QString, visit);
        // Both values of the second argument are tried against one expected text: for these inputs
        // the result does not depend on it.
        QCOMPARE(InPatientNumberFormat().Normalize(typed, 2), admission);
        QCOMPARE(InPatientNumberFormat().Normalize(typed, 1), admission);
        QCOMPARE(OutPatientNumberFormat().Format(typed), visit);
    }

    // ---- Opening with the opener's number.

    void inPatientListWithItsTotals() {
        // Whatever pointer the opener left, the list comes up with the
        // ordinary one.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        openList(true, QStringLiteral(" 26000101"), [](ui::Form& f) {
            // overrideCursor() is null when no override is left, so this fails if the wait pointer
            // set above is still on the stack.
            QVERIFY(!QApplication::overrideCursor());
            QCOMPARE(f.Caption(), QStringLiteral("List of Posted Medicines ( IN-PATIENT )"));
            QCOMPARE(findText(f), QStringLiteral(" 26000101"));
            // A number from the opener fixes the patient: the find box and its button are
            // disabled. Opened with an empty number, the window lets the user type one.
            QVERIFY(!f.control<QLineEdit>(QStringLiteral("txtFind"))->isEnabled());
            QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdFind"))->isEnabled());
            // The parentheses are part of the control's name, one label for each index. The texts
            // start with a blank, which the drug profile takes off again.
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(0)")), QStringLiteral(" H-26000101"));
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(1)")), QStringLiteral(" Cruz, Juan Santos"));
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(2)")), QStringLiteral(" Dr. Alfredo M. Lim"));
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(3)")), QStringLiteral(" 2W - 2nd Floor West"));
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(4)")), QStringLiteral(" 201 - Private"));
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(5)")), QStringLiteral(" 76"));
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(6)")), QStringLiteral(" M"));
            // Two issued lines, a return and an adjustment. The totals below depend on these
            // kinds: 125.00 and 1,200.00 issued make 1,325.00 posted.
            QCOMPARE(column(f, 5), (QStringList{"Issued", "Issued", "Returned", "Adjusted"}));
            QCOMPARE(column(f, 1), (QStringList{"S1", "S1", "CM1", "AJ1"}));
            // No discount to show: 0.00, never an empty box.
            QCOMPARE(totals(f), (QStringList{"1,325.00", "25.00", "600.00", "0.00", "700.00"}));
            QCOMPARE(bases(f), (QStringList{"(before discount and adjustments)", "(before discount)",
                                            "(before discount)"}));
            QCOMPARE(box(f, QStringLiteral("chkSenior"))->text(), QStringLiteral("&Senior Citizen ( 20 %)"));
            QVERIFY(box(f, QStringLiteral("chkSenior"))->isEnabled());
            QVERIFY(!box(f, QStringLiteral("chkSenior"))->isChecked());
            // The senior-citizen frame and its print button follow the box, which is unchecked for
            // this patient.
            QVERIFY(!f.control<QGroupBox>(QStringLiteral("fraSC"))->isVisible());
            QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdPrintSeniorList"))->isVisible());
            QVERIFY(!box(f, QStringLiteral("chkPatientsMed"))->isChecked());
            QCOMPARE(grid(f)->Row(), 1);
            QCOMPARE(grid(f)->Col(), 0);
            // The amount before the discount shows over the line under the
            // mouse.
            ui::FlexGrid* g = grid(f);
            // The view's own rows count from 0 without the heading, unlike TextMatrix, so view row
            // 1 is the second posted line, the syringes at 1,200.00. Two pixels inside the cell
            // keep the point off its border.
            const QPoint at(g->columnViewportPosition(0) + 2, g->rowViewportPosition(1) + 2);
            QMouseEvent move(QEvent::MouseMove, at, g->viewport()->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            // The event is sent to the viewport directly, so the test does not depend on where the
            // real pointer is.
            QCoreApplication::sendEvent(g->viewport(), &move);
            QCOMPARE(g->toolTip(), QStringLiteral("1,200.00"));
            pressKey(f, QStringLiteral("flexMSHList"), Qt::Key_Escape);
        });
        // Esc must unload the window and not merely hide it.
        QVERIFY(!frmListPosted::instance().isLoaded());
    }

    // "Total Posted:" of the out-patient list is the issued amount less the
    // adjusted one; "Total:" is the same as the in-patient list's.
    void outPatientListWithItsTotals() {
        openList(false, QStringLiteral("26000201B"), [](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("List of Posted Medicines ( OUT-PATIENT )"));
            // The number was given without a blank and is shown with one, as after a typed find.
            QCOMPARE(findText(f), QStringLiteral(" 26000201B"));
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(0)")), QStringLiteral(" H-26000201B"));
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(1)")), QStringLiteral(" Reyes, Ana Lim"));
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(2)")), QStringLiteral(" Dr. Alfredo M. Lim"));
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(3)")), QStringLiteral(" 65"));
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(4)")), QStringLiteral(" F"));
            // These three controls exist in the in-patient window alone, so the look-up gives null
            // here and the helpers have to branch on the window's name.
            QVERIFY(!f.control<QLabel>(QStringLiteral("lblAdjusted")));
            QVERIFY(!box(f, QStringLiteral("chkPatientsMed")));
            QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdDrugProfile")));
            // The issued lines are 40.00 and 100.00, and 10.00 was adjusted: 140.00 - 10.00 =
            // 130.00 posted. Less the 10.00 returned and no discount, the total is 120.00.
            QCOMPARE(totals(f), (QStringList{"130.00", "10.00", "0.00", "120.00"}));
            QCOMPARE(bases(f), (QStringList{"(less adjustments, before discount)", "(before discount)"}));
            QCOMPARE(box(f, QStringLiteral("chkSenior"))->text(), QStringLiteral("&Senior Citizen ( 20 %)"));
            click(f, QStringLiteral("cmdClose"));
        });
        QVERIFY(!frmListPostedOP::instance().isLoaded());
    }

    // ---- How the lines show.

    // Every figure shows whole: a money amount of three figures and one of
    // seven (not "246." for 246.75), also after the senior-citizen view
    // rewrote them; and every column the list shows is in view without
    // scrolling, in a window that fits a 1280 x 1024 screen.  The working
    // columns the empty layout hides stay hidden.
    void figuresShowWholeAndColumnsInView_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QList<int>>("hidden");
        // The positions are those of the fourteen library columns. The out-patient list hides
        // column 11 as well; the test checks both that these are hidden and that the rest are not.
        QTest::newRow("in-patient") << true << "26000104" << QList<int>{12, 13};
        QTest::newRow("out-patient") << false << "26000201B" << QList<int>{11, 12, 13};
    }
    void figuresShowWholeAndColumnsInView() {
        QFETCH(bool, inPatient);
        QFETCH(QString, number);
        QFETCH(QList<int>, hidden);
        using namespace testrows;
        // One amount of three figures and one of seven, to try both widths in the same column. The
        // out-patient already has lines of its own, which is why the test looks for the amounts
        // among the rows and does not compare the whole column.
        insert(c(),
               {postedfixture::posted(number, QStringLiteral("AMOX"), QStringLiteral("S9"), 21, 246.75),
                postedfixture::posted(number, QStringLiteral("SYR"), QStringLiteral("S9"), 9000, 1234567.5)});
        // Measures the list in its present state; `when` names that state in the failure text.
        // QVERIFY2 leaves just this lambda when it fails, so the hands go on to the closing click
        // while the failure stays recorded.
        auto whole = [&hidden](ui::Form& f, const char* when) {
            ui::FlexGrid* g = grid(f);
            // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, so it
            // has to be called through a pointer to the base class.
            const QAbstractItemView* view = g;
            int right = 0;
            for (int col = 0; col < g->Cols(); ++col) {
                // A hidden column is checked for being hidden and then skipped: it needs no width
                // and must not count towards the right edge.
                if (hidden.contains(col)) {
                    QVERIFY2(g->isColumnHidden(col), qPrintable(QString::number(col)));
                    continue;
                }
                QVERIFY2(!g->isColumnHidden(col), qPrintable(QString::number(col)));
                // What the grid itself needs to draw every cell and the
                // heading of the column without cutting them.
                QVERIFY2(view->sizeHintForColumn(col) <= g->columnWidth(col) &&
                             g->horizontalHeader()->sectionSizeHint(col) <= g->columnWidth(col),
                         qPrintable(QStringLiteral("%1: column %2 \"%3\" is %4 px for %5 px of text")
                                        .arg(QLatin1String(when))
                                        .arg(col)
                                        .arg(g->TextMatrix(0, col))
                                        .arg(g->columnWidth(col))
                                        .arg(view->sizeHintForColumn(col))));
                // Keeps the furthest right edge among the visible columns, measured from the left
                // of the viewport.
                right = qMax(right, g->columnViewportPosition(col) + g->columnWidth(col));
            }
            // If the last edge lies within the viewport, the visible columns can be seen together
            // without scrolling sideways.
            QVERIFY2(right <= g->viewport()->width(),
                     qPrintable(QStringLiteral("%1: columns end at %2 px in a list %3 px wide")
                                    .arg(QLatin1String(when))
                                    .arg(right)
                                    .arg(g->viewport()->width())));
        };
        openList(inPatient, number, [&](ui::Form& f) {
            // The limits are below 1280 x 1024 so that there is room on the screen beside the
            // window itself.
            QVERIFY(f.window()->width() <= 1240 && f.window()->height() <= 960);
            QVERIFY(column(f, 7).contains(QStringLiteral("246.75")));
            QVERIFY(column(f, 7).contains(QStringLiteral("1,234,567.50")));
            whole(f, "listed");
            // The senior-citizen box leaves the amounts as they were charged.
            click(f, QStringLiteral("chkSenior"));
            QVERIFY(column(f, 7).contains(QStringLiteral("246.75")));
            whole(f, "senior box checked");
            click(f, QStringLiteral("chkSenior"));
            QVERIFY(column(f, 7).contains(QStringLiteral("1,234,567.50")));
            whole(f, "senior box cleared");
            click(f, QStringLiteral("cmdClose"));
        });
    }

    // ---- The senior-citizen view.

    // The box records the flag; the figures stay what the slips charged (a
    // line's discount was taken, or not, when it was charged: the list
    // never takes one again).
    void seniorBoxRecordsTheFlag() {
        openList(true, QStringLiteral("26000101"), [this](ui::Form& f) {
            // The box starts unchecked for this patient, so the first click sets the flag and the
            // second one clears it.
            click(f, QStringLiteral("chkSenior"));
            QCOMPARE(column(f, 7), (QStringList{"125.00", "1,200.00", "25.00", "600.00"}));
            QCOMPARE(totals(f), (QStringList{"1,325.00", "25.00", "600.00", "0.00", "700.00"}));
            // Read while the window is still open: the flag is written by the click and not when
            // the window closes.
            QCOMPARE(stored(c(), "SELECT PharmaSeniorDiscounted FROM Patient_Data.tbPatient WHERE IDNum = ?",
                            "26000101")
                         .toInt(),
                     1);
            // The frame and the button appear with the box and go again with it, without another
            // find.
            QVERIFY(f.control<QGroupBox>(QStringLiteral("fraSC"))->isVisible());
            QVERIFY(f.control<QPushButton>(QStringLiteral("cmdPrintSeniorList"))->isVisible());

            click(f, QStringLiteral("chkSenior"));
            QCOMPARE(column(f, 7), (QStringList{"125.00", "1,200.00", "25.00", "600.00"}));
            QCOMPARE(totals(f), (QStringList{"1,325.00", "25.00", "600.00", "0.00", "700.00"}));
            QCOMPARE(stored(c(), "SELECT PharmaSeniorDiscounted FROM Patient_Data.tbPatient WHERE IDNum = ?",
                            "26000101")
                         .toInt(),
                     0);
            QVERIFY(!f.control<QGroupBox>(QStringLiteral("fraSC"))->isVisible());
            QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdPrintSeniorList"))->isVisible());
            click(f, QStringLiteral("cmdClose"));
        });
    }

    // A day's slips of a senior citizen: a request slip that took the S.C.
    // discount (stored net, with its discount), a manual slip without any
    // and a return.  The list shows each line as its slip charged it, and
    // its totals re-add the slips, with the box checked or not.
    void listTotalsReAddTheSlips_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("expected");
        // Posted is counted before the discount: 262.50 + 309.50 + 360.00 = 932.00. Less 21.00
        // returned and 52.50 discount, the total is 858.50.
        QTest::newRow("in-patient") << true << "26000104"
                                    << QStringList{"932.00", "21.00", "0.00", "52.50", "858.50"};
        // The patient's own lines are added to the new ones: 130.00 + 932.00 = 1,062.00 posted and
        // 10.00 + 21.00 = 31.00 returned. 1,062.00 - 31.00 - 52.50 = 978.50.
        QTest::newRow("out-patient") << false << "26000201B"
                                     << QStringList{"1,062.00", "31.00", "52.50", "978.50"};
    }
    void listTotalsReAddTheSlips() {
        QFETCH(bool, inPatient);
        QFETCH(QString, number);
        QFETCH(QStringList, expected);
        using namespace testrows;
        // The amount is stored net. 210.00 with a discount of 52.50 stands for 262.50 before it,
        // and 52.50 is 20 % of that.
        QVariantMap discounted =
            postedfixture::posted(number, QStringLiteral("AMOX"), QStringLiteral("S7"), 20, 210.00);
        discounted.insert(QStringLiteral("Discount"), 52.50);
        // Slip S7 mixes a discounted line with one at its full price, S8 has no discount, and CM7
        // returns two pieces from S7. 21.00 is the net price of those two: 210.00 / 20 x 2.
        insert(c(), {discounted,
                     postedfixture::posted(number, QStringLiteral("SYR"), QStringLiteral("S7"), 2, 309.50),
                     postedfixture::posted(number, QStringLiteral("PARA"), QStringLiteral("S8"), 36, 360.00),
                     postedfixture::posted(number, QStringLiteral("AMOX"), QStringLiteral("CM7"), 2, 21.00, 2,
                                           QStringLiteral("S7"), day(0, 10, 0))});
        openList(inPatient, number, [&](ui::Form& f) {
            // Column 7 keeps the net amount while column 13 gives the amount before the discount,
            // 210.00 + 52.50.
            QVERIFY(column(f, 7).contains(QStringLiteral("210.00")));
            QVERIFY(column(f, 13).contains(QStringLiteral("262.50")));
            QVERIFY(column(f, 7).contains(QStringLiteral("360.00")));
            QCOMPARE(totals(f), expected);
            // Each pass clicks the box once, so the two passes leave it as it was found. Taking
            // the discount again when the box is checked would change 210.00 or 360.00 and the
            // totals.
            for (const char* state : {"checked", "cleared"}) {
                click(f, QStringLiteral("chkSenior"));
                QVERIFY2(column(f, 7).contains(QStringLiteral("210.00")) &&
                             column(f, 7).contains(QStringLiteral("360.00")),
                         state);
                QCOMPARE(totals(f), expected);
            }
            click(f, QStringLiteral("cmdClose"));
        });
    }

    // The figures come from the lines as stored: no item's senior-citizen
    // flag is asked for, whatever the box shows.
    void seniorBoxAsksNoItem() {
        // Collects the first parameter of each statement that asks for an item's senior-citizen
        // flag. The test passes when the list stays empty.
        QStringList asked;
        c().setStatementObserver([&](const QString& sql, const db::Params& p) {
            if (sql.contains(QLatin1String("IsSeniorDiscounted FROM Inventory.tbInvMaster")))
                asked << p.value(0).toString();
        });
        // The observer is set before the window opens, so the statements of the opening are
        // watched as well as those of the click.
        openList(true, QStringLiteral("26000101"), [this](ui::Form& f) {
            click(f, QStringLiteral("chkSenior"));
            QCOMPARE(column(f, 7), (QStringList{"125.00", "1,200.00", "25.00", "600.00"}));
            click(f, QStringLiteral("cmdClose"));
        });
        // The observer refers to the local list `asked`, so it must be taken off the connection
        // before this function returns.
        c().setStatementObserver({});
        QCOMPARE(asked, QStringList());
    }

    // Patients found one after the other in one opening: a line charged net
    // of its discount shows what its slip charged, with the discount beside
    // it; a patient without lines shows no totals of the patient before.
    void patientsOneAfterTheOther() {
        // With an empty number the window opens without a patient. The senior-citizen box then has
        // no percentage in its caption and cannot be clicked, since there is no record to write a
        // flag to.
        openList(true, QString(), [](ui::Form& f) {
            QVERIFY(f.control<QLineEdit>(QStringLiteral("txtFind"))->isEnabled());
            QCOMPARE(box(f, QStringLiteral("chkSenior"))->text(), QStringLiteral("&Senior Citizen"));
            QVERIFY(!box(f, QStringLiteral("chkSenior"))->isEnabled());

            findPatient(f, QStringLiteral("26000101"));
            QCOMPARE(totals(f), (QStringList{"1,325.00", "25.00", "600.00", "0.00", "700.00"}));
            // A successful find moves the focus to the list and disables the find button, while
            // the box still takes the next number.
            QCOMPARE(f.window()->focusWidget(), static_cast<QWidget*>(grid(f)));
            QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdFind"))->isEnabled());

            // This patient's flag is already set, so the box comes up checked without a click. The
            // line was charged 80.00 net of 20.00: posted shows 100.00, the discount 20.00 and the
            // total 80.00.
            findPatient(f, QStringLiteral("26000103"));
            QVERIFY(box(f, QStringLiteral("chkSenior"))->isChecked());
            QCOMPARE(column(f, 7), QStringList{"80.00"});
            QCOMPARE(column(f, 13), QStringList{"100.00"});
            QCOMPARE(totals(f), (QStringList{"100.00", "0.00", "0.00", "20.00", "80.00"}));
            QVERIFY(f.control<QGroupBox>(QStringLiteral("fraSC"))->isVisible());

            // Flagged too, but without lines: the headings stay over one blank row. The totals are
            // empty texts and not 0.00, which is what tells this case from a patient whose
            // discount is nil.
            findPatient(f, QStringLiteral("26000102"));
            QVERIFY(box(f, QStringLiteral("chkSenior"))->isChecked());
            QCOMPARE(column(f, 0), QStringList{""});
            QCOMPARE(grid(f)->TextMatrix(0, 0), QStringLiteral("Trans. Date "));
            QCOMPARE(column(f, 7), QStringList{""});
            QCOMPARE(totals(f), (QStringList{"", "", "", "", ""}));

            // Not flagged and without lines. The box and the frame must follow this patient and
            // not keep the state left by the one before.
            findPatient(f, QStringLiteral("26000104"));
            QVERIFY(!box(f, QStringLiteral("chkSenior"))->isChecked());
            QCOMPARE(totals(f), (QStringList{"", "", "", "", ""}));
            QVERIFY(!f.control<QGroupBox>(QStringLiteral("fraSC"))->isVisible());
            click(f, QStringLiteral("cmdClose"));
        });
        // The flags were written back as found, not changed.
        QCOMPARE(stored(c(), "SELECT PharmaSeniorDiscounted FROM Patient_Data.tbPatient WHERE IDNum = ?",
                        "26000103")
                     .toInt(),
                 1);
        QCOMPARE(stored(c(), "SELECT PharmaSeniorDiscounted FROM Patient_Data.tbPatient WHERE IDNum = ?",
                        "26000104")
                     .toInt(),
                 0);
    }

    void outPatientSeniorBox() {
        // Sets the flag before the window opens, so the box comes up checked and the single click
        // below clears it. The stored value expected afterwards is therefore 0.
        c().execute(QStringLiteral("UPDATE Patient_Data.tbOutPatient SET PharmaSeniorDiscounted = 1"));
        openList(false, QStringLiteral("26000201B"), [this](ui::Form& f) {
            QVERIFY(box(f, QStringLiteral("chkSenior"))->isChecked());
            // Lines charged without a discount show as charged.
            QCOMPARE(column(f, 7), (QStringList{"40.00", "100.00", "10.00", "10.00"}));
            QCOMPARE(totals(f), (QStringList{"130.00", "10.00", "0.00", "120.00"}));
            click(f, QStringLiteral("chkSenior"));
            QCOMPARE(column(f, 7), (QStringList{"40.00", "100.00", "10.00", "10.00"}));
            QCOMPARE(totals(f), (QStringList{"130.00", "10.00", "0.00", "120.00"}));
            QCOMPARE(
                stored(c(), "SELECT PharmaSeniorDiscounted FROM Patient_Data.tbOutPatient WHERE IDNum = ?",
                       "26000201B")
                    .toInt(),
                0);
            click(f, QStringLiteral("cmdClose"));
        });
    }

    // ---- Patients not found.

    void numberNotFound_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::newRow("in-patient") << true;
        QTest::newRow("out-patient") << false;
    }
    void numberNotFound() {
        QFETCH(bool, inPatient);
        Messages messages;
        messages.expect(QStringLiteral("Patient number not found!"), ui::vbInformation, ui::programTitle());
        // The opener's number: the message comes before the window shows.
        openList(inPatient, QStringLiteral("99999999"), [&](ui::Form& f) {
            // The count is taken while the window is shown, which proves that the message came
            // earlier and came once.
            QCOMPARE(messages.shown().size(), 1);
            // The find box stays disabled although nobody was found: the number came from the
            // opener, so the window can just be closed.
            QVERIFY(!f.control<QLineEdit>(QStringLiteral("txtFind"))->isEnabled());
            QCOMPARE(column(f, 0), QStringList{""});
            click(f, QStringLiteral("cmdClose"));
        });
        VERIFY_MESSAGES(messages);

        // A typed number: the list shown before stays, the find box takes
        // the focus.
        messages.expect(QStringLiteral("Patient number not found!"), ui::vbInformation, ui::programTitle());
        // Each window looks in its own records, so the number that is known depends on the row.
        const QString known = inPatient ? QStringLiteral("26000101") : QStringLiteral("26000201B");
        openList(inPatient, QString(), [&](ui::Form& f) {
            findPatient(f, known);
            // The slip numbers serve as a fingerprint of the list: a failed find must leave them,
            // and the patient's name, as they were.
            const QStringList before = column(f, 1);
            findPatient(f, QStringLiteral("77777777"));
            QCOMPARE(column(f, 1), before);
            QCOMPARE(label(f, QStringLiteral("lblPatInfo(1)")).isEmpty(), false);
            // After a find that succeeds the focus goes to the list; here it has to be in the box
            // so that the number can be typed again.
            QCOMPARE(f.window()->focusWidget(), testsupport::find(f, QStringLiteral("txtFind")));
            click(f, QStringLiteral("cmdClose"));
        });
        VERIFY_MESSAGES(messages);
    }

    // Numbers typed as people type them: letters upper-cased as typed, a
    // text that is not a number formatted before the look-up; an empty box
    // finds nothing and says nothing.
    void typedNumbersAreFormatted_data() {
        // `found` is the text in the box after Enter, with its leading blank. It is empty when
        // nothing was looked up.
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("admission with dashes") << true << "26-000101"
                                               << " 26000101";
        QTest::newRow("visit without its letter") << false << "26000201"
                                                  << " 26000201B";
        QTest::newRow("visit in lower case") << false << "26000201b"
                                             << " 26000201B";
        QTest::newRow("empty admission") << true << ""
                                         << "";
        QTest::newRow("empty visit") << false << ""
                                     << "";
    }
    void typedNumbersAreFormatted() {
        QFETCH(bool, inPatient);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        // No message is expected in these rows, which also covers Enter in an empty box.
        Messages messages;
        openList(inPatient, QString(), [&](ui::Form& f) {
            typeInto(f, QStringLiteral("txtFind"), typed);
            // Checked before Enter: the capitals come while typing, but dashes are still there and
            // a missing B is not yet added. Those change with the find.
            QCOMPARE(findText(f), typed.toUpper());
            pressKey(f, QStringLiteral("txtFind"), Qt::Key_Return);
            QCOMPARE(findText(f), found);
            // The posted total is filled when a patient with lines was found, so it is empty
            // exactly in the rows where `found` is.
            QCOMPARE(label(f, QStringLiteral("lblTotalPosted")).isEmpty(), found.isEmpty());
            click(f, QStringLiteral("cmdClose"));
        });
        VERIFY_MESSAGES(messages);
    }

    // ---- Tags and senior-citizen numbers.

    void patientsMedTag() {
        openList(true, QStringLiteral("26000101"), [this](ui::Form& f) {
            // Like the senior-citizen flag, the tag is written by the click itself and is read
            // back while the window is open. The second click must store 0 again.
            click(f, QStringLiteral("chkPatientsMed"));
            QCOMPARE(
                stored(c(), "SELECT PatientsMed FROM Patient_Data.tbPatient2 WHERE IdNum = ?", "26000101")
                    .toInt(),
                1);
            click(f, QStringLiteral("chkPatientsMed"));
            QCOMPARE(
                stored(c(), "SELECT PatientsMed FROM Patient_Data.tbPatient2 WHERE IdNum = ?", "26000101")
                    .toInt(),
                0);
            click(f, QStringLiteral("cmdClose"));
        });
        // An admission without a tag row: the tag is recorded all the same,
        // and the next opening shows it.
        openList(true, QStringLiteral("26000103"), [](ui::Form& f) {
            QVERIFY(!box(f, QStringLiteral("chkPatientsMed"))->isChecked());
            click(f, QStringLiteral("chkPatientsMed"));
            click(f, QStringLiteral("cmdClose"));
        });
        // An update alone would change nothing for this admission, which has no row to change; the
        // 1 read here shows that a row was added.
        QCOMPARE(stored(c(), "SELECT PatientsMed FROM Patient_Data.tbPatient2 WHERE IdNum = ?", "26000103")
                     .toInt(),
                 1);
        openList(true, QStringLiteral("26000103"), [](ui::Form& f) {
            QVERIFY(box(f, QStringLiteral("chkPatientsMed"))->isChecked());
            click(f, QStringLiteral("cmdClose"));
        });
    }

    // The ID and the booklet are kept in the master record under the hospital number, not under
    // the admission or visit number, so the rows give both.
    void seniorCitizenNumbers_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("hospNum");
        QTest::newRow("in-patient") << true << "26000103"
                                    << "H-26000103";
        QTest::newRow("out-patient") << false << "26000201B"
                                     << "H-26000201B";
    }
    void seniorCitizenNumbers() {
        QFETCH(bool, inPatient);
        QFETCH(QString, number);
        QFETCH(QString, hospNum);
        // The fields are in the senior-citizen frame, which shows for flagged patients. The
        // in-patient of the first row is flagged in the fixture; the out-patient is flagged here.
        c().execute(QStringLiteral("UPDATE Patient_Data.tbOutPatient SET PharmaSeniorDiscounted = 1"));
        Messages messages;
        // One message for each of the two updates below, the one with numbers and the one with
        // empty fields.
        messages.expect(QStringLiteral("SC Updated. Click ok to continue."), ui::vbOKOnly, ui::programTitle())
            .expect(QStringLiteral("SC Updated. Click ok to continue."), ui::vbOKOnly, ui::programTitle());
        openList(inPatient, number, [&](ui::Form& f) {
            QVERIFY(f.control<QGroupBox>(QStringLiteral("fraSC"))->isVisible());
            // Typed with blanks at both ends; the stored ID must be without them.
            typeInto(f, QStringLiteral("txtSCID"), QStringLiteral(" MNL-SC-0451 "));
            typeInto(f, QStringLiteral("txtBookletNumber"), QStringLiteral("B-7781"));
            click(f, QStringLiteral("cmdUpdateSC"));
            QCOMPARE(
                c().query(QStringLiteral("SELECT SeniorCitizenID, SCBookletNumber FROM Patient_Data.tbMaster "
                                         "WHERE HospNum = ?"),
                          {hospNum})
                    .text(QStringLiteral("SeniorCitizenID")),
                QStringLiteral("MNL-SC-0451"));
            // Empty fields are sent as they are.
            typeInto(f, QStringLiteral("txtSCID"), QString());
            typeInto(f, QStringLiteral("txtBookletNumber"), QString());
            // An update with empty fields clears what the first one stored; it is neither refused
            // nor skipped.
            click(f, QStringLiteral("cmdUpdateSC"));
            click(f, QStringLiteral("cmdClose"));
        });
        VERIFY_MESSAGES(messages);
        // Read again after the window closed, since the first query was made before the fields
        // were emptied.
        db::Recordset rs = c().query(
            QStringLiteral(
                "SELECT SeniorCitizenID, SCBookletNumber FROM Patient_Data.tbMaster WHERE HospNum = ?"),
            {hospNum});
        QCOMPARE(rs.text(QStringLiteral("SeniorCitizenID")), QString());
        QCOMPARE(rs.text(QStringLiteral("SCBookletNumber")), QString());
    }

    // ---- Prints.

    void printListPassesTheTotals_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("number");
        QTest::addColumn<double>("posted");
        QTest::addColumn<double>("returned");
        QTest::addColumn<double>("adjusted");
        QTest::addColumn<double>("discount");
        // The figures are the ones the window shows for this patient. The button is looked up by
        // its name, which is spelled "cdm" in both windows, so the spelling here has to match.
        QTest::newRow("in-patient list")
            << true << "cdmPrintPosted" << 9 << "26000101" << 1325.0 << 25.0 << 600.0 << 0.0;
        QTest::newRow("senior-citizen list")
            << true << "cmdPrintSeniorList" << 9 << "26000101" << 1325.0 << 25.0 << 600.0 << 0.0;
        // The out-patient report has a number of its own. Its posted figure, 130.00, already has
        // the adjustment taken off, so the 0.0 for adjusted is a filler that the test does not
        // compare.
        QTest::newRow("out-patient list")
            << false << "cdmPrintPosted" << 10 << "26000201B" << 130.0 << 10.0 << 0.0 << 0.0;
    }
    void printListPassesTheTotals() {
        QFETCH(bool, inPatient);
        QFETCH(QString, button);
        QFETCH(int, report);
        QFETCH(QString, number);
        QFETCH(double, posted);
        QFETCH(double, returned);
        QFETCH(double, adjusted);
        QFETCH(double, discount);
        auto view = [&](ui::Form& f) {
            // The cast holds because openList gives these hands to the report window; they must
            // not be used for another form.
            auto& v = static_cast<frmView&>(f);
            QCOMPARE(int(v.WhatReport), report);
            QCOMPARE(v.AdmNum, number);
            QCOMPARE(v.TotalPosted, posted);
            QCOMPARE(v.TotalReturned, returned);
            QCOMPARE(v.TotalDiscount, discount);
            if (inPatient) QCOMPARE(v.TotalAdjusted, adjusted);
            // The report has to exist before its parameters are read. The number and the posted
            // total are checked twice, as fields of the window and as values that reached the
            // report.
            QVERIFY(v.report());
            QCOMPARE(v.report()->parameter(QStringLiteral("@STRIDNUM")).CurrentValue().toString(), number);
            QCOMPARE(v.report()->parameter(QStringLiteral("TOTALPOSTED")).CurrentValue().toDouble(), posted);
            pressKey(f, QStringLiteral("CRViewer1"), Qt::Key_Return);
        };
        openList(
            inPatient, number,
            [&](ui::Form& f) {
                // The senior-citizen print button is visible just while the box is checked. The
                // click does not change the totals, so all three rows can share it.
                click(f, QStringLiteral("chkSenior"));
                click(f, button);
                click(f, QStringLiteral("cmdClose"));
            },
            view);
    }

    void drugProfile() {
        auto view = [](ui::Form& f) {
            auto& v = static_cast<frmView&>(f);
            QCOMPARE(int(v.WhatReport), 16);
            // The name, doctor, room and station are the texts of the list's labels without their
            // leading blank.
            QCOMPARE(v.PatientName, QStringLiteral("Cruz, Juan Santos"));
            QCOMPARE(v.Doctor, QStringLiteral("Dr. Alfredo M. Lim"));
            QCOMPARE(v.AdmNum, QStringLiteral("26000101"));
            QCOMPARE(v.Room, QStringLiteral("201 - Private"));
            QCOMPARE(v.HospNum, QStringLiteral("H-26000101"));
            QCOMPARE(v.Station, QStringLiteral("2W - 2nd Floor West"));
            QCOMPARE(v.report()->parameter(QStringLiteral("AGE")).CurrentValue().toString(),
                     QStringLiteral("76"));
            // The window shows the sex as "M", while the report is given the word "Male".
            QCOMPARE(v.report()->parameter(QStringLiteral("SEX")).CurrentValue().toString(),
                     QStringLiteral("Male"));
            QCOMPARE(v.report()->parameter(QStringLiteral("@IDNUM")).CurrentValue().toString(),
                     QStringLiteral("26000101"));
            pressKey(f, QStringLiteral("CRViewer1"), Qt::Key_Return);
        };
        openList(
            true, QStringLiteral("26000101"),
            [](ui::Form& f) {
                click(f, QStringLiteral("cmdDrugProfile"));
                click(f, QStringLiteral("cmdClose"));
            },
            view);
        // The list keeps them after it closed, for the report window.
        QCOMPARE(frmListPosted::instance().Age, QStringLiteral("76"));
        // Closing unloads the window but does not empty these fields, and PostedListAgeSex() still
        // finds the sex in them. Clearing them on unload would break that.
        QCOMPARE(frmListPosted::instance().Sex, QStringLiteral("Male"));
        QCOMPARE(frmView::PostedListAgeSex().second, QStringLiteral("Male"));
        QVERIFY(!frmListPosted::instance().isLoaded());
    }

    // ---- A find that fails.

    // The in-patient list asks whether to try again; No closes it.
    void inPatientFindFailureAsksToRetry() {
        Messages messages;
        const QString prompt = QStringLiteral(
            "InPatientLib.InPatientRecord is not connected to the database.: Click Yes to Retry, "
            "NO to Exit");
        // The first prompt is answered Yes, so the find runs again, fails the same way and asks
        // once more; No then ends it. Two prompts show that Yes really tries again.
        messages.expect(prompt, ui::vbYesNo + ui::vbQuestion, QStringLiteral("Message : Error"), ui::vbYes)
            .expect(prompt, ui::vbYesNo + ui::vbQuestion, QStringLiteral("Message : Error"), ui::vbNo);
        postedfixture::startSession(c());
        // The session comes first and the patient object is replaced afterwards, so the find meets
        // one that has no connection.
        gPatient = std::make_unique<InPatientRecord>();  // never connected
        frmListPosted::instance().IDNum = QStringLiteral("26000101");
        // No hands are registered: the find fails while the window is opening, and No ends it
        // before there is anything to use.
        ui::ShowModal(frmListPosted::instance());
        VERIFY_MESSAGES(messages);
        QVERIFY(!frmListPosted::instance().isLoaded());

        // Typed: No closes the shown window.
        messages.expect(prompt, ui::vbYesNo + ui::vbQuestion, QStringLiteral("Message : Error"), ui::vbNo);
        Modals modals;
        modals.on(QStringLiteral("frmListPosted"), [](ui::Form& f) {
            findPatient(f, QStringLiteral("26000101"));
            // The window may go a moment after the key press has returned, so the check is
            // repeated while events are processed, until it holds or its time runs out.
            QTRY_VERIFY(!f.isLoaded());
        });
        // The shared instance still has the number from the first part. Left there, it would start
        // a find at opening and leave the find box disabled.
        frmListPosted::instance().IDNum.clear();
        ui::ShowModal(frmListPosted::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
    }

    // The out-patient list reports it as every failure is reported.
    void outPatientFindFailureIsReported() {
        Messages messages;
        // The text is the plain error without the retry question, with the critical icon and the
        // program's own title, so one message is enough here.
        messages.expect(QStringLiteral("OutPatientLib.OutPatientRecord is not connected to the database."),
                        ui::vbCritical, ui::programTitle());
        postedfixture::startSession(c());
        gOPDPatient = std::make_unique<OutPatientRecord>();
        Modals modals;
        modals.on(QStringLiteral("frmListPostedOP"), [](ui::Form& f) {
            findPatient(f, QStringLiteral("26000201B"));
            // Unlike the in-patient window, this one stays open after the failure and has to be
            // closed by the hands.
            QVERIFY(f.isLoaded());
            // The list must be drawing again after the failure; if the find left Redraw off, the
            // window would stay open with a list that no longer updates.
            QVERIFY(grid(f)->Redraw());
            click(f, QStringLiteral("cmdClose"));
        });
        frmListPostedOP::instance().IDNum.clear();
        ui::ShowModal(frmListPostedOP::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
    }

    // ---- The demo hospital.

    void demoPatients_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("total");
        // An empty `total` means that the row checks just that some total is shown; the employee's
        // row gives the exact figure. The kinds are compared in the order listed, which is why
        // Adjusted comes before Returned here and after it for the out-patient.
        QTest::newRow("in-patient, issued, returned, adjusted")
            << true << "26001001"
            << QStringList{"Issued", "Issued", "Issued", "Issued", "Issued", "Adjusted", "Returned"} << "";
        QTest::newRow("discharged in-patient, return")
            << true << "26001003" << QStringList{"Issued", "Issued", "Returned"} << "";
        QTest::newRow("out-patient, return and adjustment")
            << false << "26002002B" << QStringList{"Issued", "Returned", "Adjusted"} << "";
        QTest::newRow("employee") << false << "26002006B" << QStringList{"Issued", "Returned"} << "32.40";
    }
    void demoPatients() {
        QFETCH(bool, inPatient);
        QFETCH(QString, number);
        QFETCH(QStringList, kinds);
        QFETCH(QString, total);
        // The demo hospital replaces the small fixture that prepare() loaded. This happens before
        // openList starts the session, so the session begins on the demo data.
        tdb->reset();
        tdb->loadDemo();
        openList(inPatient, number, [&](ui::Form& f) {
            QCOMPARE(column(f, 5), kinds);
            QVERIFY(!label(f, QStringLiteral("lblPatInfo(1)")).trimmed().isEmpty());
            QVERIFY(!label(f, QStringLiteral("lblTotal")).isEmpty());
            if (!total.isEmpty()) QCOMPARE(label(f, QStringLiteral("lblTotal")), total);
            click(f, QStringLiteral("cmdClose"));
        });
    }
};

// As in the other test source, the moc output is included after the class because Q_OBJECT is used
// in a source file.
PHARMACY_TEST_MAIN(TestPostedLists)
#include "tst_postedlists.moc"
