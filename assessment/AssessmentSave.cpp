#include "assessment/AssessmentSave.h"

#include <algorithm>

#include "assessment/AssessmentQueries.h"
#include "assessment/CashSale.h"
#include "core/PostedFigures.h"
#include "core/PrintStaging.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Save.h"
#include "platform/db/ValueCheck.h"

namespace assessment {

namespace {

// The message boxes' buttons and icons, as the screens pass them.
constexpr int kCritical = 16;
constexpr int kExclamation = 48;
constexpr int kInformation = 64;

const QString kPharmacy = QStringLiteral("PH");
// The patient the slip's print rows are kept under: every counter sale's.
const QString kSlipPatient = QStringLiteral("CASH");

// The classes the program writes itself (two hold a grave accent where an
// apostrophe would stand, as the billing system has always written them).
const QString kCashClass = QStringLiteral("CZ-CASH DISCOUNT");
const QString kEmployeeClass = QStringLiteral("EF-EMPLOYEES` DISCOUNT- RANK & FILE");
const QString kSeniorClass = QStringLiteral("CF-SENIOR CITIZENS DISCOUNT");
const QString kManufacturerClass = QStringLiteral("MA-MANUFACTURER`S DISCOUNT");

// A rate as a saved line records it: plain decimal form.
QString rateText(double rate) {
    return vb::CStr(rate);
}

bool checkBoxForm(const DiscountContext& d) {
    return !d.isClient("XEF") && !d.pharmaOptDiscountType;
}

// The card rate a line records, with whether it was sold under the card:
// under the manufacturer's or the card type, the card's rate of the item,
// else the manufacturer's per cent or amount.  A line the card discounted
// records the rate it was discounted at.
struct CardRate {
    double value = 0;
    bool amount = false;  // the manufacturer's amount, not a per cent
};
CardRate cardRateOf(const AssessmentLine& l, const DiscountContext& d) {
    if (!d.chosen(DiscountOption::Manufacturer) && !d.chosen(DiscountOption::Cards)) return {};
    const bool manufacturersOwn = d.chosen(DiscountOption::Manufacturer) && d.pharmaOptDiscountType &&
                                  !d.isClient("XEF") && (num(l.manuPercent) != 0 || num(l.manuAmount) != 0);
    if (num(l.cardPercent) != 0 && !manufacturersOwn) return {num(l.cardPercent)};
    if (num(l.manuPercent) != 0) return {num(l.manuPercent)};
    return {num(l.manuAmount), true};
}

// The unit price a line is saved and printed at: client ZUNT's employee
// price, client XEF's in-patient price for a senior citizen, else the unit
// price shown.
double savedUnitPrice(const AssessmentLine& l, const DiscountContext& d) {
    if (d.isClient("ZUNT") && d.chosen(DiscountOption::Employee)) return num(l.rateA);
    if (d.isClient("XEF") && d.inPatient && d.chosen(DiscountOption::SeniorCitizen))
        return num(l.inPatientPrice);
    return num(l.unitPrice);
}

// The line discount a save records: what the employee price saves (the
// mark-up Out column) while the Employee Price box is ticked where the
// hospital asks for the employee's discount type; else the line discount.
double savedDiscount(const AssessmentLine& l, const AssessmentHeader& h, SaveKind kind) {
    if (kind == SaveKind::Automatic && h.employeeDiscountPH && h.employeePrice) return num(l.markUpOut);
    return num(l.discount);
}

// The line as its slip prints it: the item, its name and its generic
// (`generics`, GenericNames of the lines' items).
QString description(const AssessmentLine& l, const QHash<QString, QString>& generics) {
    return vb::Trim(l.code) + QStringLiteral(" - ") + l.description + QLatin1Char(' ') +
           generics.value(vb::Trim(l.code));
}

void recordLine(db::Connection& c, const GlobalAssessRecord& r, const AssessmentHeader& h,
                const AssessmentLine& l, SaveKind kind) {
    if (!h.transNote) {
        c.call(QStringLiteral("Inventory.dbo.Pharma_GlobalAssess"), r.values(kind));
        return;
    }
    // A transcribed order: the line under the order's reference number,
    // and the order marked assessed.
    c.call(QStringLiteral("Inventory.dbo.Pharma_GlobalAssessTransNote"),
           {h.referenceNumber, h.buyerName, l.code, kPharmacy, r.quantity, r.amount, QString(), h.approver,
            h.patientId, h.hospNum, l.requestNum, h.doctorId});
    db::Pipeline::write(
        c, QStringLiteral("UPDATE Inventory.tbInvPrescription SET isAssessed = ? WHERE RequestNum = ?"),
        {1, l.requestNum});
}

// The values of a line, before anything is written: every figure a finite
// number, none below zero, each within its column, quantities and money
// within what the screens take, rates per cents (checked on the figure the
// rate's text was made from), and every text within its column.
void checkRecord(const GlobalAssessRecord& r, const AssessmentHeader& h) {
    static const db::ValueCheck line(QStringLiteral("Billing.tbCashAssessment"));
    using mdlMain::kMoney;
    line.number(QStringLiteral("quantity"), QStringLiteral("Quantity"), r.quantity, mdlMain::kLineQuantity)
        .number(QStringLiteral("amount"), QStringLiteral("Amount"), r.amount, kMoney)
        .number(QStringLiteral("unit price"), QStringLiteral("UnitPrice"), r.unitPrice, kMoney)
        .number(QStringLiteral("discount"), QStringLiteral("Discount"), r.discount, kMoney)
        // The card's rate first: under a card the line's rate is the card's.
        .number(QStringLiteral("card rate"), QStringLiteral("CardRate"), r.cardRate,
                r.cardRateIsAmount ? kMoney : mdlMain::kPercent)
        .number(QStringLiteral("discount rate"), QStringLiteral("DiscountRate"), r.ratePercent,
                mdlMain::kPercent)
        .number(QStringLiteral("cash price"), QStringLiteral("CashPrice"), r.cashPrice, kMoney)
        .number(QStringLiteral("fixed price"), QStringLiteral("FixedPrice"), r.fixedPrice, kMoney)
        .text(QStringLiteral("assessment number"), QStringLiteral("RefNum"), vb::Trim(r.number))
        .text(QStringLiteral("buyer's name"), QStringLiteral("PatientName"), r.buyerName)
        .text(QStringLiteral("item code"), QStringLiteral("ItemID"), vb::Trim(r.itemCode))
        .text(QStringLiteral("approver"), QStringLiteral("UserID"), vb::Trim(r.approver))
        .text(QStringLiteral("patient identifier"), QStringLiteral("IdNum"), vb::Trim(r.patientId))
        .text(QStringLiteral("hospital number"), QStringLiteral("HospNum"), vb::Trim(r.hospNum))
        .text(QStringLiteral("doctor's code"), QStringLiteral("DoctorID"), vb::Trim(r.doctorId))
        .text(QStringLiteral("discount class"), QStringLiteral("DiscountClass"), r.discountClass)
        .text(QStringLiteral("checker's code"), QStringLiteral("CheckerID"), vb::Trim(r.checkerId))
        .text(QStringLiteral("senior-citizen number"), QStringLiteral("SCNumber"), vb::Trim(r.scNumber))
        .text(QStringLiteral("card number"), QStringLiteral("CardNum"), vb::Trim(r.cardNumber))
        .text(QStringLiteral("GSIS number"), QStringLiteral("GSISNum"), vb::Trim(r.gsisNumber));
    if (h.transNote)
        line.text(QStringLiteral("reference number"), QStringLiteral("RefNum"), vb::Trim(h.referenceNumber));
}

// The slip's row of a line, as its record has it.
void stagePrintRow(db::Connection& c, const GlobalAssessRecord& r, const AssessmentLine& l,
                   const QHash<QString, QString>& generics, const DiscountContext& d, SaveKind kind,
                   bool preview) {
    // Client QIV's fixed-price lines print at the fixed price.
    const double price =
        kind == SaveKind::Automatic && d.isClient("QIV") && r.fixedPrice > 0 ? r.fixedPrice : r.unitPrice;
    mdlMain::AppendCharge(c, r.approver, r.number, description(l, generics), r.quantity, r.amount,
                          kSlipPatient, l.code, price, r.discount, r.ratePercent, QString(), QString(),
                          QString(), preview);
}

// Erases what an earlier staging of the number left on this workstation:
// the rows the slips read (number and buyer), whoever staged them (the
// approver of an earlier preview, say).
void eraseSlip(db::Connection& c, const QString& number, bool preview) {
    c.call(QStringLiteral("Inventory.dbo.Pharma_EraseAssessSlip"), {number, kSlipPatient, preview ? 1 : 0});
}

}  // namespace

// ---- The number series

QString AssessmentNumberText(qint64 number) {
    return kPharmacy + QString::number(number);
}

QString PreNumberedText(qint64 number) {
    return kPharmacy + vb::Format(double(number), QStringLiteral("00000000"));
}

std::optional<qint64> AssessmentNumberValue(const QString& number) {
    if (!number.startsWith(kPharmacy)) return std::nullopt;
    const QString digits = number.mid(kPharmacy.size());
    // Eighteen digits still fit the counters' arithmetic.
    if (digits.isEmpty() || digits.size() > 18) return std::nullopt;
    for (const QChar ch : digits)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    return digits.toLongLong();
}

db::NumberCounter AutomaticSeries() {
    db::NumberCounter n;
    n.table = QStringLiteral("Billing.tbAssessmentNum");
    n.valueColumn = QStringLiteral("AssessmentNum");
    n.kind = QStringLiteral("assessment");
    n.seed = SeedFromSavedAssessments;
    n.format = AssessmentNumberText;
    // "PH41" and "PH00000041" are one number.
    n.usedSql = SlipFoundSql();
    n.usedParams = SlipFoundValues;
    return n;
}

db::NumberCounter PreNumberedSeries() {
    db::NumberCounter n;
    n.table = QStringLiteral("Billing.tbAssessmentNum");
    n.valueColumn = QStringLiteral("PreNumberAssessment");
    n.kind = QStringLiteral("assessment");
    n.format = AssessmentNumberText;
    n.usedSql = SlipFoundSql();
    n.usedParams = SlipFoundValues;
    return n;
}

qint64 SeedFromSavedAssessments(db::Connection& c) {
    // Read once in the life of the series (while its counter is 0): the
    // numbers have no common width, so the highest is found here rather
    // than by the server's text order.
    db::Recordset rs = c.query(QStringLiteral("SELECT DISTINCT RefNum FROM Billing.tbCashAssessment"));
    qint64 highest = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString digits = vb::Trim(rs.text(QStringLiteral("RefNum")).mid(2));
        if (const std::optional<qint64> n = AssessmentNumberValue(kPharmacy + digits))
            highest = qMax(highest, *n);
    }
    return highest + 1;
}

// ---- The checks

bool HasZeroLine(const QList<AssessmentLine>& lines) {
    for (const AssessmentLine& l : lines)
        if (!l.code.isEmpty() && (num(l.quantity) == 0 || num(l.amount) == 0)) return true;
    return false;
}

QList<SaveMessage> CheckEntries(const AssessmentLines& lines) {
    QList<SaveMessage> out;
    if (cashsale::BlankRows(lines) == lines.lineCount())
        out.append({kNoEntries, kExclamation, QStringLiteral("MESSAGE")});
    else if (!lines.CanSave())
        out.append({kIncompleteEntry + cashsale::NoSaveRows(lines), kCritical, QStringLiteral("WARNING")});
    if (HasZeroLine(lines.lines())) out.append({kZeroLines, kCritical, QStringLiteral("WARNING")});
    return out;
}

// ---- What one line records

ClassAndRate LineClassAndRate(const DiscountContext& d, const AssessmentLine& line, SaveKind kind,
                              const QString& employeeClass) {
    using O = DiscountOption;
    const bool automatic = kind == SaveKind::Automatic;
    const bool qiv = d.isClient("QIV");
    // A rate the hospital keeps as a number, and one a list shows as text.
    const auto figure = [](const QString& discountClass, double percent) {
        return ClassAndRate{discountClass, rateText(percent), percent};
    };
    const auto listed = [](const QString& discountClass, const QString& percent) {
        return ClassAndRate{discountClass, percent, PercentOf(percent)};
    };
    const auto none = [](const QString& discountClass) {
        return ClassAndRate{discountClass, QStringLiteral("0"), 0};
    };
    ClassAndRate r{automatic ? employeeClass : QString(), QString()};
    if (checkBoxForm(d)) {
        if (d.typeA) return listed(d.typeAClass, d.typeAPercent);
        return {};
    }
    const ClassAndRate card{QString(), posting::FigureText(line.cardPercent), num(line.cardPercent)};
    if (d.chosen(O::Cash)) {
        r = figure(kCashClass, d.discCash);
    } else if (d.chosen(O::Employee)) {
        r = qiv ? figure(automatic ? QStringLiteral("DG-GSIS MEMBER") : QStringLiteral("GSIS MEMBER"),
                         d.gsisMemberRate)
                : figure(kEmployeeClass, d.discEmployee);
    } else if (d.chosen(O::SeniorCitizen)) {
        r = figure(kSeniorClass, d.discSenior);
    } else if (d.chosen(O::Manufacturer)) {
        if (qiv) {
            r = figure(automatic ? QStringLiteral("GG-GSIS DEPENDENT") : QStringLiteral("GSIS DEPENDENT"),
                       d.gsisDependentRate);
        } else {
            r = card;
            r.discountClass = kManufacturerClass;
        }
    } else if (d.chosen(O::Others) && qiv) {
        r = automatic ? listed(vb::Trim(d.othersClass), vb::Trim(d.othersPercent)) : ClassAndRate{};
    } else if (d.chosen(O::Cards)) {
        r = card;
        r.discountClass = d.othersClass;
    } else if (d.chosen(O::None)) {
        r = qiv || !automatic ? ClassAndRate{} : none(r.discountClass);
    }
    // Client QIV's fixed-price items take no discount but the senior
    // citizen's.
    if (automatic && qiv && num(line.fixedPrice) != 0 && !d.chosen(O::SeniorCitizen))
        r = none(r.discountClass);
    return r;
}

GlobalAssessRecord LineRecord(const QString& number, const AssessmentHeader& h, const AssessmentLine& l,
                              const DiscountContext& d, SaveKind kind) {
    const bool automatic = kind == SaveKind::Automatic;
    const ClassAndRate cr = LineClassAndRate(d, l, kind, h.employeeClass);
    GlobalAssessRecord r;
    r.number = number;
    r.buyerName = h.buyerName;
    r.itemCode = l.code;
    r.revenue = kPharmacy;
    r.quantity = num(l.quantity);
    r.amount = num(l.amount);
    r.approver = h.approver;
    r.patientId = h.patientId;
    r.hospNum = h.hospNum;
    r.doctorId = h.doctorId;
    r.unitPrice = vb::RoundFormat(savedUnitPrice(l, d), 2);
    r.discount = savedDiscount(l, h, kind);
    r.rate = automatic ? cr.rate : rateText(cr.percent);
    r.ratePercent = cr.percent;
    r.discountClass = cr.discountClass;
    r.checkerId = h.checkerId;
    r.scNumber = h.scNumber;
    const CardRate card = cardRateOf(l, d);
    r.cardRate = card.value;
    r.cardRateIsAmount = card.amount;
    if (r.cardRate != 0) {
        r.cardNumber = h.cardNumber;
        r.cardTypeId = h.cardTypeId;
    }
    r.shift = h.shift;
    const bool cardPrice = !checkBoxForm(d) &&
                           (d.chosen(DiscountOption::Manufacturer) || d.chosen(DiscountOption::Cards)) &&
                           num(l.cardPercent) != 0;
    r.cashPrice = cardPrice ? vb::RoundFormat(num(l.cashPrice), 2) : 0.0;
    r.fixedPrice = num(l.fixedPrice);
    r.teskari = h.teskari;
    r.gsisNumber = h.gsisNumber;
    return r;
}

QVariantList GlobalAssessRecord::values(SaveKind kind) const {
    QVariantList v{number,
                   buyerName,
                   itemCode,
                   revenue,
                   quantity,
                   amount,
                   QString(),
                   approver,
                   patientId,
                   hospNum,
                   doctorId,
                   unitPrice,
                   discount,
                   rate,
                   discountClass,
                   checkerId,
                   scNumber,
                   cardNumber,
                   QString::number(shift),
                   cardTypeId,
                   cardRate,
                   cashPrice,
                   fixedPrice};
    if (kind == SaveKind::Automatic) v << (teskari ? QStringLiteral("1") : QStringLiteral("0")) << gsisNumber;
    return v;
}

// ---- The save

namespace {

// A line to save: the grid's line and its record, made and checked once;
// the number goes in when it is known.
struct Filled {
    const AssessmentLine* line;
    GlobalAssessRecord record;
};

void numberLines(QList<Filled>& filled, const QString& number) {
    for (Filled& f : filled) f.record.number = number;
}

// The lines' generic names, read with the save's other reads (nothing to
// read without a coded line).
std::shared_ptr<const db::Recordset> readGenerics(db::Save& save, const QList<Filled>& filled) {
    QStringList codes;
    for (const Filled& f : filled) codes << f.line->code;
    const GenericNamesRead read = GenericNamesStatement(codes);
    return read.sql.isEmpty() ? nullptr : save.read(read.sql, read.params);
}

QHash<QString, QString> genericsOf(const std::shared_ptr<const db::Recordset>& rows) {
    return rows ? GenericNamesOf(*rows) : QHash<QString, QString>();
}

// How many documents a number's look-up finds (`foundSql`: SlipFoundSql, a
// series' usedSql), for a check that goes with the writes.
QString countOf(const QString& foundSql) {
    return QStringLiteral("SELECT COUNT(*) FROM (%1) found").arg(foundSql);
}

SaveMessage numberTaken() {
    return SaveMessage{kNumberTaken, kInformation, QStringLiteral("Message")};
}

// A typed number another workstation saved between the save's reads and
// its writes: the save's answer is then the refusal it would have had.
struct TypedNumberTaken {};

// The number the next save of `series` takes, from its counter as read
// (`counter`): a series not started yet at its seed, the numbers `used`
// passed over.
qint64 nextNumber(db::Connection& c, const db::NumberCounter& series, const db::Recordset& counter,
                  const QSet<qint64>& used) {
    const QVariant stored = counter.eof() ? QVariant() : counter.field(0);
    qint64 value = series.firstValue;
    if (!stored.isNull() && stored.toLongLong() >= series.firstValue)
        value = stored.toLongLong();
    else if (series.seed)
        value = qMax(series.seed(c), series.firstValue);
    while (used.contains(value)) ++value;
    return value;
}

// The numbers looked at after one found used, with the preview's next
// reads.
constexpr int kUsedWindow = 16;

// The preview: the slip's rows staged in the preview area under the number
// the next save will take, the series left where it stands, the rows an
// earlier preview of the number left erased.  Its reads (the counter, the
// generic names), then its writes with the number's check that no saved
// assessment carries it; a number found carried is passed over by the
// preview's next run, which looks at the numbers after it with its reads.
SaveResult previewSlip(db::Connection& c, const db::NumberCounter& series, QList<Filled>& filled,
                       const DiscountContext& d, SaveKind kind) {
    QSet<qint64> used;
    return db::save(c, [&](db::Save& save) {
        // Its first round trip.
        const auto counter =
            save.read(QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(series.valueColumn, series.table));
        const auto genericRows = readGenerics(save, filled);
        QList<std::pair<qint64, std::shared_ptr<const db::Recordset>>> window;
        if (!used.isEmpty()) {
            const qint64 from = *std::max_element(used.cbegin(), used.cend()) + 1;
            for (qint64 v = from; v < from + kUsedWindow; ++v)
                window.append({v, save.read(countOf(series.usedSql), series.usedValues(series.text(v)))});
        }
        save.sendReads();
        for (const auto& [v, found] : window)
            if (found->field(0).toLongLong() > 0) used.insert(v);
        const qint64 value = nextNumber(c, series, *counter, used);
        SaveResult r;
        r.number = series.text(value);
        // Its second.
        db::Pipeline::check(c, countOf(series.usedSql), series.usedValues(r.number),
                            db::Expect::rows(
                                0,
                                [&used, value](qint64) {
                                    used.insert(value);
                                    throw db::SaveRestart{};
                                },
                                QStringLiteral("the previewed assessment number unused")));
        eraseSlip(c, r.number, true);
        numberLines(filled, r.number);
        const QHash<QString, QString> generics = genericsOf(genericRows);
        for (const Filled& f : filled) stagePrintRow(c, f.record, *f.line, generics, d, kind, true);
        save.commit();
        r.saved = true;
        return r;
    });
}

}  // namespace

SaveResult SaveAssessment(db::Connection& c, const AssessmentLines& lines, const DiscountContext& d,
                          const AssessmentHeader& h, const SaveOptions& o) {
    const bool typed = o.kind == SaveKind::Typed;
    const QString source = typed ? QStringLiteral("frmCashEntry.SaveAssessmentManual")
                                 : QStringLiteral("frmCashEntry.SaveAssessment");
    return db::sourced(source, [&] {
        if (typed && o.typedNumber.isEmpty())
            throw AppError(QString(), QStringLiteral("No assessment number was given."));
        mdlMain::CheckShift(h.shift);
        // A rate read from a list's text is a figure from none to 100, or
        // nothing is saved: the text is recorded as it stands.
        if (const std::optional<QString> listed = ListedPercentInForce(d))
            mdlMain::CheckPercentText(QStringLiteral("discount rate"), *listed);
        QList<Filled> filled;
        double total = 0;
        for (const AssessmentLine& l : lines.lines()) {
            if (l.code.isEmpty()) continue;
            filled.append({&l, LineRecord(o.typedNumber, h, l, d, o.kind)});
            checkRecord(filled.last().record, h);
            total += num(l.amount);
        }
        const db::NumberCounter series = typed || o.preNumbered ? PreNumberedSeries() : AutomaticSeries();
        if (o.preview && !typed) return previewSlip(c, series, filled, d, o.kind);
        const QString description = QStringLiteral("an assessment of %1 for %2")
                                        .arg(h.buyerName, vb::Format(total, QStringLiteral("#,##0.00")));
        try {
            return db::save(c, [&](db::Save& save) {
                save.describe(QStringLiteral("assessment"), description);
                // Its first round trip: what the slip prints of the items,
                // the series' counter, the typed number looked for (after
                // the counter, which a save that runs again locks).
                const auto genericRows = o.print ? readGenerics(save, filled) : nullptr;
                db::Save::Numbers& numbers = save.numbers(series);
                const auto typedFound =
                    typed ? save.read(SlipFoundSql(), SlipFoundValues(o.typedNumber)) : nullptr;
                save.sendReads();
                SaveResult r;
                if (typedFound && !typedFound->eof()) {
                    r.refusal = numberTaken();
                    return r;
                }
                // Its second: the series moved on first, so that saves of
                // the series (and of the typed numbers, kept in the same
                // row) take their turns from here; the typed number still
                // free once they did; the lines and the slip's rows.
                const QString claimed = save.take(numbers).first();
                if (typed) {
                    db::Pipeline::check(c, countOf(SlipFoundSql()), SlipFoundValues(o.typedNumber),
                                        db::Expect::rows(
                                            0, [](qint64) { throw TypedNumberTaken{}; },
                                            QStringLiteral("the typed assessment number unused")));
                    r.number = o.typedNumber;
                    c.noteDocument(r.number);
                } else {
                    r.number = claimed;
                }
                if (typed || o.preNumbered)
                    r.nextTypedNumber = PreNumberedText(*AssessmentNumberValue(claimed) + 1);
                if (o.print) eraseSlip(c, r.number, false);
                numberLines(filled, r.number);
                const QHash<QString, QString> generics = genericsOf(genericRows);
                for (const Filled& f : filled) {
                    recordLine(c, f.record, h, *f.line, o.kind);
                    if (o.print) stagePrintRow(c, f.record, *f.line, generics, d, o.kind, false);
                }
                save.commit();
                r.saved = true;
                return r;
            });
        } catch (const TypedNumberTaken&) {
            SaveResult r;
            r.refusal = numberTaken();
            return r;
        }
    });
}

}  // namespace assessment
