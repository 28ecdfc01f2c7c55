// The manual charge screens' pricing without a widget: the out-patient and
// in-patient price rules in their order (and which database questions each
// costs), the line amount with a fixed charge, and how the lines are marked.

#include <QTest>

#include "posting/ChargeLine.h"
#include "posting/ChargePricing.h"

using namespace posting;

namespace {

// One item priced by every rule differently.
ItemPrices item() {
    // The five base prices differ from one another, so a rule that reads the wrong field gives a
    // different figure. A change to one of them moves the expected values in the tables below,
    // which were worked out from these numbers.
    ItemPrices i;
    i.sellingPriceIn = 100;
    i.sellingPriceOut = 90;
    i.averageCost = 40;
    i.rateA = 12.345;
    i.markupIn = 10;  // 12.345 + 1.2345 = 13.5795
    i.rateB = 120;
    return i;
}

// Matches no price in item(), so a unit price of 70, or 63 after 10 percent off, shows that the
// foundation callback supplied it.
constexpr double kFoundationPrice = 70;

// The database questions a rule set asked, in order.
struct Asked {
    // Filled while the pricing function runs, in the order in which it calls the callbacks. An
    // entry means that the question was really put, not merely that an answer was available.
    QStringList names;
    // Building the callback records nothing; the name is added when a rule calls it. The lambda
    // holds this object's address and the bare name pointer, so the Asked must stay in place until
    // pricing is done, and the name should be a string literal.
    Ask answer(const char* name, bool value) {
        return [this, name, value] {
            names << QString::fromLatin1(name);
            return value;
        };
    }
    AskPrice price() {
        return [this] {
            names << QStringLiteral("foundation price");
            return kFoundationPrice;
        };
    }
};

// The out-patient conditions by letters: o opd price, a out-price account,
// g mark-up group, k KVLH, n no company, f foundation list, p foundation
// patient.
OutPatientPricing outPatientConditions(const QString& flags, Asked& asked) {
    // Conditions the caller already knows are plain values, while those that would cost a query
    // are callbacks tied to `asked`. A letter missing from the flags makes its condition false, so
    // an empty string leaves just the fallback price.
    OutPatientPricing r;
    r.opdPrice = flags.contains(QLatin1Char('o'));
    r.accountForOutPrice = asked.answer("account", flags.contains(QLatin1Char('a')));
    r.markUpGroup = flags.contains(QLatin1Char('g'));
    r.companyRateClient = flags.contains(QLatin1Char('k'));
    r.patientHasNoCompany = asked.answer("company", flags.contains(QLatin1Char('n')));
    r.foundation = flags.contains(QLatin1Char('f'));
    r.foundationPatient = asked.answer("foundation", flags.contains(QLatin1Char('p')));
    r.foundationPrice = asked.price();
    return r;
}

}  // namespace

// Qt Test runs a slot's _data function first and then the slot once for each row. The column names
// and types there must match what QFETCH and QTEST use in the slot.
class TestChargeLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void outPatientRules_data() {
        QTest::addColumn<QString>("flags");  // o opd price, a out-price account, g mark-up group, k KVLH,
                                             // n no company, f foundation list, p foundation patient
        QTest::addColumn<double>("percent");
        // The rule number is needed beside the price because figures can coincide: 90 is the
        // selling price out, but also the selling price in of 100 less 10 percent.
        QTest::addColumn<int>("rule");
        QTest::addColumn<double>("unit");
        QTest::addColumn<double>("reference");
        QTest::addColumn<QString>("asked");
        // Each rule wins over every later one, and asks nothing beyond its own
        // condition.
        QTest::newRow("opd price") << "oagknfp" << 0.0 << 1 << 90.0 << 90.0 << "";
        QTest::newRow("opd price less the percentage") << "o" << 10.0 << 1 << 81.0 << 81.0 << "";
        QTest::newRow("out-price account") << "agkfp" << 0.0 << 2 << 90.0 << 90.0 << "account";
        // The percentage does not touch this unit price: 12.345 plus 10 percent mark-up is
        // 13.5795, rounded to 13.58. The reference price does take it, 100 less 10 percent being
        // 90.
        QTest::newRow("mark-up group, to two decimals") << "gkfp" << 10.0 << 3 << 13.58 << 90.0 << "account";
        QTest::newRow("KVLH company patient: rate B")
            << "kfp" << 0.0 << 4 << 120.0 << 100.0 << "account,company";
        QTest::newRow("KVLH, rate B less the percentage")
            << "k" << 10.0 << 4 << 108.0 << 90.0 << "account,company";
        // The company question is still put, and its answer rules out rate B. With no foundation
        // flag set, pricing falls through to the selling price in, rule 6.
        QTest::newRow("KVLH patient without company")
            << "kn" << 0.0 << 6 << 100.0 << 100.0 << "account,company";
        QTest::newRow("not KVLH: no company question")
            << "fp" << 0.0 << 5 << 70.0 << 100.0 << "account,foundation,foundation price";
        QTest::newRow("foundation price less the percentage")
            << "fp" << 10.0 << 5 << 63.0 << 90.0 << "account,foundation,foundation price";
        // The patient's sponsorship is asked before the price, so a refusal here saves the price
        // query and the line ends at rule 6.
        QTest::newRow("foundation list, patient not sponsored")
            << "f" << 0.0 << 6 << 100.0 << 100.0 << "account,foundation";
        QTest::newRow("nothing: selling price in") << "" << 0.0 << 6 << 100.0 << 100.0 << "account";
        QTest::newRow("selling price in less the percentage") << "" << 20.0 << 6 << 80.0 << 80.0 << "account";
    }
    void outPatientRules() {
        QFETCH(QString, flags);
        QFETCH(double, percent);
        Asked asked;
        // The pricing struct is a temporary, but its callbacks write to the local `asked`, which
        // outlives the call. The names can therefore be compared only after this line has run.
        const OutPatientPrice p = PriceOutPatient(outPatientConditions(flags, asked), item(), percent);
        QTEST(p.rule, "rule");
        QTEST(p.unitPrice, "unit");
        QTEST(p.referencePrice, "reference");
        QTEST(asked.names.join(QLatin1Char(',')), "asked");
    }

    // The stock prompt's substitute: the foundation list decides before the
    // mark-up group and the company rate, and a sponsored patient's line
    // keeps its reference price.
    void outPatientSubstitute_data() {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("rule");
        QTest::addColumn<double>("unit");
        // A negative value cannot be a real reference price here, so it marks the rows where the
        // function must report the old one as kept.
        QTest::addColumn<double>("reference");  // -1: kept
        QTest::addColumn<QString>("asked");
        QTest::newRow("opd price") << "oagknfp" << 0.0 << 1 << 90.0 << 90.0 << "";
        QTest::newRow("out-price account") << "agkfp" << 10.0 << 2 << 81.0 << 81.0 << "account";
        // The flags g and k are set as well, yet the foundation price wins: 70 less 10 percent is
        // 63.
        QTest::newRow("sponsored patient before the mark-up group")
            << "gkfp" << 10.0 << 3 << 63.0 << -1.0 << "account,foundation,foundation price";
        // Being on the foundation list ends the search even when the patient is not sponsored. The
        // result is 100 less 10 percent, 90, and not the mark-up group's 13.58.
        QTest::newRow("foundation list, patient not sponsored: selling price in")
            << "gkf" << 10.0 << 3 << 90.0 << 90.0 << "account,foundation";
        // Rule numbers belong to their own function: the mark-up group is rule 4 here but rule 3
        // in PriceOutPatient, because the foundation rule comes ahead of it.
        QTest::newRow("mark-up group") << "gk" << 10.0 << 4 << 13.58 << 90.0 << "account";
        QTest::newRow("KVLH company patient") << "k" << 10.0 << 5 << 108.0 << 90.0 << "account,company";
        QTest::newRow("KVLH patient without company")
            << "kn" << 0.0 << 6 << 100.0 << 100.0 << "account,company";
        QTest::newRow("nothing: selling price in") << "" << 20.0 << 6 << 80.0 << 80.0 << "account";
    }
    void outPatientSubstitute() {
        QFETCH(QString, flags);
        QFETCH(double, percent);
        QFETCH(double, reference);
        Asked asked;
        const SubstitutePrice p =
            PriceOutPatientSubstitute(outPatientConditions(flags, asked), item(), percent);
        QTEST(p.rule, "rule");
        QTEST(p.unitPrice, "unit");
        QCOMPARE(p.referenceKept, reference < 0);
        // When the reference is kept, the returned referencePrice is not compared; the flag alone
        // is what the row requires.
        if (reference >= 0) QCOMPARE(p.referencePrice, reference);
        QTEST(asked.names.join(QLatin1Char(',')), "asked");
    }

    // There is no percentage column, since PriceInPatient takes none. The room mark-up takes part
    // in rules 1 and 2, where the second price equals the unit price; in the other rows it stays
    // at the selling price in, 100.
    void inPatientRules_data() {
        QTest::addColumn<QString>("flags");  // s socialized, j JAV, g mark-up group, k KVLH, n no company,
                                             // f foundation list, p foundation patient
        QTest::addColumn<double>("roomMarkUp");
        QTest::addColumn<int>("rule");
        QTest::addColumn<double>("unit");
        QTest::addColumn<double>("second");
        QTest::addColumn<QString>("asked");
        // The s flag is set too, so this row also fixes the order: average cost, 40 plus 15
        // percent, gives 46 before the socialized rule could give 115.
        QTest::newRow("JAV: average cost plus the room mark-up")
            << "sjgkfp" << 15.0 << 1 << 46.0 << 46.0 << "";
        QTest::newRow("socialized: selling price in plus the mark-up")
            << "sgkfp" << 15.0 << 2 << 115.0 << 115.0 << "";
        // A mark-up of 0 switches the socialized rule off instead of charging the plain 100, so
        // the mark-up group decides with 13.58.
        QTest::newRow("socialized without a room mark-up goes on")
            << "sg" << 0.0 << 3 << 13.58 << 100.0 << "";
        QTest::newRow("mark-up group without socialized pricing") << "g" << 15.0 << 3 << 13.58 << 100.0 << "";
        QTest::newRow("KVLH company patient: rate B as it is")
            << "kfp" << 0.0 << 4 << 120.0 << 100.0 << "company";
        QTest::newRow("KVLH without a company")
            << "knfp" << 0.0 << 5 << 70.0 << 100.0 << "company,foundation,foundation price";
        QTest::newRow("foundation patient")
            << "fp" << 0.0 << 5 << 70.0 << 100.0 << "foundation,foundation price";
        QTest::newRow("foundation list, patient not sponsored")
            << "f" << 0.0 << 6 << 100.0 << 100.0 << "foundation";
        // Unlike the out-patient rules, which ask about the account even with no flags set, this
        // path reaches the fallback without a single question.
        QTest::newRow("nothing: selling price in") << "" << 0.0 << 6 << 100.0 << 100.0 << "";
    }
    void inPatientRules() {
        QFETCH(QString, flags);
        QFETCH(double, roomMarkUp);
        Asked asked;
        InPatientPricing r;
        r.socializePricing = flags.contains(QLatin1Char('s'));
        r.roomMarkUp = roomMarkUp;
        r.averageCostClient = flags.contains(QLatin1Char('j'));
        r.markUpGroup = flags.contains(QLatin1Char('g'));
        r.companyRateClient = flags.contains(QLatin1Char('k'));
        r.patientHasNoCompany = asked.answer("company", flags.contains(QLatin1Char('n')));
        r.foundation = flags.contains(QLatin1Char('f'));
        r.foundationPatient = asked.answer("foundation", flags.contains(QLatin1Char('p')));
        r.foundationPrice = asked.price();
        const InPatientPrice p = PriceInPatient(r, item());
        QTEST(p.rule, "rule");
        QTEST(p.unitPrice, "unit");
        QTEST(p.secondPrice, "second");
        QTEST(asked.names.join(QLatin1Char(',')), "asked");
    }

    void roomMarkUpRoundsToTwoDecimals() {
        ItemPrices i = item();
        i.sellingPriceIn = 12.345;
        InPatientPricing r;
        r.socializePricing = true;
        // The callbacks stay unset, which works because the socialized rule settles the price
        // before a question is needed.
        r.roomMarkUp = 15;  // 14.19675
        QCOMPARE(PriceInPatient(r, i).unitPrice, 14.2);
    }

    void lineAmount_data() {
        QTest::addColumn<Figure>("quantity");
        QTest::addColumn<Figure>("unit");
        QTest::addColumn<Figure>("fixed");
        QTest::addColumn<Figure>("amount");
        // A fixed charge of 0 counts as none, so the unit price applies: 3 times 12.5 is 37.5.
        QTest::newRow("quantity times unit price") << Figure(3) << Figure(12.5) << Figure(0) << Figure(37.5);
        QTest::newRow("a fixed charge replaces the unit price")
            << Figure(2) << Figure(12.5) << Figure(95) << Figure(190);
        QTest::newRow("two decimals") << Figure(3) << Figure(0.3333) << Figure() << Figure(1.0);
        // The exact product is 10.625, so this row fixes that a half cent rounds up.
        QTest::newRow("fractional quantity") << Figure(2.5) << Figure(4.25) << Figure() << Figure(10.63);
        // An empty Figure means no value, which differs from 0. Without a quantity even a fixed
        // charge of 95 yields no amount.
        QTest::newRow("no quantity yet: no amount") << Figure() << Figure(12.5) << Figure(95) << Figure();
        QTest::newRow("zero quantity: no amount") << Figure(0) << Figure(12.5) << Figure() << Figure();
        QTest::newRow("negative quantity: no amount") << Figure(-1) << Figure(12.5) << Figure() << Figure();
    }
    void lineAmount() {
        QFETCH(Figure, quantity);
        QFETCH(Figure, unit);
        QFETCH(Figure, fixed);
        QTEST(LineAmount(quantity, unit, fixed), "amount");
    }

    // A committed quantity is charged whatever its sign; the row check
    // keeps what is not above 0 from being saved.
    void committedAmount() {
        // LineAmount gives an empty result for this same zero quantity, whereas the committed
        // amount is a real 0.
        QCOMPARE(CommittedAmount(0, 12.5, Figure()), 0.0);
        QCOMPARE(CommittedAmount(-2, 12.5, Figure()), -25.0);
        QCOMPARE(CommittedAmount(60, 12.5, 95), 5700.0);
        QCOMPARE(CommittedAmount(3, 1666.67, Figure(0)), 5000.01);
    }

    void lineMarks() {
        ChargeLine plain;
        for (int col = 1; col <= 15; ++col) QCOMPARE(ChargeLineLook(plain, col), CellLook{});

        ChargeLine priced;
        priced.priced = true;
        QCOMPARE(ChargeLineLook(priced, 1).back, std::optional<quint32>(kPricedBack));
        // The line is still marked as priced, so this shows that the fixed-charge background takes
        // precedence over the priced one in column 1.
        priced.fixedCharge = 95;
        QCOMPARE(ChargeLineLook(priced, 1).back, std::optional<quint32>(kFixedChargeBack));
        QCOMPARE(ChargeLineLook(priced, 2), CellLook{});

        ChargeLine antibiotic;
        antibiotic.antibioticColour = 0xFF00FF;
        for (int col : {1, 2}) QCOMPARE(ChargeLineLook(antibiotic, col), (CellLook{true, 0xFF00FF, {}}));
        QCOMPARE(ChargeLineLook(antibiotic, 3), CellLook{});

        // The fixed-charge mark paints the working columns red, over an
        // antibiotic's colour, and stops before the mark column.
        antibiotic.fixedChargeMark = true;
        // The same line is reused with its antibiotic colour still set, so red here proves
        // precedence. Columns 1 and 2 also lose their bold type.
        for (int col : {1, 2, 6, 12})
            QCOMPARE(ChargeLineLook(antibiotic, col).fore, std::optional<quint32>(0xFF));
        QCOMPARE(ChargeLineLook(antibiotic, 1).bold, false);
        QCOMPARE(ChargeLineLook(antibiotic, 13), CellLook{});
    }
};

// No application object is created, so tests added here must not build widgets or rely on an event
// loop.
QTEST_APPLESS_MAIN(TestChargeLogic)
#include "tst_chargelogic.moc"
