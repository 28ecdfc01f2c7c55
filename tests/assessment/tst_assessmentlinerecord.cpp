// What a counter assessment's line records, on both backends: an item's
// classification, the values that do not fit their columns refused, the
// rate read as the figure its text shows, impossible figures refused and
// prices and discounts bounded as the grid bounds them, rates as per cents,
// and the rates of the lists' texts.

#include <QTest>
#include <cmath>
#include <limits>

#include "assessment/CashSale.h"
#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "tests/assessment/AssessmentSaveFixture.h"
#include "tests/support/ImpossibleFigures.h"

using namespace assessmentsave;

class TestAssessmentLineRecord : public AssessmentSaveCase {
    Q_OBJECT

private Q_SLOTS:
    // An item's classification, nothing for an unknown item, and a failure
    // raised under the procedure's own name.
    void anItemsClassification() {
        QCOMPARE(cashsale::GetItemClassificationID(c(), QStringLiteral("AMOX500")), QStringLiteral("A"));
        QCOMPARE(cashsale::GetItemClassificationID(c(), QStringLiteral("NOSUCH")), QString());
        db::ProcedureRegistry::add(
            QStringLiteral("Inventory.Pharma_GetDrugItemClassificationID"),
            [](db::ProcCall&) { throw AppError(QString(), QStringLiteral("no server")); });
        try {
            cashsale::GetItemClassificationID(c(), QStringLiteral("AMOX500"));
            QFAIL("the look-up did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("mdlMain.GetItemClassificationID"));
            QCOMPARE(e.description(), QStringLiteral("no server"));
        }
    }

    // The line record refuses a call of the wrong size and a value that
    // does not fit its column, rather than keeping a part of it.
    void theLineRecordRefusesWhatDoesNotFit() {
        const QVariantList values =
            LineRecord(QStringLiteral("PH41"), walkIn(), sale().line(1), cashClass(), SaveKind::Automatic)
                .values(SaveKind::Automatic);
        QCOMPARE(values.size(), 25);
        QCOMPARE(testsupport::failureOf([&] {
                     c().call(QStringLiteral("Inventory..Pharma_GlobalAssess"), values.mid(0, 24));
                 }).first,
                 QStringLiteral("Pharma_GlobalAssess takes 23 or 25 values; it was given 24."));
        AssessmentHeader h = walkIn();
        h.doctorId = QStringLiteral("D0012-OF-THE-OLD-CLINIC");
        QCOMPARE(
            testsupport::failureOf([&] { SaveAssessment(c(), sale(), cashClass(), h, automatic()); }).first,
            QStringLiteral("The doctor's code cannot be saved: \"D0012-OF-THE-OLD-CLINIC\" is 23 characters "
                           "long; it can hold at most 20."));
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
        QCOMPARE(counter("AssessmentNum").toInt(), 41);
        // The procedure itself refuses the same, in the same words.
        QVariantList tooLong = values;
        tooLong[10] = QStringLiteral("D0012-OF-THE-OLD-CLINIC");
        QCOMPARE(
            testsupport::failureOf([&] {
                c().call(QStringLiteral("Inventory..Pharma_GlobalAssess"), tooLong);
            }).first,
            QStringLiteral("The doctor's code cannot be saved: \"D0012-OF-THE-OLD-CLINIC\" is 23 characters "
                           "long; it can hold at most 20."));
    }

    // The line record reads the discount rate as the figure its list's text
    // is written as ("12.50%", " 7 "; empty is none), or as the number it
    // is given, and keeps it only as a per cent from none to 100: Val once
    // kept "1d3" as 1000, "&H64" as 100 and "1.#INF" as 1.
    void theLineRecordReadsItsRateAsAFigure_data() {
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QString>("refusal");  // empty: kept
        QTest::addColumn<double>("kept");
        const QString notANumber =
            QStringLiteral("The discount rate cannot be saved: it is not a number (NaN).");
        QTest::newRow("20.00") << QVariant(QStringLiteral("20.00")) << QString() << 20.0;
        QTest::newRow("12.50%") << QVariant(QStringLiteral("12.50%")) << QString() << 12.5;
        QTest::newRow(" 7 ") << QVariant(QStringLiteral(" 7 ")) << QString() << 7.0;
        QTest::newRow("empty") << QVariant(QString()) << QString() << 0.0;
        QTest::newRow("100") << QVariant(QStringLiteral("100")) << QString() << 100.0;
        QTest::newRow("a number") << QVariant(15.5) << QString() << 15.5;
        QTest::newRow("1d3") << QVariant(QStringLiteral("1d3")) << notANumber << 0.0;
        QTest::newRow("&H64") << QVariant(QStringLiteral("&H64")) << notANumber << 0.0;
        QTest::newRow("1.#INF") << QVariant(QStringLiteral("1.#INF")) << notANumber << 0.0;
        QTest::newRow("-5") << QVariant(QStringLiteral("-5")) << notANumber << 0.0;
        QTest::newRow("1,000")
            << QVariant(QStringLiteral("1,000"))
            << "The discount rate cannot be saved: 1000 is more than it may be (at most 100)." << 0.0;
        QTest::newRow("150 as a number")
            << QVariant(150.0)
            << "The discount rate cannot be saved: 150 is more than it may be (at most 100)." << 0.0;
    }
    void theLineRecordReadsItsRateAsAFigure() {
        QFETCH(QVariant, rate);
        QFETCH(QString, refusal);
        QFETCH(double, kept);
        QVariantList values =
            LineRecord(QStringLiteral("PH41"), walkIn(), sale().line(1), cashClass(), SaveKind::Automatic)
                .values(SaveKind::Automatic);
        values[13] = rate;
        const QString failure = testsupport::failureOf([&] {
                                    c().call(QStringLiteral("Inventory..Pharma_GlobalAssess"), values);
                                }).first;
        QCOMPARE(failure, refusal.isEmpty() ? QStringLiteral("<no error>") : refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
            return;
        }
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT DiscountRate FROM Billing.tbCashAssessment WHERE RefNum = ?"),
                       {QStringLiteral("PH41")})
                .toDouble(),
            kept);
    }

    // A second line or a header the assessment cannot keep is refused
    // before anything is written, the number included, in the same words on
    // both backends.
    void impossibleValuesAreRefused_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("shift");
        const QString buyer = walkIn().buyerName;
        QTest::newRow("negative quantity")
            << -5.0 << 18.0 << buyer << "The quantity cannot be saved: it is below zero (-5)." << 1;
        // What the screen cannot type: a quantity of more than five digits
        // or of none, a shift the hospital does not have.
        QTest::newRow("quantity 1e15")
            << 1e15 << 18.0 << buyer
            << "The quantity cannot be saved: 1e+15 is more than it may be (at most "
               "99999)."
            << 1;
        QTest::newRow("quantity 1e308")
            << 1e308 << 18.0 << buyer
            << "The quantity cannot be saved: 1e+308 is more than it may be (at most "
               "99999)."
            << 1;
        QTest::newRow("quantity 2^31")
            << 2147483648.0 << 18.0 << buyer
            << "The quantity cannot be saved: 2147483648 is more than it may be (at "
               "most 99999)."
            << 1;
        QTest::newRow("quantity 0")
            << 0.0 << 18.0 << buyer
            << "The quantity cannot be saved: 0 is less than it may be (at least 0.0001)." << 1;
        QTest::newRow("quantity -0.0") << -0.0 << 18.0 << buyer
                                       << "The quantity cannot be saved: 0 is less than it may be (at least "
                                          "0.0001)."
                                       << 1;
        QTest::newRow("quantity 1e-9")
            << 1e-9 << 18.0 << buyer
            << "The quantity cannot be saved: 1e-09 is less than it may be (at least "
               "0.0001)."
            << 1;
        QTest::newRow("shift 0") << 10.0 << 18.0 << buyer
                                 << "The shift cannot be saved: 0 is less than it may be (at least 1)." << 0;
        QTest::newRow("shift 4") << 10.0 << 18.0 << buyer
                                 << "The shift cannot be saved: 4 is more than it may be (at most 3)." << 4;
        QTest::newRow("shift 40000") << 10.0 << 18.0 << buyer
                                     << "The shift cannot be saved: 40000 is more than it may be (at most 3)."
                                     << 40000;
        QTest::newRow("buyer holding a NUL") << 10.0 << 18.0 << QStringLiteral("CASH") + QChar(u'\0')
                                             << "The buyer's name cannot be saved: it holds a character that "
                                                "cannot be stored (a NUL character)."
                                             << 1;
        QTest::newRow("NaN quantity") << std::nan("") << 18.0 << buyer
                                      << "The quantity cannot be saved: it is not a number (NaN)." << 1;
        QTest::newRow("infinite amount") << 10.0 << std::numeric_limits<double>::infinity() << buyer
                                         << "The amount cannot be saved: it is infinite (inf)." << 1;
        QTest::newRow("amount beyond money")
            << 10.0 << 1e16 << buyer
            << "The amount cannot be saved: 1e+16 is more than it may be (at most 9999999999.99)." << 1;
        // Money the assessment grid cannot show.
        for (const auto& [name, amount, why] : testsupport::impossibleMoney())
            QTest::addRow("amount %s", name)
                << 10.0 << amount << buyer << QStringLiteral("The amount cannot be saved: ") + why << 1;
        QTest::newRow("buyer ten thousand long")
            << 10.0 << 18.0 << QString(10003, QLatin1Char('b'))
            << "The buyer's name cannot be saved: \"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb...\" is 10003 "
               "characters long; it can hold at most 80."
            << 1;
    }
    void impossibleValuesAreRefused() {
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QFETCH(QString, buyer);
        QFETCH(QString, message);
        QFETCH(int, shift);
        AssessmentLines lines = sale();
        lines.line(3).quantity = quantity;
        lines.line(3).amount = amount;
        AssessmentHeader h = walkIn();
        h.buyerName = buyer;
        if (shift != 1) h.shift = shift;
        QCOMPARE(
            testsupport::failureOf([&] { SaveAssessment(c(), lines, cashClass(), h, automatic()); }).first,
            message);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
        QCOMPARE(counter("AssessmentNum").toInt(), 41);
    }

    // Every price and discount a line keeps is money the grid can show; the
    // figures at its edges are kept.
    void pricesAndDiscountsAreBoundedAsTheGridBoundsThem_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");
        for (const QString& field :
             {QStringLiteral("unit price"), QStringLiteral("discount"), QStringLiteral("fixed price")}) {
            for (const auto& [name, value, why] : testsupport::impossibleMoney()) {
                // The unit price is kept to the cent: a fraction of one is 0.
                if (field == QLatin1String("unit price") && std::fabs(value) < 0.005) continue;
                QTest::newRow(qPrintable(field + QLatin1Char(' ') + QLatin1String(name)))
                    << field << value << QStringLiteral("The %1 cannot be saved: ").arg(field) + why;
            }
            for (const auto& [name, value] : testsupport::possibleMoney())
                QTest::newRow(qPrintable(field + QLatin1Char(' ') + QLatin1String(name)))
                    << field << value << QString();
        }
    }
    void pricesAndDiscountsAreBoundedAsTheGridBoundsThem() {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, message);
        AssessmentLines lines = sale();
        AssessmentLine& l = lines.line(3);
        if (field == QLatin1String("unit price"))
            l.unitPrice = value;
        else if (field == QLatin1String("discount"))
            l.discount = value;
        else
            l.fixedPrice = value;
        const auto saved =
            testsupport::failureOf([&] { SaveAssessment(c(), lines, cashClass(), walkIn(), automatic()); });
        if (message.isEmpty()) {
            QCOMPARE(saved.second, 0);
            QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 2);
            return;
        }
        QCOMPARE(saved.first, message);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
        QCOMPARE(counter("AssessmentNum").toInt(), 41);
    }

    // A transcribed order: the line under the order's reference, the order
    // marked assessed.
    // Every rate a line records is a per cent from none to 100 (the
    // manufacturer's amount, which is money, aside), whichever discount it
    // comes from, refused in words naming it before it becomes the text the
    // line keeps (a typed save once kept infinity as rate 1 and refused NaN
    // as "below zero (-1)"); none and all of it are kept.
    void ratesArePerCents_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");
        const QStringList sources{QStringLiteral("cash"),         QStringLiteral("cash, typed number"),
                                  QStringLiteral("employee"),     QStringLiteral("senior citizen"),
                                  QStringLiteral("GSIS member"),  QStringLiteral("GSIS dependent"),
                                  QStringLiteral("others' list"), QStringLiteral("check-box list"),
                                  QStringLiteral("card"),         QStringLiteral("manufacturer's per cent")};
        for (const QString& source : sources) {
            const bool card =
                source == QLatin1String("card") || source.startsWith(QLatin1String("manufacturer"));
            const bool listed = source.endsWith(QLatin1String("list"));
            const QString field = card ? QStringLiteral("card rate") : QStringLiteral("discount rate");
            for (const auto& [name, value, why] : testsupport::impossiblePercents()) {
                // A list gives the figure's text ("-1", "nan", "inf"): one
                // that is no plain figure is refused as it stands.
                const QString text = QString::number(value);
                const QString reason = listed && !(std::isfinite(value) && value >= 0)
                                           ? QStringLiteral("\"%1\" is not a figure.").arg(text)
                                           : why;
                QTest::addRow("%s %s", qPrintable(source), name)
                    << source << value << QStringLiteral("The %1 cannot be saved: ").arg(field) + reason;
            }
            for (const auto& [name, value] : testsupport::possiblePercents())
                QTest::addRow("%s %s", qPrintable(source), name) << source << value << QString();
        }
        // The manufacturer's amount is money.
        for (const auto& [name, value, why] : testsupport::impossibleMoney())
            if (value > 0 || std::isnan(value))
                QTest::addRow("manufacturer's amount %s", name)
                    << QStringLiteral("manufacturer's amount") << value
                    << QStringLiteral("The card rate cannot be saved: ") + why;
        QTest::newRow("manufacturer's amount 150")
            << QStringLiteral("manufacturer's amount") << 150.0 << QString();
    }
    void ratesArePerCents() {
        QFETCH(QString, source);
        QFETCH(double, value);
        QFETCH(QString, message);
        AssessmentLines lines = sale();
        AssessmentLine& l = lines.line(3);
        DiscountContext d;
        d.pharmaOptDiscountType = true;
        SaveOptions o = automatic();
        QString column = QStringLiteral("DiscountRate");
        if (source.startsWith(QLatin1String("cash"))) {
            d.option = DiscountOption::Cash;
            d.discCash = value;
            if (source.endsWith(QLatin1String("typed number"))) {
                o.kind = SaveKind::Typed;
                o.preNumbered = true;
                o.typedNumber = QStringLiteral("PH00000057");
            }
        } else if (source == QLatin1String("employee")) {
            d.option = DiscountOption::Employee;
            d.discEmployee = value;
        } else if (source == QLatin1String("senior citizen")) {
            d.option = DiscountOption::SeniorCitizen;
            d.discSenior = value;
        } else if (source.startsWith(QLatin1String("GSIS"))) {
            d.clientName = QStringLiteral("QIV");
            const bool member = source.endsWith(QLatin1String("member"));
            d.option = member ? DiscountOption::Employee : DiscountOption::Manufacturer;
            (member ? d.gsisMemberRate : d.gsisDependentRate) = value;
        } else if (source == QLatin1String("others' list")) {
            d.clientName = QStringLiteral("QIV");
            d.option = DiscountOption::Others;
            d.othersClass = QStringLiteral("ZZ-OTHERS");
            d.othersPercent = QString::number(value);
        } else if (source == QLatin1String("check-box list")) {
            d = cashClass();
            d.typeAPercent = QString::number(value);
        } else {
            d.option = source == QLatin1String("card") ? DiscountOption::Cards : DiscountOption::Manufacturer;
            if (source == QLatin1String("card"))
                l.cardPercent = value;
            else if (source.endsWith(QLatin1String("per cent")))
                l.manuPercent = value;
            else
                l.manuAmount = value;
            column = QStringLiteral("CardRate");
        }
        const auto saved = testsupport::failureOf([&] { SaveAssessment(c(), lines, d, walkIn(), o); });
        if (message.isEmpty()) {
            QCOMPARE(saved.second, 0);
            QCOMPARE(c().scalar(QStringLiteral("SELECT %1 FROM Billing.tbCashAssessment WHERE ItemID = "
                                               "'PARA500'")
                                    .arg(column))
                         .toDouble(),
                     value);
            return;
        }
        QCOMPARE(saved.first, message);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
        QCOMPARE(counter("AssessmentNum").toInt(), 41);
        QCOMPARE(counter("PreNumberAssessment").toInt(), 57);
    }

    // A percent a list gives (the Discount box's, the Others percent) is
    // read as the figure it is written as, or the save is refused, naming
    // it, before a number is taken: VB's Val once saved "1.#INF" as 1,
    // "Infinity" as 0, "1,000" as 1 and "&H64" as 100.  The save of a typed
    // number and client QIV's Others as the check-box form; the Others
    // percent of the other clients, which lines are discounted at though no
    // rate is recorded, too.
    void listedPercentTexts_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: saved
        QTest::addColumn<double>("rate");      // the rate recorded
        const auto notAFigure = [](const QString& text) {
            return QStringLiteral("The discount rate cannot be saved: \"%1\" is not a figure.").arg(text);
        };
        const QString more = QStringLiteral(
            "The discount rate cannot be saved: %1 is more than it may be "
            "(at most 100).");
        const QStringList sources{QStringLiteral("check-box list"),
                                  QStringLiteral("check-box list, typed number"),
                                  QStringLiteral("QIV others' list"), QStringLiteral("others' list")};
        for (const QString& source : sources) {
            // The other clients' Others records no rate.
            const bool recorded = source != QLatin1String("others' list");
            const auto add = [&](const char* name, const QString& text, const QString& message, double rate) {
                QTest::addRow("%s: %s", qPrintable(source), name)
                    << source << text << message << (recorded ? rate : 0.0);
            };
            add("1.#INF", QStringLiteral("1.#INF"), notAFigure(QStringLiteral("1.#INF")), 0);
            add("Infinity", QStringLiteral("Infinity"), notAFigure(QStringLiteral("Infinity")), 0);
            add("&H64", QStringLiteral("&H64"), notAFigure(QStringLiteral("&H64")), 0);
            add("1e2", QStringLiteral("1e2"), notAFigure(QStringLiteral("1e2")), 0);
            add("-5", QStringLiteral("-5"), notAFigure(QStringLiteral("-5")), 0);
            add("12.5.0", QStringLiteral("12.5.0"), notAFigure(QStringLiteral("12.5.0")), 0);
            add("1,5", QStringLiteral("1,5"), notAFigure(QStringLiteral("1,5")), 0);
            // Grouped in threes, a thousand: more than any rate.
            add("1,000", QStringLiteral("1,000"), more.arg(QStringLiteral("1000")), 0);
            add("100.01%", QStringLiteral("100.01%"), more.arg(QStringLiteral("100.01")), 0);
            add("12.50%", QStringLiteral("12.50%"), QString(), 12.5);
            add("a blank and 7.00", QStringLiteral(" 7.00 "), QString(), 7);
            add("100", QStringLiteral("100"), QString(), 100);
            add(".5", QStringLiteral(".5"), QString(), 0.5);
        }
    }
    void listedPercentTexts() {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(double, rate);
        DiscountContext d;
        SaveOptions o = automatic();
        if (source.startsWith(QLatin1String("check-box list"))) {
            d = cashClass();
            d.typeAPercent = text;
            if (source.endsWith(QLatin1String("typed number"))) {
                o.kind = SaveKind::Typed;
                o.preNumbered = true;
                o.typedNumber = QStringLiteral("PH00000057");
            }
        } else {
            d.clientName = source.startsWith(QLatin1String("QIV")) ? QStringLiteral("QIV") : QString();
            d.pharmaOptDiscountType = true;
            d.option = DiscountOption::Others;
            d.othersClass = QStringLiteral("ZZ-OTHERS");
            d.othersPercent = text;
        }
        const auto saved = testsupport::failureOf([&] { SaveAssessment(c(), sale(), d, walkIn(), o); });
        if (!message.isEmpty()) {
            QCOMPARE(saved.first, message);
            QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
            QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
            QCOMPARE(counter("AssessmentNum").toInt(), 41);
            QCOMPARE(counter("PreNumberAssessment").toInt(), 57);
            return;
        }
        QCOMPARE(saved.second, 0);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 2);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT DiscountRate FROM Billing.tbCashAssessment WHERE ItemID = ?"),
                       {QStringLiteral("PARA500")})
                .toDouble(),
            rate);
    }
};

PHARMACY_TEST_MAIN(TestAssessmentLineRecord)
#include "tst_assessmentlinerecord.moc"
