// The return lines without a window: which cells take the editor and where
// it moves, what a typed quantity may be, how the lines show their figures,
// and the row and form checks the save relies on.

#include <QTest>

#include "returns/ReturnLine.h"
#include "returns/ReturnPosting.h"

using namespace returns;
using posting::Cell;
using posting::EditorKind;
using posting::KeyFilter;

Q_DECLARE_METATYPE(returns::ReturnScreen)
Q_DECLARE_METATYPE(returns::QuantityCheck)

namespace {

ReturnLine line(const QString& slip, const QString& code, double quantity, double unit) {
    ReturnLine l;
    l.chargeSlip = slip;
    l.code = code;
    l.description = QStringLiteral("ITEM ") + code;
    l.qtyIssued = 10;
    l.quantity = quantity;
    l.unitAmount = unit;
    l.amount = ReturnAmount(quantity, unit);
    l.origAmount = l.amount;
    return l;
}

}  // namespace

class TestReturnLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only Charge Slip (out-patient), Code and Quantity take the editor; the
    // working columns (the unit amount among them) never do.
    void editableColumns_data() {
        QTest::addColumn<ReturnScreen>("screen");
        QTest::addColumn<QList<int>>("editable");
        QTest::newRow("in-patient") << ReturnScreen::InPatient << QList<int>{1, 4};
        QTest::newRow("out-patient") << ReturnScreen::OutPatient << QList<int>{0, 1, 4};
    }
    void editableColumns() {
        QFETCH(ReturnScreen, screen);
        QFETCH(QList<int>, editable);
        const posting::EntryLayout l = ReturnLayout(screen);
        QCOMPARE(l.cols(), 13);
        QList<int> open;
        for (int c = 0; c < l.cols(); ++c)
            if (!l.isExempt(c)) open << c;
        QCOMPARE(open, editable);
        // Codes and slips are picked, never typed; quantities take numbers.
        QCOMPARE(l.filterOf(1), KeyFilter::Locked);
        QCOMPARE(l.filterOf(4), KeyFilter::Number);
        QCOMPARE(l.editorOf(1), EditorKind::LookupButton);
        QCOMPARE(l.editorOf(4), EditorKind::Spinner);
        QCOMPARE(l.maxLengthOf(1), 0);
        QCOMPARE(l.maxLengthOf(4), 5);
        QCOMPARE(l.fixedCols, 0);
    }

    void columnWidths_data() {
        QTest::addColumn<ReturnScreen>("screen");
        QTest::addColumn<QList<int>>("widths");  // columns 0 to 6 and 12, grid 12000 twips wide
        QTest::newRow("in-patient, unit of a twelfth")
            << ReturnScreen::InPatient << QList<int>{2000, 1150, 5000, 2000, 2000, 2000, 2000, 1550};
        QTest::newRow("out-patient, unit of a sixteenth")
            << ReturnScreen::OutPatient << QList<int>{1500, 1150, 3750, 1500, 1500, 1500, 1500, 1550};
    }
    void columnWidths() {
        QFETCH(ReturnScreen, screen);
        QFETCH(QList<int>, widths);
        const posting::EntryLayout l = ReturnLayout(screen);
        QList<int> got;
        for (int c : {0, 1, 2, 3, 4, 5, 6, 12}) got << l.columns.at(c).width.of(12000);
        QCOMPARE(got, widths);
        for (int c = 7; c <= 11; ++c) QVERIFY(l.columns.at(c).width.isZero());
    }

    // The editor moves Charge Slip -> Code -> Quantity -> Code of the next
    // line; the last line comes back to its own Code; Home goes back as far
    // as Charge Slip where it is editable.
    void moves() {
        const posting::EntryLayout in = ReturnLayout(ReturnScreen::InPatient);
        const posting::EntryLayout out = ReturnLayout(ReturnScreen::OutPatient);
        QCOMPARE(posting::NextCell(out, {1, 0}), (Cell{1, 1}));
        QCOMPARE(posting::NextCell(in, {1, 1}), (Cell{1, 4}));
        QCOMPARE(posting::NextCell(in, {1, 4}), (Cell{2, 1}));
        QCOMPARE(posting::NextCell(in, {30, 4}), (Cell{30, 1}));
        QCOMPARE(posting::PreviousCell(out, {3, 1}), (Cell{3, 0}));
        QCOMPARE(posting::PreviousCell(in, {3, 1}), (Cell{3, 1}));
        QCOMPARE(posting::PreviousCell(in, {3, 4}), (Cell{3, 1}));
    }

    void quantity_data() {
        QTest::addColumn<ReturnScreen>("screen");
        QTest::addColumn<double>("issued");
        QTest::addColumn<double>("typed");
        QTest::addColumn<QuantityCheck>("check");
        const auto in = ReturnScreen::InPatient, out = ReturnScreen::OutPatient;
        QTest::newRow("all that was issued") << in << 10.0 << 10.0 << QuantityCheck::Accepted;
        QTest::newRow("one more than issued") << in << 10.0 << 11.0 << QuantityCheck::MoreThanIssued;
        QTest::newRow("a fraction") << in << 10.0 << 1.5 << QuantityCheck::Accepted;
        QTest::newRow("a fraction too many") << out << 2.0 << 2.5 << QuantityCheck::MoreThanIssued;
        QTest::newRow("in-patient zero") << in << 10.0 << 0.0 << QuantityCheck::ZeroNotAllowed;
        QTest::newRow("out-patient zero") << out << 10.0 << 0.0 << QuantityCheck::Accepted;
        QTest::newRow("nothing left to give back") << in << 0.0 << 1.0 << QuantityCheck::MoreThanIssued;
    }
    void quantity() {
        QFETCH(ReturnScreen, screen);
        QFETCH(double, issued);
        QFETCH(double, typed);
        QFETCH(QuantityCheck, check);
        QCOMPARE(CheckReturnQuantity(screen, issued, typed), check);
    }

    // Amounts below 1 show without their leading zero, as the cells always
    // did, while the total shows it.
    void figuresAsShown() {
        ReturnLines lines = MakeReturnLines();
        lines.line(1) = line(QStringLiteral("S1"), QStringLiteral("PARA"), 0.5, 1.00);
        QCOMPARE(lines.cellText(1, 0), QStringLiteral("S1"));
        QCOMPARE(lines.cellText(1, 4), QStringLiteral("0.5"));
        QCOMPARE(lines.cellText(1, 6), QStringLiteral("0.50"));
        QCOMPARE(lines.cellText(1, 10), QStringLiteral("1.00"));
        QCOMPARE(lines.cellText(1, 12), QStringLiteral("0.50"));
        QCOMPARE(posting::TotalCharges(lines.lines()), QStringLiteral("0.50"));
        lines.line(2) = line(QStringLiteral("S1"), QStringLiteral("AMOX"), 1.5, 12.50);
        QCOMPARE(lines.cellText(2, 6), QStringLiteral("18.75"));
        QCOMPARE(posting::TotalCharges(lines.lines()), QStringLiteral("19.25"));
        // A third of a cent is not kept.
        QCOMPARE(ReturnAmount(1, 0.333), 0.33);
    }

    void rowChecks() {
        ReturnLines lines = MakeReturnLines();
        lines.line(1).chargeSlip = QStringLiteral("S3");  // a slip and nothing else
        lines.line(2) = line(QStringLiteral("S1"), QStringLiteral("AMOX"), 0, 12.50);
        lines.line(3) = line(QStringLiteral("S1"), QStringLiteral("PARA"), 2, 1.00);
        lines.line(4) = line(QString(), QStringLiteral("SYR"), 2, 15.00);
        QVERIFY(lines.BlankRow(1));
        QVERIFY(!lines.CanSaveRow(1));
        QVERIFY(!lines.CanSaveRow(2));  // nothing given back
        QVERIFY(lines.CanSaveRow(3));
        QVERIFY(!lines.CanSaveRow(4));  // no slip to take it back from
        QVERIFY(lines.CanSave());
        lines.clearLine(3);
        QVERIFY(!lines.CanSave());
    }

    void drugPosition() {
        ReturnLines lines = MakeReturnLines();
        lines.line(1) = line(QStringLiteral("S1"), QStringLiteral("AMOX"), 1, 12.50);
        lines.line(3) = line(QStringLiteral("S2"), QStringLiteral("AMOX"), 1, 12.50);
        QCOMPARE(DrugPosition(lines, QStringLiteral("AMOX"), QStringLiteral("S2")), 3);
        QCOMPARE(DrugPosition(lines, QStringLiteral(" AMOX "), QStringLiteral("S1 ")), 1);
        QCOMPARE(DrugPosition(lines, QStringLiteral("AMOX"), QStringLiteral("S9")), 0);
        QCOMPARE(DrugPosition(lines, QStringLiteral("PARA"), QStringLiteral("S1")), 0);
        QCOMPARE(DuplicateLineMessage(3), QStringLiteral("Drug code is already in line 3."));
    }

    // The in-patient save refuses a line with a slip and a code but neither
    // quantity nor amount; every save refuses a coded line of zero value.
    void saveChecks_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QVariant>("amount");  // invalid: empty
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<bool>("zeroValue");
        QTest::newRow("complete") << 2.0 << QVariant(25.0) << false << false;
        QTest::newRow("no quantity, no amount") << 0.0 << QVariant(0.0) << true << true;
        QTest::newRow("no quantity, an amount") << 0.0 << QVariant(5.0) << false << true;
        QTest::newRow("a quantity, amount empty") << 2.0 << QVariant() << false << true;
    }
    void saveChecks() {
        QFETCH(double, quantity);
        QFETCH(QVariant, amount);
        QFETCH(bool, invalid);
        QFETCH(bool, zeroValue);
        ReturnLines lines = MakeReturnLines();
        ReturnLine& l = lines.line(5);
        l = line(QStringLiteral("S1"), QStringLiteral("AMOX"), quantity, 12.50);
        l.amount = amount.isValid() ? posting::Figure(amount.toDouble()) : posting::Figure();
        QCOMPARE(InvalidRow(lines), invalid);
        QCOMPARE(HasZeroValueLine(lines), zeroValue);
    }

    // The slip of each screen and mode, and the header values it is given.
    void slips_data() {
        QTest::addColumn<ReturnScreen>("screen");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("file");
        QTest::newRow("in-patient credit memo") << ReturnScreen::InPatient << 1 << "CMSlip.rpt";
        QTest::newRow("in-patient adjustment") << ReturnScreen::InPatient << 2 << "AdjustSlip.rpt";
        QTest::newRow("in-patient, any other mode") << ReturnScreen::InPatient << 0 << "AdjustSlip.rpt";
        QTest::newRow("out-patient credit memo") << ReturnScreen::OutPatient << 1 << "OPDCMSlip.rpt";
        QTest::newRow("out-patient adjustment") << ReturnScreen::OutPatient << 2 << "OPDAdjustSlip.rpt";
    }
    void slips() {
        QFETCH(ReturnScreen, screen);
        QFETCH(int, mode);
        QFETCH(QString, file);
        QCOMPARE(ReturnSlipFile(screen, qint16(mode)), file);
        ReturnSlipHeader h;
        h.name = QStringLiteral(" Cruz, Juan ");
        h.room = QStringLiteral(" 201 - Private");
        h.hospitalName = QStringLiteral(" San Isidro ");
        h.number = QStringLiteral(" CM000007");
        QHash<QString, QVariant> values;
        for (const auto& v : ReturnSlipValues(screen, h)) values.insert(v.first, v.second);
        QCOMPARE(values.value(QStringLiteral("NAME")).toString(), QStringLiteral("Cruz, Juan"));
        QCOMPARE(values.value(QStringLiteral("REFNUM")).toString(), QStringLiteral("CM000007"));
        // The hospital's header goes as it is set up.
        QCOMPARE(values.value(QStringLiteral("HOSPITALNAME")).toString(), QStringLiteral(" San Isidro "));
        QCOMPARE(values.contains(QStringLiteral("ROOM")), screen == ReturnScreen::InPatient);
        QCOMPARE(values.size(), screen == ReturnScreen::InPatient ? 11 : 10);
    }
};

QTEST_APPLESS_MAIN(TestReturnLines)
#include "tst_returnlines.moc"
