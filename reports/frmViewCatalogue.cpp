#include "reports/frmViewCatalogue.h"

#include <QMap>

#include "platform/base/VbValues.h"
#include "reports/frmView.h"

namespace frmViewCatalogue {

QString comparedName(const QString& fieldName, NameMatch rule) {
    switch (rule) {
        case NameMatch::TrimUpper:
            return vb::Trim(fieldName).toUpper();
        case NameMatch::Upper:
            return fieldName.toUpper();
        case NameMatch::AsTheyStand:
            return fieldName;
    }
    return fieldName;
}

namespace {

// ---- How the rows below read their values.

Value text(QString frmView::*property) {
    return [property](const frmView& v) { return QVariant(v.*property); };
}

Value number(double frmView::*property) {
    return [property](const frmView& v) { return QVariant(v.*property); };
}

std::function<QString(const frmView&)> fixed(const QString& name) {
    return [name](const frmView&) { return name; };
}

// Report 16's age and sex come from the in-patient posted-medicines list.
Value postedListAge() {
    return [](const frmView&) {
        return QVariant(frmView::PostedListAgeSex ? frmView::PostedListAgeSex().first : QString());
    };
}

Value postedListSex() {
    return [](const frmView&) {
        return QVariant(frmView::PostedListAgeSex ? frmView::PostedListAgeSex().second : QString());
    };
}

// Report 56's kind and title, as the credit-memo list set them last.
std::pair<QString, QString> creditMemoList() {
    return frmView::CreditMemoListReport ? frmView::CreditMemoListReport() : std::pair<QString, QString>();
}

// A date property as date text ("mm/dd/yyyy").
Value dateText(QDateTime frmView::*property) {
    return [property](const frmView& v) { return QVariant(vb::dateText(v.*property)); };
}

// A fixed value.
Value literal(const QVariant& value) {
    return [value](const frmView&) { return value; };
}

// An entry with the usual rules; a row changes what differs.
Entry entry(int number, const QString& caption, std::function<QString(const frmView&)> file,
            QList<Param> params) {
    Entry e;
    e.number = number;
    e.caption = caption;
    e.file = std::move(file);
    e.params = std::move(params);
    return e;
}

QMap<int, Entry> build() {
    QMap<int, Entry> c;
    auto add = [&c](Entry e) { c.insert(e.number, std::move(e)); };

    // ---- Reports 1 to 33.

    add(entry(9, QStringLiteral("List of Posted Medicines (In-Patient)"),
              fixed(QStringLiteral("\\PostedByIndividual.rpt")),
              {{QStringLiteral("@STRIDNUM"), text(&frmView::AdmNum)},
               {QStringLiteral("TOTALPOSTED"), number(&frmView::TotalPosted)},
               {QStringLiteral("TOTALRETURNED"), number(&frmView::TotalReturned)},
               {QStringLiteral("TOTALDISCOUNT"), number(&frmView::TotalDiscount)},
               {QStringLiteral("TOTALADJUSTED"), number(&frmView::TotalAdjusted)}}));

    add(entry(10, QStringLiteral("List of Posted Medicines (Out-Patient)"),
              fixed(QStringLiteral("\\PostedByIndividualOP.rpt")),
              {{QStringLiteral("@STRIDNUM"), text(&frmView::AdmNum)},
               {QStringLiteral("TOTALPOSTED"), number(&frmView::TotalPosted)},
               {QStringLiteral("TOTALRETURNED"), number(&frmView::TotalReturned)},
               {QStringLiteral("TOTALDISCOUNT"), number(&frmView::TotalDiscount)}}));

    // The drug profile keeps the window's caption.
    add(entry(16, QString(), fixed(QStringLiteral("\\PharmacyMedicationProfile.rpt")),
              {{QStringLiteral("@IDNUM"), text(&frmView::AdmNum)},
               {QStringLiteral("IDNUM"), text(&frmView::AdmNum)},
               {QStringLiteral("PATIENTNAME"), text(&frmView::PatientName)},
               {QStringLiteral("DOCTOR"), text(&frmView::Doctor)},
               {QStringLiteral("ROOM"), text(&frmView::Room)},
               {QStringLiteral("HOSPNUM"), text(&frmView::HospNum)},
               {QStringLiteral("STATION"), text(&frmView::Station)},
               {QStringLiteral("AGE"), postedListAge()},
               {QStringLiteral("SEX"), postedListSex()}}));

    // The patients with a discharge notice keep the window's caption.
    Entry dischargeNotices = entry(17, QString(), fixed(QStringLiteral("\\PatientsWithDischargeNotice.rpt")),
                                   {{QStringLiteral("@DEPARTMENTID"), literal(QStringLiteral("PH"))}});
    dischargeNotices.groupTreeOff = true;
    add(std::move(dischargeNotices));

    // ---- Reports 34 to 59.

    // The list of credit memos the stations sent: its kind and title are
    // the list screen's, its one day both the start and the end.
    add(entry(
        56, QStringLiteral("Communication"), fixed(QStringLiteral("\\CreditMemoCommunication.rpt")),
        {{QStringLiteral("@TYPE"), [](const frmView&) { return QVariant(vb::CInt(creditMemoList().first)); }},
         {QStringLiteral("@SEARCH"), literal(QString())},
         {QStringLiteral("@STARTDATE"), dateText(&frmView::ReportDate)},
         {QStringLiteral("@ENDDATE"), dateText(&frmView::ReportDate)},
         {QStringLiteral("TITLE"), [](const frmView&) { return QVariant(creditMemoList().second); }}}));

    add(entry(57, QStringLiteral("Communication"), fixed(QStringLiteral("\\CreditMemo.rpt")),
              {{QStringLiteral("@CREDITMEMO"),
                [](const frmView& v) { return QVariant(vb::Trim(v.CreditMemo)); }}}));

    // ---- Reports 60 to 79.

    add(entry(72, QStringLiteral("Package Request"), fixed(QStringLiteral("\\PackageRequestChargeslip.rpt")),
              {{QStringLiteral("@CHARGESLIP"), text(&frmView::Chargeslip)},
               {QStringLiteral("@REVENUEID"), literal(QStringLiteral("PH"))}}));

    return c;
}

const QMap<int, Entry>& catalogue() {
    static const QMap<int, Entry> c = build();
    return c;
}

}  // namespace

const Entry* find(int number) {
    const auto& c = catalogue();
    const auto it = c.find(number);
    return it == c.end() ? nullptr : &*it;
}

QList<int> numbers() {
    return catalogue().keys();
}

}  // namespace frmViewCatalogue
