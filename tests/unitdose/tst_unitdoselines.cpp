// The unit-dose lines without a window: the list built from a patient's
// standing orders, the states a line takes, the row checks and the total.

#include <QTest>

#include "unitdose/UnitDoseLines.h"

using namespace unitdose;

Q_DECLARE_METATYPE(UnitDoseLine)

namespace {

// The catalogue of these tests: two oral drugs and an injectable one.
std::optional<CatalogueDrug> findDrug(const QString& code) {
    if (code == QLatin1String("AMLO5"))
        return CatalogueDrug{"AMLO5", "Amlodipine", "5 mg tablet", "O", 40, 8.5};
    if (code == QLatin1String("metf500"))  // an order keeps a code in another case
        return CatalogueDrug{"METF500", "Metformin", "500 mg tablet", "O", 3, 5};
    if (code == QLatin1String("CEFT1G"))
        return CatalogueDrug{"CEFT1G", "Ceftriaxone", "1 g vial", "I", 12, 128};
    return std::nullopt;
}

UnitDoseOrder order(const char* code, const char* status = "", double amount = 17) {
    return {QString::fromLatin1(code),  QString::fromLatin1(status), QStringLiteral("OD"), 2.0, amount,
            QStringLiteral("Per order")};
}

// Columns 0 to 9 of each line, "|" between cells.
QStringList shown(const QList<UnitDoseLine>& list) {
    UnitDoseLines lines = MakeUnitDoseLines();
    lines.lines() = list;
    QStringList rows;
    for (int r = 1; r <= lines.lineCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 10; ++c) cells << lines.cellText(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

UnitDoseLine open(double quantity, double amount, const char* dosage = "OD") {
    UnitDoseLine l;
    l.code = QStringLiteral("AMLO5");
    l.description = QStringLiteral("Amlodipine 5 mg tablet");
    l.dosage = QString::fromLatin1(dosage);
    l.quantity = quantity;
    l.stock = 40;
    l.unitPrice = 8.5;
    l.amount = amount;
    return l;
}

}  // namespace

class TestUnitDoseLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loading_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("issuedToday");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("loaded");
        const QString amlo = QStringLiteral("|AMLO5|Amlodipine 5 mg tablet|OD||2|40|17.00|Per order|8.5");
        QTest::newRow("oral drugs") << "O" << QStringList{}
                                    << QStringList{QStringLiteral("1") + amlo,
                                                   "2|METF500|Metformin 500 mg tablet|OD||2|3|17.00|Per "
                                                   "order|5"}
                                    << true;
        QTest::newRow("all drugs")
            << "" << QStringList{}
            << QStringList{QStringLiteral("1") + amlo,
                           "2|CEFT1G|Ceftriaxone 1 g vial|OD||2|12|17.00|Per order|128",
                           "3|METF500|Metformin 500 mg tablet|OD||2|3|17.00|Per order|5"}
            << true;
        QTest::newRow("issued today, oral drugs: posted again")
            << "O" << QStringList{"AMLO5"}
            << QStringList{"1|AMLO5|Amlodipine 5 mg tablet|OD||2|40|17.00|--Issued--|8.5",
                           "2|METF500|Metformin 500 mg tablet|OD||2|3|17.00|Per order|5"}
            << true;
        QTest::newRow("issued today, all drugs: locked")
            << "" << QStringList{"AMLO5"}
            << QStringList{"1|AMLO5|Amlodipine 5 mg tablet|XXX||XXX|XXX|XXX|--Issued--|XXX",
                           "2|CEFT1G|Ceftriaxone 1 g vial|OD||2|12|17.00|Per order|128",
                           "3|METF500|Metformin 500 mg tablet|OD||2|3|17.00|Per order|5"}
            << true;
    }
    // The orders: AMLO5, an unknown drug, CEFT1G (injectable), a
    // discontinued AMLO5 order, metf500.
    void loading() {
        QFETCH(QString, filter);
        QFETCH(QStringList, issuedToday);
        QFETCH(QStringList, rows);
        QFETCH(bool, loaded);
        const QList<UnitDoseOrder> orders{order("AMLO5"), order("NOSUCH"), order("CEFT1G"),
                                          order("AMLO5", " R "), order("metf500")};
        QStringList asked;
        const auto drugOf = [&](qsizetype at) { return findDrug(orders.at(at).drugCode); };
        const LoadedList list = LoadUnitDoseLines(orders, filter, drugOf, [&](const QString& code) {
            asked << code;
            return issuedToday.contains(code);
        });
        QCOMPARE(shown(list.lines), rows);
        QCOMPARE(list.loaded, loaded);
        // Asked with the code as stored, once per line shown.
        QCOMPARE(asked.size(), rows.size());
        QVERIFY(asked.contains(QStringLiteral("METF500")));
    }

    // Orders of the chosen kind that are all discontinued show nothing, yet
    // count as loaded; orders of the other kind only do not.
    void loadedMark_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("discontinued oral drug") << "AMLO5"
                                                << "R"
                                                << "O" << true;
        QTest::newRow("injectable under the oral filter") << "CEFT1G"
                                                          << ""
                                                          << "O" << false;
        QTest::newRow("discontinued injectable, all drugs") << "CEFT1G"
                                                            << "R"
                                                            << "" << true;
        QTest::newRow("drug not found") << "NOSUCH"
                                        << ""
                                        << "" << false;
    }
    void loadedMark() {
        QFETCH(QString, code);
        QFETCH(QString, status);
        QFETCH(QString, filter);
        QFETCH(bool, loaded);
        const UnitDoseOrder o{code, status, QStringLiteral("OD"), 1.0, 8.5, QString()};
        const LoadedList list = LoadUnitDoseLines(
            {o}, filter, [&](qsizetype) { return findDrug(code); }, [](const QString&) { return false; });
        QVERIFY(list.lines.isEmpty());
        QCOMPARE(list.loaded, loaded);
    }

    void rowChecks_data() {
        QTest::addColumn<UnitDoseLine>("line");
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<bool>("incomplete");  // named by EntryCheck
        QTest::addColumn<bool>("locked");
        UnitDoseLine issued = open(2, 17);
        issued.remarks = kIssuedRemark;
        UnitDoseLine locked = open(2, 17);
        locked.dosage = kMarkX;
        locked.quantityMark = locked.amountMark = kMarkX;
        UnitDoseLine bypassed = open(2, 17);
        ByPass(bypassed);
        UnitDoseLine stopped = open(2, 17);
        Discontinue(stopped);
        UnitDoseLine noCode = open(2, 17);
        noCode.code.clear();
        QTest::newRow("open") << open(2, 17) << true << false << false;
        QTest::newRow("issued today, oral view") << issued << true << false << false;
        QTest::newRow("issued today, all view") << locked << false << false << true;
        QTest::newRow("by-passed") << bypassed << false << false << true;
        QTest::newRow("discontinued, figures !!!") << stopped << true << false << false;
        QTest::newRow("no dosage") << open(2, 17, "  ") << false << true << false;
        QTest::newRow("quantity 0") << open(0, 17) << false << true << false;
        QTest::newRow("amount 0") << open(2, 0) << true << true << false;
        QTest::newRow("no code") << noCode << false << false << false;
        QTest::newRow("blank") << UnitDoseLine{} << false << true << false;
    }
    void rowChecks() {
        QFETCH(UnitDoseLine, line);
        QFETCH(bool, canSave);
        QFETCH(bool, incomplete);
        QFETCH(bool, locked);
        UnitDoseLines lines = MakeUnitDoseLines();
        lines.lines() = {open(1, 8.5), line};
        QCOMPARE(lines.CanSaveRow(2), canSave);
        QCOMPARE(EntryCheck(lines.lines()), incomplete ? 2 : 0);
        QCOMPARE(line.isLocked(), locked);
    }

    void allByPassed() {
        UnitDoseLine a = open(1, 8.5), b = open(2, 17);
        ByPass(a);
        QVERIFY(!AllByPassed({a, b}));
        b.dosage = kMarkX;  // issued today, all view
        QVERIFY(AllByPassed({a, b}));
        // The empty list's one blank line is not by-passed.
        QVERIFY(!AllByPassed({UnitDoseLine{}}));
    }

    // The total leaves out what shows "XXX" or "!!!": by-passing or
    // discontinuing a line takes its amount off.
    void total() {
        QList<UnitDoseLine> lines{open(2, 17), open(1, 8.5), open(3, 0.25)};
        QCOMPARE(TotalCharges(lines), QStringLiteral("25.75"));
        ByPass(lines[1]);
        QCOMPARE(TotalCharges(lines), QStringLiteral("17.25"));
        Discontinue(lines[2]);
        QCOMPARE(TotalCharges(lines), QStringLiteral("17.00"));
        QCOMPARE(TotalCharges({}), QStringLiteral("0.00"));
    }

    void editing() {
        UnitDoseLines lines = MakeUnitDoseLines();
        UnitDoseLine& l = lines.line(1);
        l = open(2, 17);
        // A quantity prices the line to the cent, shown without a leading 0.
        l.unitPrice = 0.125;
        PutQuantity(l, 4);
        QCOMPARE(lines.cellText(1, 7), QStringLiteral("0.50"));
        QCOMPARE(l.amountValue(), 0.5);
        // A dosage proposes its doses a day once.
        PutDosage(l, QStringLiteral("TID"), QStringLiteral("3"));
        PutDosage(l, QStringLiteral("BID"), QStringLiteral("2"));
        QCOMPARE(lines.cellText(1, 3), QStringLiteral("BID"));
        QCOMPARE(lines.cellText(1, 4), QStringLiteral("3"));
        // A substitute keeps the quantity and prices it anew.
        PutDrug(l, *findDrug(QStringLiteral("CEFT1G")));
        QCOMPARE(lines.cellText(1, 1), QStringLiteral("CEFT1G"));
        QCOMPARE(lines.cellText(1, 7), QStringLiteral("512.00"));
        QCOMPARE(lines.cellText(1, 6), QStringLiteral("12"));

        // A discontinued line stays editable: a new quantity shows, the other
        // figures keep their marks.
        Discontinue(l);
        QCOMPARE(lines.cellText(1, 4), kMarkBang);
        PutQuantity(l, 1);
        QCOMPARE(lines.cellText(1, 5), QStringLiteral("1"));
        QCOMPARE(lines.cellText(1, 6), kMarkBang);
        QVERIFY(lines.CanSaveRow(1));
        // A dosage picked on it sets the requested quantity under the mark.
        PutDosage(l, QStringLiteral("OD"), QStringLiteral("1"));
        QCOMPARE(lines.cellText(1, 4), QStringLiteral("1"));
    }

    void layout() {
        posting::EntryLayout l = UnitDoseLayout();
        l.lines = 5;
        for (int c : {0, 2, 4, 6, 7, 9, 10}) QVERIFY2(l.isExempt(c), qPrintable(QString::number(c)));
        for (int c : {1, 3, 5, 8}) QVERIFY2(!l.isExempt(c), qPrintable(QString::number(c)));
        QCOMPARE(l.filterOf(5), posting::KeyFilter::Number);
        QCOMPARE(l.maxLengthOf(1), 10);
        QCOMPARE(l.maxLengthOf(3), 8);
        // Enter in the remarks goes to the next line's code; Home stops at
        // the code.
        QCOMPARE(posting::NextCell(l, {1, 8}), (posting::Cell{2, 1}));
        QCOMPARE(posting::NextCell(l, {1, 3}), (posting::Cell{1, 5}));
        QCOMPARE(posting::PreviousCell(l, {1, 1}), (posting::Cell{1, 1}));
        QCOMPARE(l.columns.at(1).width.of(16000), 1400);
        QCOMPARE(l.columns.at(2).width.of(16000), 5000);
    }
};

QTEST_GUILESS_MAIN(TestUnitDoseLines)
#include "tst_unitdoselines.moc"
