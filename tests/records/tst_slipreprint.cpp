// The reprint of posted slips from the posted-medicines lists: the line
// descriptions and station texts, the report of each document, the values
// each slip is given (read back from probe reports that print every
// parameter field), the print rows staged (one set after two reprints, only
// this workstation's, quantities without sign), documents without lines,
// items and patients not found, failures and their source, the printed
// slips themselves, and every slip of the demo hospital.

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/ui/FlexGrid.h"
#include "records/PostedSlipReprint.h"
#include "records/frmListPosted.h"
#include "records/frmListPostedOP.h"
#include "tests/records/PostedFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ErrorLog.h"

using namespace testsupport;
using namespace mdlMain;
using records::SlipPatient;

namespace {

// Every parameter field any of the six slips is given.
const QStringList kFields{
    "NAME",      "ADMNUM",      "HOSPNUM", "ROOM",         "ENCODER",         "ISSUEDBY",    "RECEIVED",
    "TRANSTYPE", "INPUTUSERID", "REFNUM",  "TRANSDATE",    "DOCTOR",          "COMPANY",     "ACCOUNT",
    "STATION",   "AGE",         "SEX",     "HOSPITALNAME", "HOSPITALADDRESS", "DATEREQUEST", "PACKAGE",
    "POSITION",  "@REFNUMBER",  "@IDNUM",  "@VARUSERID"};

// A report under the name of a slip that prints each parameter field as
// "FIELD=[value]", its title, and the rows staged for it.  Besides the
// slip's fields it has "  name" and "Name" (which the reprint fills as
// NAME) and "EXTRA" (which it leaves alone).
QString probeReport(bool charge, bool outPatientCharge) {
    // Each name goes into both strings, once as a declared parameter and once as a line of the
    // report header, so whatever the reprint puts into a field can be read back from the printed
    // text.
    QString params, lines;
    QStringList names = kFields;
    // Two more spellings beside NAME, one with leading blanks and one in mixed case, stand as
    // parameters of their own. slipValues expects all three to print the patient's name.
    names << QStringLiteral("  name") << QStringLiteral("Name");
    for (const QString& n : names) {
        params += QStringLiteral("<parameter name=\"%1\"/>\n").arg(n);
        // One arg() fills both %1 markers, so ROOM becomes "ROOM=[{?ROOM}]". The square brackets
        // mark where the value begins and ends, which is what probeValues looks for; an empty
        // field still prints as "ROOM=[]".
        lines += QStringLiteral("<text>%1=[{?%1}]</text>\n").arg(n == QLatin1String("  name") ? "  name" : n);
    }
    // EXTRA brings its own default, so a reprint that overwrote or blanked parameters it does not
    // know would show up as something other than "untouched".
    params += QStringLiteral("<parameter name=\"EXTRA\" default=\"untouched\"/>\n");
    lines += QStringLiteral("<text>EXTRA=[{?EXTRA}]</text>\n<text>TITLE=[{#TITLE}]</text>\n");
    // The rows are fetched by a procedure whose arguments are parameters of the report, so the
    // values the reprint gives also decide which staged rows print. The out-patient charge slip
    // takes them from the three @ fields, the other slips from REFNUM, ADMNUM and INPUTUSERID.
    const QString arguments = outPatientCharge
                                  ? QStringLiteral(
                                        "<argument parameter=\"@REFNUMBER\"/><argument parameter=\"@IDNUM\"/>"
                                        "<argument parameter=\"@VARUSERID\"/>")
                                  : QStringLiteral(
                                        "<argument parameter=\"REFNUM\"/><argument parameter=\"ADMNUM\"/>"
                                        "<argument parameter=\"INPUTUSERID\"/>");
    // The four texts are put in by a single arg() call, which replaces all markers at once;
    // chained calls would search the text already inserted for further markers. Amount is
    // formatted "0.00", without a thousands separator, so the probe rows read 1200.00 where the
    // real slip prints 1,200.00.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<report title=\"PROBE\"><page size=\"A4\" margin=\"8\"/><font size=\"7\"/>\n"
               "<parameters>%1</parameters>\n"
               "<data><procedure name=\"%2\">%3</procedure></data>\n"
               "<reportHeader>%4</reportHeader>\n"
               "<columns><column field=\"Description\" heading=\"Description\" width=\"90\"/>"
               "<column field=\"Quantity\" heading=\"Qty\" width=\"20\"/>"
               "<column field=\"Amount\" heading=\"Amount\" width=\"30\" format=\"0.00\"/></columns>\n"
               "</report>\n")
        .arg(params,
             charge ? QStringLiteral("Inventory.dbo.Pharma_SlipChargeLines")
                    : QStringLiteral("Inventory.dbo.Pharma_SlipCMLines"),
             arguments, lines);
}

// The values a probe printed, by field.
QMap<QString, QString> probeValues(const QString& text) {
    // The keys keep their letter case, so "NAME", "Name" and "name" are three entries. A field
    // whose line is not found reads as an empty string from value(), just like one printed empty.
    QMap<QString, QString> out;
    // The name may hold blanks, @ and letters, which covers every field of the probe. The value is
    // matched greedily up to the last bracket of the line, so a bracket inside a value does not
    // cut it short.
    static const QRegularExpression line(QStringLiteral("^\\s*([ @A-Za-z]+)=\\[(.*)\\]\\s*$"));
    for (const QString& l : text.split(QLatin1Char('\n'))) {
        const auto m = line.match(l);
        // Only the name is trimmed, so the line of "  name" is stored under "name", apart from
        // "NAME" and "Name". The value is kept as printed, blanks included.
        if (m.hasMatch()) out.insert(m.captured(1).trimmed(), m.captured(2));
    }
    return out;
}

// Asks the pdfinfo tool, which has to be on the search path, and waits up to 30 seconds for it.
// The result is the rest of the "Page size:" line, such as "397 x 612 pts"; at 72 points to the
// inch that is about 5.5 by 8.5 inches. Without such a line the result is empty, and the
// comparison in printedSlips fails.
QString pageSize(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Page size:"))) return line.mid(10).trimmed();
    return QString();
}

// The in-patient and the out-patient list both name their grid flexMSHList, so one helper serves
// either form.
ui::FlexGrid* grid(ui::Form& f) {
    return f.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
}

// Selects the list's first line of the document and reprints it.
void reprint(ui::Form& f, const QString& document) {
    // Column 1 holds the document number and row 0 is the heading, so the search starts at row 1.
    // A document with several lines fills several rows; the first one is enough, since the reprint
    // prints the whole document.
    ui::FlexGrid* g = grid(f);
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->TextMatrix(r, 1) == document) {
            // The button works on the grid's current row, so the row has to be set before the
            // click.
            g->setRow(r);
            click(f, QStringLiteral("cmdPrint"));
            return;
        }
    }
    // QFAIL marks the running test as failed but returns only from this helper, so the caller's
    // next steps, such as closing the list, still run.
    QFAIL(qPrintable(QStringLiteral("no line of %1 in the list").arg(document)));
}

}  // namespace

// Each slot named with _data fills a table whose rows are run one by one through the slot of the
// same name. The tests reach the reprint either through the list form (inList and reprint) or by
// calling the records functions directly, and judge it by the PDFs in the spool folder and the
// rows in the two print tables. Tests that call useProbes read parameter values; printedSlips and
// demoSlips do not, and check the real slip layouts.
class TestSlipReprint : public DbTestCase {
    Q_OBJECT

    QTemporaryDir probes_;

    // Loads the shared postings and empties the spool folder, so that the counts of printed slips
    // start at zero. The extra posting gives S1 a line whose item the catalogue does not stock;
    // the tests then expect S1 to stage two rows and never to print "DISCONTINUED".
    void prepare() override {
        postedfixture::load(c());
        postedfixture::clearSpool(tdb->spoolFolder());
        using namespace testrows;
        // An item the catalogue no longer stocks at the main pharmacy.
        insert(c(), {item("GONE", {{"ItemName", "DISCONTINUED"}, {"Description", "1 TAB"}}),
                     postedfixture::posted("26000101", "GONE", "S1", 1, 5.00)});
    }

    QString spool() { return tdb->spoolFolder(); }
    QStringList spooled() { return spooledPdfs(spool()); }
    QString spooledText() { return onlySpooledText(spool()); }

    // Counts the print rows of one document staged by one workstation; without a host it is this
    // workstation, gHostID. The table name is put into the statement because a name cannot be
    // bound as a parameter, while the document and the host are bound.
    int stagedRows(const QString& table, const QString& document, const QString& host = QString()) {
        return c()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RefNum = ? AND HostID = ?").arg(table),
                    {document, host.isEmpty() ? gHostID : host})
            .toInt();
    }

    // Writes a probe under each of the six report file names and points the global gReportPath at
    // them. Only OPDChargeSlipReprint.rpt takes its arguments from the @ fields, and the four memo
    // and adjustment probes read the CM procedure instead of the charge one. All six are written
    // anew on each call, so a probe that one test altered does not carry over to the next. The
    // tests call this after startSession.
    void useProbes() {
        writeTextFile(probes_.path(), QStringLiteral("ChargeSlip1.rpt"), probeReport(true, false));
        writeTextFile(probes_.path(), QStringLiteral("OPDChargeSlipReprint.rpt"), probeReport(true, true));
        for (const char* file :
             {"CMSlip_2.rpt", "AdjustSlip_2.rpt", "OPDCMSlip_2.rpt", "OPDAdjustSlip_2.rpt"})
            writeTextFile(probes_.path(), QString::fromLatin1(file), probeReport(false, false));
        gReportPath = probes_.path();
    }

    // Opens a list with the patient and lets `hands` work in it.
    void inList(bool inPatient, const QString& number, Modals::Hands hands) {
        // The hands run while the list is open, and each set of hands in these tests ends by
        // clicking cmdClose, which lets openList return. Checks on the spool and the tables come
        // after that.
        postedfixture::openList(inPatient, number, std::move(hands));
    }

private Q_SLOTS:
    // ---- The rules.

    void descriptions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("generic");
        QTest::addColumn<QString>("nameFirst");
        QTest::addColumn<QString>("genericFirst");
        // With a generic name that is not part of the item name, the two forms bracket different
        // parts: the name-first form brackets the description, the generic-first form brackets the
        // name.
        QTest::newRow("generic name") << "ALPHA"
                                      << "500MG TAB"
                                      << "BETA"
                                      << "ALPHA (500MG TAB) BETA"
                                      << "BETA 500MG TAB (ALPHA)";
        // Without a generic name there is nothing to bracket or to put in front, so both forms
        // give the name and the description, parted by one blank.
        QTest::newRow("no generic name") << "ALPHA"
                                         << "500MG TAB"
                                         << ""
                                         << "ALPHA 500MG TAB"
                                         << "ALPHA 500MG TAB";
        // A generic name of one blank is not empty, so the bracketed forms are used, and trimming
        // it then leaves nothing: hence the blank at the end of the first form and at the start of
        // the second. Every string contains the empty string, so the check for a generic name
        // already held in the item name must not catch this case.
        QTest::newRow("a blank counts as a generic name") << "ALPHA"
                                                          << "500MG TAB"
                                                          << " "
                                                          << "ALPHA (500MG TAB) "
                                                          << " 500MG TAB (ALPHA)";
        // The demo formulary names its items by their generic names.
        QTest::newRow("named by the generic name") << "Amoxicillin"
                                                   << "500 mg capsule"
                                                   << "AMOXICILLIN"
                                                   << "Amoxicillin 500 mg capsule"
                                                   << "Amoxicillin 500 mg capsule";
        // The generic name is trimmed before it is looked for: "Losartan" is found in "Losartan
        // potassium", so it is left out and the result has no brackets. Being part of the name is
        // enough; the two need not be equal.
        QTest::newRow("name holding the generic name") << "Losartan potassium"
                                                       << "50 mg tablet"
                                                       << " Losartan "
                                                       << "Losartan potassium 50 mg tablet"
                                                       << "Losartan potassium 50 mg tablet";
        // All three parts are trimmed before they are joined, so the result is the same as in the
        // first row.
        QTest::newRow("blanks around the parts") << " ALPHA  "
                                                 << " 500MG TAB "
                                                 << "  BETA "
                                                 << "ALPHA (500MG TAB) BETA"
                                                 << "BETA 500MG TAB (ALPHA)";
    }
    void descriptions() {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, generic);
        QFETCH(QString, nameFirst);
        QFETCH(QString, genericFirst);
        // The in-patient charge slip prints its lines in the name-first form and the in-patient
        // credit memo in the generic-first form, as the rows of slipValues show. Swapping the two
        // functions would change the wording of both slips.
        QCOMPARE(records::NameFirstDescription(name, description, generic), nameFirst);
        QCOMPARE(records::GenericFirstDescription(name, description, generic), genericFirst);
    }

    void stationNames_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("OR") << "OR"
                            << "Operating Room";
        QTest::newRow("ER") << "ER"
                            << "Emergency Room";
        QTest::newRow("DR") << "DR"
                            << "Delivery Room";
        QTest::newRow("ICU") << "ICU"
                             << "Intensive Care Unit";
        QTest::newRow("NIC") << "NIC"
                             << "Neunatal ICU";
        QTest::newRow("RR") << "RR"
                            << "Recovery Room";
        // The code is compared with its letter case, so "icu" is not the listed "ICU". An unknown
        // code gives an empty text, not an error.
        QTest::newRow("letter case counts") << "icu"
                                            << "";
        // An empty result tells the caller that the ward has no fixed text. The slip then shows
        // code and name together: in slipValues station 2W prints as "2W - 2nd Floor West", while
        // ICU prints only "Intensive Care Unit".
        QTest::newRow("unlisted ward") << "4W"
                                       << "";
        // Unlike the parts of a line description, the station code is not trimmed, so " ER" is not
        // found.
        QTest::newRow("blank around a code") << " ER"
                                             << "";
    }
    void stationNames() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(records::SlipStationName(code), name);
    }

    // Kind 1 alone selects the credit memo report. Any other number, such as the 0 and 5 tried
    // here, falls to the adjustment report of the same patient type, so an unexpected kind still
    // gets a report file.
    void reportFiles_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("in-patient credit memo") << true << 1 << "CMSlip_2.rpt";
        QTest::newRow("in-patient adjustment") << true << 2 << "AdjustSlip_2.rpt";
        QTest::newRow("in-patient, other kind") << true << 0 << "AdjustSlip_2.rpt";
        QTest::newRow("out-patient credit memo") << false << 1 << "OPDCMSlip_2.rpt";
        QTest::newRow("out-patient adjustment") << false << 2 << "OPDAdjustSlip_2.rpt";
        QTest::newRow("out-patient, other kind") << false << 5 << "OPDAdjustSlip_2.rpt";
    }
    void reportFiles() {
        QFETCH(bool, inPatient);
        QFETCH(int, kind);
        QFETCH(QString, file);
        // The table holds the kind as int, while the function is given a 16-bit number, hence the
        // cast. The in-patient flag becomes the SlipPatient value here because the rows keep it as
        // a plain bool.
        QCOMPARE(records::CreditMemoReportFile(inPatient ? SlipPatient::InPatient : SlipPatient::OutPatient,
                                               qint16(kind)),
                 file);
        // The charge slip files depend on the patient type alone, so these two checks take nothing
        // from the row and simply repeat for each one.
        QCOMPARE(records::ChargeSlipReportFile(SlipPatient::InPatient), QStringLiteral("ChargeSlip1.rpt"));
        QCOMPARE(records::ChargeSlipReportFile(SlipPatient::OutPatient),
                 QStringLiteral("OPDChargeSlipReprint.rpt"));
    }

    // ---- What each slip is given, from the list's Reprint.

    void slipValues_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("file");
        // Names only the fields that must be filled. slipValues walks through all of kFields, and
        // a field absent from this map has to print empty, so a new parameter given by the reprint
        // must be added to the rows it affects.
        QTest::addColumn<QVariantMap>("values");
        // Each entry is description, quantity and amount as they stand next to each other in the
        // printed row once runs of blanks are reduced to one.
        QTest::addColumn<QStringList>("lines");
        const QString hospital = QStringLiteral("San Isidro General Hospital");
        const QString address = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
        // On the in-patient charge slip the payer goes into COMPANY as "code - name" and ACCOUNT
        // stays empty. The report title is replaced by the hospital's name, which only the
        // in-patient charge slips do; the other slips keep the probe's own title.
        QTest::newRow("in-patient charge slip")
            << true << "26000101"
            << "S1"
            << "ChargeSlip1"
            << QVariantMap{{"NAME", "Cruz, Juan Santos"},
                           {"ADMNUM", "26000101"},
                           {"HOSPNUM", "H-26000101"},
                           {"ROOM", "201 - Private"},
                           {"ENCODER", "Maria L. Santos"},
                           {"ISSUEDBY", "Maria L. Santos"},
                           {"TRANSTYPE", "Reprint"},
                           {"INPUTUSERID", "1001"},
                           {"REFNUM", "S1"},
                           {"TRANSDATE", "03/08/2026 02:07 PM"},
                           {"DOCTOR", "Dr. Alfredo M. Lim"},
                           {"COMPANY", "HMO-1 - Maxicare"},
                           {"STATION", "2W - 2nd Floor West"},
                           {"AGE", "76"},
                           {"SEX", "M"},
                           {"HOSPITALNAME", hospital},
                           {"HOSPITALADDRESS", address},
                           {"DATEREQUEST", "03/08/2026 02:07 PM"},
                           {"PACKAGE", "Package A"},
                           {"TITLE", hospital}}
            << QStringList{"AMOXIL (500MG CAP) AMOXICILLIN 10 125.00", "SYRINGE 3CC 2 1200.00"};
        // INPUTUSERID holds the workstation here, not user 1001 as on the charge slip. The memo's
        // rows are staged with the workstation as their UserID, which twoReprintsLeaveOneSetOfRows
        // checks, and INPUTUSERID is an argument of the row procedure, so the two have to agree
        // for the rows to be found.
        QTest::newRow("in-patient credit memo") << true << "26000101"
                                                << "CM1"
                                                << "CMSlip_2"
                                                << QVariantMap{{"NAME", "Cruz, Juan Santos"},
                                                               {"ADMNUM", "26000101"},
                                                               {"HOSPNUM", "H-26000101"},
                                                               {"ROOM", "201 - Private"},
                                                               {"ENCODER", "Maria L. Santos"},
                                                               {"RECEIVED", "Ana C. Dela Cruz"},
                                                               {"INPUTUSERID", "WS-TEST-01"},
                                                               {"REFNUM", "CM1"},
                                                               {"HOSPITALNAME", hospital},
                                                               {"HOSPITALADDRESS", address},
                                                               {"TITLE", "PROBE"}}
                                                << QStringList{"AMOXICILLIN 500MG CAP (AMOXIL) 2 25.00"};
        // An adjustment is given the same set of fields as the credit memo; only the document
        // number, the report file and the lines differ.
        QTest::newRow("in-patient adjustment slip") << true << "26000101"
                                                    << "AJ1"
                                                    << "AdjustSlip_2"
                                                    << QVariantMap{{"NAME", "Cruz, Juan Santos"},
                                                                   {"ADMNUM", "26000101"},
                                                                   {"HOSPNUM", "H-26000101"},
                                                                   {"ROOM", "201 - Private"},
                                                                   {"ENCODER", "Maria L. Santos"},
                                                                   {"RECEIVED", "Ana C. Dela Cruz"},
                                                                   {"INPUTUSERID", "WS-TEST-01"},
                                                                   {"REFNUM", "AJ1"},
                                                                   {"HOSPITALNAME", hospital},
                                                                   {"HOSPITALADDRESS", address},
                                                                   {"TITLE", "PROBE"}}
                                                    << QStringList{"SYRINGE 3CC 1 600.00"};
        // DOCTOR, COMPANY and PACKAGE are not listed, so they must print empty for this admission.
        // ICU is one of the codes of SlipStationName, so its text replaces the "code - name" form.
        QTest::newRow("in-patient charge slip of a listed station")
            << true << "26000103"
            << "S3"
            << "ChargeSlip1"
            << QVariantMap{{"NAME", "Tan, Pedro Go"},
                           {"ADMNUM", "26000103"},
                           {"HOSPNUM", "H-26000103"},
                           {"ROOM", "ICU-1"},
                           {"ENCODER", "Maria L. Santos"},
                           {"ISSUEDBY", "Maria L. Santos"},
                           {"TRANSTYPE", "Reprint"},
                           {"INPUTUSERID", "1001"},
                           {"REFNUM", "S3"},
                           {"TRANSDATE", "03/07/2026 08:00 AM"},
                           {"STATION", "Intensive Care Unit"},
                           {"AGE", "70"},
                           {"SEX", "M"},
                           {"HOSPITALNAME", hospital},
                           {"HOSPITALADDRESS", address},
                           {"DATEREQUEST", "03/07/2026 08:00 AM"},
                           {"TITLE", hospital}}
            << QStringList{"BIOGESIC 500MG TAB 40 80.00"};
        // The out-patient slip uses some fields differently: ROOM carries the physician's name
        // while DOCTOR stays empty, and the payer goes into ACCOUNT as "(code) name" while COMPANY
        // stays empty. The @ fields repeat the document, visit and user numbers because this
        // report's procedure takes its arguments from them.
        QTest::newRow("out-patient charge slip")
            << false << "26000201B"
            << "S2"
            << "OPDChargeSlipReprint"
            << QVariantMap{{"NAME", "Reyes, Ana Lim"},
                           {"ADMNUM", "26000201B"},
                           {"HOSPNUM", "H-26000201B"},
                           {"ROOM", "Dr. Alfredo M. Lim"},
                           {"ENCODER", "Maria L. Santos"},
                           {"ISSUEDBY", "Maria L. Santos"},
                           {"TRANSTYPE", "Reprint"},
                           {"INPUTUSERID", "1001"},
                           {"REFNUM", "S2"},
                           {"TRANSDATE", "03/08/2026 02:07 PM"},
                           {"ACCOUNT", "(HMO-1) Maxicare"},
                           {"STATION", "Emergency Room"},
                           {"AGE", "65"},
                           {"SEX", "F"},
                           {"HOSPITALNAME", hospital},
                           {"HOSPITALADDRESS", address},
                           {"POSITION", "Pharmacist"},
                           {"@REFNUMBER", "S2"},
                           {"@IDNUM", "26000201B"},
                           {"@VARUSERID", "1001"},
                           {"TITLE", "PROBE"}}
            << QStringList{"BIOGESIC 500MG TAB 20 40.00", "SYRINGE 3CC 1 100.00"};
        // Here INPUTUSERID is user 1001, unlike the in-patient memo with its workstation. ROOM is
        // not filled at all, although the out-patient charge slip uses it.
        QTest::newRow("out-patient credit memo") << false << "26000201B"
                                                 << "CM2"
                                                 << "OPDCMSlip_2"
                                                 << QVariantMap{{"NAME", "Reyes, Ana Lim"},
                                                                {"ADMNUM", "26000201B"},
                                                                {"HOSPNUM", "H-26000201B"},
                                                                {"ENCODER", "Maria L. Santos"},
                                                                {"RECEIVED", "Ana C. Dela Cruz"},
                                                                {"INPUTUSERID", "1001"},
                                                                {"REFNUM", "CM2"},
                                                                {"HOSPITALNAME", hospital},
                                                                {"HOSPITALADDRESS", address},
                                                                {"TITLE", "PROBE"}}
                                                 << QStringList{"BIOGESIC 500MG TAB 5 10.00"};
        // The printed line is the same as that of CM2, 5 pieces for 10.00, so this row is told
        // apart from the memo by its file name and its REFNUM.
        QTest::newRow("out-patient adjustment slip") << false << "26000201B"
                                                     << "AJ2"
                                                     << "OPDAdjustSlip_2"
                                                     << QVariantMap{{"NAME", "Reyes, Ana Lim"},
                                                                    {"ADMNUM", "26000201B"},
                                                                    {"HOSPNUM", "H-26000201B"},
                                                                    {"ENCODER", "Maria L. Santos"},
                                                                    {"RECEIVED", "Ana C. Dela Cruz"},
                                                                    {"INPUTUSERID", "1001"},
                                                                    {"REFNUM", "AJ2"},
                                                                    {"HOSPITALNAME", hospital},
                                                                    {"HOSPITALADDRESS", address},
                                                                    {"TITLE", "PROBE"}}
                                                     << QStringList{"BIOGESIC 500MG TAB 5 10.00"};
    }
    // Reprints one document through the list and compares everything the probe printed: each known
    // field, the title, the odd spellings of NAME, the untouched EXTRA and the staged lines. The
    // probes have to be in place before the list opens, and the PDF is read only after the list
    // has closed.
    void slipValues() {
        QFETCH(bool, inPatient);
        QFETCH(QString, patient);
        QFETCH(QString, document);
        QFETCH(QString, file);
        QFETCH(QVariantMap, values);
        QFETCH(QStringList, lines);
        postedfixture::startSession(c());
        useProbes();
        Messages messages;
        inList(inPatient, patient, [&](ui::Form& f) {
            reprint(f, document);
            // The click returns once the reprint is over, so the button must already be on again
            // here. failuresNameTheirSource checks that it is off in between.
            QVERIFY(f.control<QPushButton>(QStringLiteral("cmdPrint"))->isEnabled());
            click(f, QStringLiteral("cmdClose"));
        });
        // No message texts are named, so any message box during the reprint fails the test.
        VERIFY_MESSAGES(messages);
        QCOMPARE(spooled().size(), 1);
        // The spooled file is named after its report. The dot closes the name, so a report whose
        // name merely begins the same way would not pass.
        QVERIFY2(spooled().first().startsWith(file + QLatin1Char('.')), qPrintable(spooled().first()));
        const QString text = spooledText();
        const QMap<QString, QString> printed = probeValues(text);
        // Goes through all fields, not just those in the row's map: value() gives an empty text
        // for a field the map lacks, so a field filled by mistake fails as well as a wrong one.
        // The message names the field with both values.
        for (const QString& field : kFields)
            QVERIFY2(printed.value(field) == values.value(field).toString(),
                     qPrintable(QStringLiteral("%1: printed \"%2\", expected \"%3\"")
                                    .arg(field, printed.value(field), values.value(field).toString())));
        // TITLE is printed from the report's title and is not a parameter, so it is not part of
        // kFields and needs its own comparison.
        QCOMPARE(printed.value(QStringLiteral("TITLE")), values.value(QStringLiteral("TITLE")).toString());
        // The field names are matched trimmed and capitalised; a field the
        // reprint does not know keeps its own value.
        QCOMPARE(printed.value(QStringLiteral("name")), values.value(QStringLiteral("NAME")).toString());
        QCOMPARE(printed.value(QStringLiteral("Name")), values.value(QStringLiteral("NAME")).toString());
        QCOMPARE(printed.value(QStringLiteral("EXTRA")), QStringLiteral("untouched"));
        // Despite its name, this collects the expected lines that were not found in the text; the
        // test passes when it stays empty.
        QStringList printedLines;
        // The text of a PDF keeps the gaps between columns as runs of blanks and line breaks.
        // Reducing them to single blanks lets description, quantity and amount be looked up as one
        // string.
        const QString simplified = text.simplified();
        for (const QString& l : lines)
            if (!simplified.contains(l)) printedLines << l;
        QVERIFY2(printedLines.isEmpty(), qPrintable(QStringLiteral("lines missing: ") +
                                                    printedLines.join(" / ") + QStringLiteral("\n") + text));
        // The discontinued item of S1 is left out.
        QVERIFY(!text.contains(QStringLiteral("DISCONTINUED")));
    }

    // A company slip of a visit reprints with the account its lines were
    // charged to, as the slip printed at posting, not the visit's own.
    void outPatientReprintNamesTheChargedAccount() {
        // The charged account has to differ from the visit's own for this to prove anything: the
        // visit stands under HMO-1, and the lines of S2 are moved to C-SMC before the reprint.
        postedfixture::startSession(c());
        useProbes();
        // The company is added first so that its name can be looked up; the slip prints the code
        // and the name together.
        testrows::insert(
            c(), {testrows::company(QStringLiteral("C-SMC"), {{"Company", "San Miguel Corporation"}})});
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvStockcard SET AccountNum = 'C-SMC' WHERE RefNum = 'S2'"));
        inList(false, QStringLiteral("26000201B"), [&](ui::Form& f) {
            reprint(f, QStringLiteral("S2"));
            click(f, QStringLiteral("cmdClose"));
        });
        QCOMPARE(probeValues(spooledText()).value(QStringLiteral("ACCOUNT")),
                 QStringLiteral("(C-SMC) San Miguel Corporation"));
    }

    // ---- The print rows.    // ---- The print rows.

    // Two reprints of one in-patient slip leave one set of its rows; rows
    // another workstation staged for the same slip stay, and are not
    // printed.
    void twoReprintsLeaveOneSetOfRows() {
        postedfixture::startSession(c());
        useProbes();
        using namespace testrows;
        // One row differs from the reprinted slip only by its workstation, the other only by its
        // document. Together they show that clearing old rows and printing both go by workstation
        // and document, not by one of them alone.
        insert(c(), {row(QStringLiteral("Inventory.tbPharmaChargePrint"), {{"HostID", "WS-OTHER"},
                                                                           {"UserID", "1001"},
                                                                           {"RefNum", "S1"},
                                                                           {"IdNum", "26000101"},
                                                                           {"Description", "FOREIGN LINE"},
                                                                           {"Quantity", 1},
                                                                           {"Amount", 1}}),
                     row(QStringLiteral("Inventory.tbPharmaChargePrint"), {{"HostID", gHostID},
                                                                           {"UserID", "1001"},
                                                                           {"RefNum", "S9"},
                                                                           {"IdNum", "26000101"},
                                                                           {"Description", "ANOTHER SLIP"},
                                                                           {"Quantity", 1},
                                                                           {"Amount", 1}})});
        // The charge slip and the memo are each printed twice in the same open list, so the second
        // run meets the rows that the first one left behind.
        inList(true, QStringLiteral("26000101"), [](ui::Form& f) {
            reprint(f, QStringLiteral("S1"));
            reprint(f, QStringLiteral("S1"));
            reprint(f, QStringLiteral("CM1"));
            reprint(f, QStringLiteral("CM1"));
            click(f, QStringLiteral("cmdClose"));
        });
        // The in-patient reprints leave their rows: two lines (the
        // discontinued item left out), and the memo's one line.
        QCOMPARE(stagedRows(QStringLiteral("Inventory.tbPharmaChargePrint"), QStringLiteral("S1")), 2);
        // A second reprint that added its rows without removing the first set would leave 2 here,
        // and 4 for S1 above.
        QCOMPARE(stagedRows(QStringLiteral("Inventory.tbPharmaCMPrint"), QStringLiteral("CM1")), 1);
        QCOMPARE(stagedRows(QStringLiteral("Inventory.tbPharmaChargePrint"), QStringLiteral("S1"),
                            QStringLiteral("WS-OTHER")),
                 1);
        // The row of S9 belongs to this workstation too and still has to be there, so a reprint
        // may not clear the whole workstation's rows.
        QCOMPARE(stagedRows(QStringLiteral("Inventory.tbPharmaChargePrint"), QStringLiteral("S9")), 1);
        // Each of the four clicks prints its own PDF; replacing the staged rows does not replace
        // an earlier print.
        QCOMPARE(spooled().size(), 4);
        for (const QString& pdf : spooled()) {
            const QString text = pdfText(QDir(spool()).filePath(pdf));
            QVERIFY(!text.contains(QStringLiteral("FOREIGN LINE")));
            QVERIFY(!text.contains(QStringLiteral("ANOTHER SLIP")));
        }
        // The memo is staged under the workstation, its quantity without
        // sign and its amount as posted.
        db::Recordset rs = c().query(QStringLiteral(
            "SELECT UserID, Quantity, Amount, ChargeSlip, IdNum FROM Inventory.tbPharmaCMPrint"));
        // UserID holds the workstation for a memo, which is why the slip's INPUTUSERID is the
        // workstation as well.
        QCOMPARE(rs.text(QStringLiteral("UserID")), gHostID);
        // The memo's row also carries the number of the charge slip it returns from, which the
        // printed memo shows in front of the quantity.
        QCOMPARE(rs.text(QStringLiteral("ChargeSlip")), QStringLiteral("S1"));
        QCOMPARE(rs.text(QStringLiteral("IdNum")), QStringLiteral("26000101"));
    }

    // Calls the reprint directly, without the list form, on a memo whose stock card line is
    // negative. The staged quantity is turned positive, -2 to 2, while the amount keeps its sign
    // and stays -35.50, both in the table and on the slip.
    void returnedQuantityLosesItsSign() {
        postedfixture::startSession(c());
        useProbes();
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvStockcard SET Quantity = -2, Amount = -35.50 WHERE "
                           "CreditMemoNum = 'CM1'"));
        records::PostedListSelection list;
        list.findText = QStringLiteral(" 26000101");
        // The last argument is the document kind; 1 selects the credit memo report.
        records::ReprintInPatientCreditMemo(list, QStringLiteral("26000101"), QStringLiteral("CM1"), 1);
        db::Recordset rs =
            c().query(QStringLiteral("SELECT Quantity, Amount FROM Inventory.tbPharmaCMPrint"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.number(QStringLiteral("Quantity")), 2.0);
        QCOMPARE(rs.number(QStringLiteral("Amount")), -35.50);
        const QString text = spooledText();
        // Quantity and amount are neighbouring columns of the probe, so "2 -35.50" shows that the
        // sign is dropped from the one and kept on the other.
        QVERIFY2(text.simplified().contains(QStringLiteral("2 -35.50")), qPrintable(text));
    }

    // The out-patient reprints erase their rows again after printing, and
    // also when the visit is not found (then nothing prints).
    void outPatientRowsAreErased_data() {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("charge");
        QTest::addColumn<int>("printed");
        QTest::newRow("charge slip") << "26000201B"
                                     << "S2" << true << 1;
        QTest::newRow("credit memo") << "26000201B"
                                     << "CM2" << false << 1;
        // The document has posted lines but its visit does not exist, so rows can be staged before
        // the patient's data turns out to be absent. Nothing may print, and the rows must be gone
        // all the same.
        QTest::newRow("charge slip, visit not found") << "26009999B"
                                                      << "S8" << true << 0;
        QTest::newRow("credit memo, visit not found") << "26009999B"
                                                      << "CM8" << false << 0;
    }
    void outPatientRowsAreErased() {
        QFETCH(QString, patient);
        QFETCH(QString, document);
        QFETCH(bool, charge);
        QFETCH(int, printed);
        postedfixture::startSession(c());
        useProbes();
        // These postings belong to a visit number that has no visit record. CM8 is posted with
        // kind 2 and refers to slip S8. They are added for each row of the table, also for those
        // that reprint S2 or CM2.
        testrows::insert(c(), {postedfixture::posted("26009999B", "PARA", "S8", 2, 4.00),
                               postedfixture::posted("26009999B", "PARA", "CM8", 1, 2.00, 2, "S8")});
        records::PostedListSelection list;
        list.findText = QLatin1Char(' ') + patient;
        list.refNumCell = document;
        Messages messages;
        // The records functions are called directly because the two visit-not-found rows have no
        // patient whose list could be opened.
        if (charge)
            records::ReprintOutPatientChargeSlip(list, patient, document);
        else
            records::ReprintOutPatientCreditMemo(list, patient, document, 1);
        VERIFY_MESSAGES(messages);
        QCOMPARE(spooled().size(), printed);
        // Both tables are counted whole, without a filter on workstation or document, so a row
        // left under a wrong number would be noticed too.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaChargePrint")).toInt(), 0);
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCMPrint")).toInt(), 0);
    }

    // A document whose lines are gone prints nothing and says nothing; the
    // in-patient list's old rows of it are removed all the same.
    void documentWithoutLines_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("charge");
        QTest::newRow("in-patient charge slip") << true << true;
        QTest::newRow("in-patient credit memo") << true << false;
        QTest::newRow("out-patient charge slip") << false << true;
        QTest::newRow("out-patient credit memo") << false << false;
    }
    void documentWithoutLines() {
        QFETCH(bool, inPatient);
        QFETCH(bool, charge);
        postedfixture::startSession(c());
        useProbes();
        using namespace testrows;
        const QString table = charge ? QStringLiteral("Inventory.tbPharmaChargePrint")
                                     : QStringLiteral("Inventory.tbPharmaCMPrint");
        // An old row of this workstation stands in the print table for a document that has no
        // posted lines. It shows whether a reprint clears the table before it finds that there is
        // nothing to print.
        insert(c(), row(table, {{"HostID", gHostID},
                                {"UserID", "1001"},
                                {"RefNum", "GONE1"},
                                {"IdNum", "26000101"},
                                {"Description", "OLD ROW"},
                                {"Quantity", 1},
                                {"Amount", 1}}));
        records::PostedListSelection list;
        list.findText = QStringLiteral(" 26000101");
        Messages messages;
        // The conditions exclude one another, so exactly one of the four reprints runs for each
        // row of the table. The number of the in-patient is used for the out-patient calls as
        // well; document GONE1 has no lines under any patient.
        if (inPatient && charge) records::ReprintInPatientChargeSlip(list, "26000101", "GONE1");
        if (inPatient && !charge) records::ReprintInPatientCreditMemo(list, "26000101", "GONE1", 1);
        if (!inPatient && charge) records::ReprintOutPatientChargeSlip(list, "26000101", "GONE1");
        if (!inPatient && !charge) records::ReprintOutPatientCreditMemo(list, "26000101", "GONE1", 2);
        VERIFY_MESSAGES(messages);
        QCOMPARE(spooled().size(), 0);
        // The in-patient reprints remove the document's old rows first and then find no lines, so
        // 0 remain. The out-patient reprints leave the old row where it is, so 1 remains.
        QCOMPARE(stagedRows(table, QStringLiteral("GONE1")), inPatient ? 0 : 1);
    }

    // ---- The Reprint button.

    // Only the three kinds reprint; the heading and the empty row do
    // nothing.
    void reprintOnlyPostedLines() {
        postedfixture::startSession(c());
        useProbes();
        Messages messages;
        inList(true, QStringLiteral("26000104"), [](ui::Form& f) {
            // This patient has nothing posted: the grid has its heading and one empty row, and a
            // click on Reprint there must do nothing and leave the button on.
            QCOMPARE(grid(f)->Rows(), 2);
            click(f, QStringLiteral("cmdPrint"));
            QVERIFY(f.control<QPushButton>(QStringLiteral("cmdPrint"))->isEnabled());
            click(f, QStringLiteral("cmdClose"));
        });
        inList(true, QStringLiteral("26000101"), [](ui::Form& f) {
            // Kinds are compared exactly.
            ui::FlexGrid* g = grid(f);
            // Column 5 holds the kind of the line. It is overwritten in the grid only, so the
            // posting behind it stays a normal one and the text in the cell alone decides whether
            // the click prints.
            g->setTextMatrix(1, 5, QStringLiteral("issued"));
            g->setRow(1);
            click(f, QStringLiteral("cmdPrint"));
            g->setTextMatrix(1, 5, QStringLiteral("Dispensed"));
            click(f, QStringLiteral("cmdPrint"));
            g->setTextMatrix(1, 5, QStringLiteral(" Issued "));
            click(f, QStringLiteral("cmdPrint"));
            click(f, QStringLiteral("cmdClose"));
        });
        VERIFY_MESSAGES(messages);
        // The click on the empty row prints nothing, and the three texts tried in the kind column
        // give one slip between them.
        QCOMPARE(spooled().size(), 1);
    }

    // Failures are reported in the pharmacist's words, their source kept in
    // the error log, and the list stays open; the Reprint button is off
    // while the reprint runs and on again after.
    void failuresNameTheirSource_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("document");
        // Selects how the reprint is made to fail: "missing" for a report folder without reports,
        // "null" for stock card lines without a quantity, and anything else for a probe with a
        // table that names no database.
        QTest::addColumn<QString>("problem");
        // The source is the name written to the error log. The in-patient charge slip logs under
        // cmdPrint_Click and the other slips under GetChargeRecords; the out-patient slips also
        // carry the frmListPosted prefix, although they are reprinted from frmListPostedOP.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("description");
        QTest::newRow("in-patient charge slip, report missing") << true << "S1"
                                                                << "missing"
                                                                << "frmListPosted.cmdPrint_Click"
                                                                << "The report file \"%1\" does not exist.";
        QTest::newRow("in-patient memo, report missing") << true << "CM1"
                                                         << "missing"
                                                         << "frmListPosted.GetChargeRecords"
                                                         << "The report file \"%1\" does not exist.";
        QTest::newRow("out-patient charge slip, report missing") << false << "S2"
                                                                 << "missing"
                                                                 << "frmListPosted.GetChargeRecords"
                                                                 << "The report file \"%1\" does not exist.";
        QTest::newRow("out-patient adjustment, report missing") << false << "AJ2"
                                                                << "missing"
                                                                << "frmListPosted.GetChargeRecords"
                                                                << "The report file \"%1\" does not exist.";
        QTest::newRow("in-patient charge slip, no quantity") << true << "S1"
                                                             << "null"
                                                             << "frmListPosted.cmdPrint_Click"
                                                             << "Invalid use of Null";
        QTest::newRow("out-patient memo, no quantity") << false << "CM2"
                                                       << "null"
                                                       << "frmListPosted.GetChargeRecords"
                                                       << "Invalid use of Null";
        QTest::newRow("in-patient memo, table without database")
            << true << "CM1"
            << "location"
            << "frmListPosted.GetChargeRecords"
            << "The table location \"tbPharmaCMPrint\" of the report cannot be pointed at the database "
               "\"Inventory\".";
    }
    void failuresNameTheirSource() {
        QFETCH(bool, inPatient);
        QFETCH(QString, document);
        QFETCH(QString, problem);
        QFETCH(QString, source);
        ErrorLog log;
        // QFETCH makes a local copy, so the file path can be filled into the description further
        // down without changing the table.
        QFETCH(QString, description);
        postedfixture::startSession(c());
        useProbes();
        QTemporaryDir empty;
        // The file each document would print from, needed for the "missing" text and for the
        // altered probe. CM2 would get the adjustment file here, but its row uses the "null"
        // problem, which never looks at this name.
        const QString file =
            inPatient ? (document.startsWith(QLatin1String("S")) ? "ChargeSlip1.rpt" : "CMSlip_2.rpt")
                      : (document.startsWith(QLatin1String("S")) ? "OPDChargeSlipReprint.rpt"
                                                                 : "OPDAdjustSlip_2.rpt");
        if (problem == QLatin1String("missing")) {
            // Replaces the path that useProbes has just set, so this has to come after that call.
            // The expected message then names the full path of the report inside the empty folder.
            gReportPath = empty.path();
            description = description.arg(QDir(empty.path()).filePath(file));
        } else if (problem == QLatin1String("null")) {
            // Clears the quantity on every stock card line, so whichever document is reprinted
            // meets a Null.
            c().execute(QStringLiteral("UPDATE Inventory.tbInvStockcard SET Quantity = NULL"));
        } else {
            // Builds the CM probe once more and adds a table whose location lacks the database
            // part, then writes it over the file that the reprint will open.
            QString probe = probeReport(false, false);
            probe.replace(QStringLiteral("</procedure></data>"),
                          QStringLiteral("</procedure><table location=\"tbPharmaCMPrint\"/></data>"));
            writeTextFile(probes_.path(), file, probe);
        }
        QList<ui::MsgBoxCall> shown;
        bool buttonOffMeanwhile = false;
        // A handler of its own takes the place of Messages because the test has to look at the
        // button while the box is up, which is still within the reprint. It records the call and
        // answers OK so that the reprint can go on.
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            shown << call;
            // The two lists are different classes, and both branches of the condition need one
            // common type, hence the casts to ui::Form.
            auto* form = inPatient ? static_cast<ui::Form*>(&frmListPosted::instance())
                                   : static_cast<ui::Form*>(&frmListPostedOP::instance());
            buttonOffMeanwhile = !form->control<QPushButton>(QStringLiteral("cmdPrint"))->isEnabled();
            return int(ui::vbOK);
        });
        inList(inPatient, inPatient ? QStringLiteral("26000101") : QStringLiteral("26000201B"),
               [&](ui::Form& f) {
                   reprint(f, document);
                   // A failed reprint must leave the list open and the button on again, so the
                   // pharmacist can try once more or choose another line.
                   QVERIFY(f.isLoaded());
                   QVERIFY(f.control<QPushButton>(QStringLiteral("cmdPrint"))->isEnabled());
                   click(f, QStringLiteral("cmdClose"));
               });
        // The handler refers to local variables of this test, so it must be taken off before they
        // go out of scope. It is done ahead of the checks because a failing check returns from the
        // test at once; those inside the hands leave only the hands.
        ui::setMsgBoxHandler({});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, ui::programTitle());
        // The message box shows the description alone, so the source has to be looked up in the
        // log; on failure the whole log is printed.
        QVERIFY2(log.names(source), qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(shown.first().prompt, description);
        QCOMPARE(shown.first().icon(), int(ui::vbCritical));
        QVERIFY(buttonOffMeanwhile);
        // Each of these problems stops the reprint before a PDF is written, so no half-filled slip
        // is left in the spool folder.
        QCOMPARE(spooled().size(), 0);
    }

    // ---- The slips as they print.

    void printedSlips_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("document");
        // Each text is looked up on its own in the whole slip, so the rows check wording and
        // figures but not the order in which they appear.
        QTest::addColumn<QStringList>("texts");
        // The figures follow from the postings: 10 at 12.50 is 125.00, 2 at 600.00 is 1,200.00,
        // together 1,325.00. The discontinued item of S1 was posted at 5.00, so a total of
        // 1,330.00 would mean that it had been counted although its line is not printed.
        QTest::newRow("in-patient charge slip")
            << true << "26000101"
            << "S1"
            << QStringList{"San Isidro General Hospital",
                           "1180 Rizal Avenue, Sta. Cruz, Manila",
                           "PHARMACY DEPARTMENT",
                           "CHARGE SLIP",
                           "No. S1",
                           "In-Patient",
                           "Date: 03/08/2026 02:07 PM",
                           "Patient: Cruz, Juan Santos",
                           "Adm. No.: 26000101",
                           "Hospital No.: H-26000101",
                           "Age/Sex: 76 / M",
                           "Station: 2W - 2nd Floor West",
                           "Room: 201 - Private",
                           "Attending: Dr. Alfredo M. Lim",
                           "Requested: 03/08/2026 02:07 PM",
                           "Charge to: HMO-1 - Maxicare",
                           "Package: Package A",
                           "10 AMOXIL (500MG CAP) AMOXICILLIN TID 12.50 125.00",
                           "2 SYRINGE 3CC TID 600.00 1,200.00",
                           "TOTAL AMOUNT 1,325.00",
                           "Encoded by: Maria L. Santos",
                           "Issued by: Maria L. Santos",
                           "Reprint"};
        // A memo line starts with the charge slip the medicine was returned from, so "S1 2" reads
        // as slip S1 and quantity 2.
        QTest::newRow("in-patient credit memo") << true << "26000101"
                                                << "CM1"
                                                << QStringList{"San Isidro General Hospital",
                                                               "CREDIT MEMO",
                                                               "No. CM1",
                                                               "Patient: Cruz, Juan Santos",
                                                               "Adm. No.: 26000101",
                                                               "Room: 201",
                                                               "S1 2 AMOXICILLIN 500MG CAP (AMOXIL) 25.00",
                                                               "TOTAL CREDIT 25.00",
                                                               "Encoded by: Maria L. Santos",
                                                               "Received by: Ana C. Dela Cruz"};
        QTest::newRow("in-patient adjustment slip")
            << true << "26000101"
            << "AJ1"
            << QStringList{
                   "San Isidro General Hospital", "ADJUSTMENT SLIP",       "No. AJ1",
                   "S1 1 SYRINGE 3CC 600.00",     "TOTAL ADJUSTED 600.00", "Encoded by: Maria L. Santos"};
        // 20 at 2.00 is 40.00, and with one piece at 100.00 the total is 140.00. The physician
        // that slipValues finds in the ROOM parameter is printed here under the label
        // "Physician:".
        QTest::newRow("out-patient charge slip") << false << "26000201B"
                                                 << "S2"
                                                 << QStringList{"San Isidro General Hospital",
                                                                "CHARGE SLIP",
                                                                "No. S2",
                                                                "Out-Patient",
                                                                "Patient: Reyes, Ana Lim",
                                                                "OPD No.: 26000201B",
                                                                "Age/Sex: 65 / F",
                                                                "Physician: Dr. Alfredo M. Lim",
                                                                "Station: Emergency Room",
                                                                "Account: (HMO-1) Maxicare",
                                                                "20 BIOGESIC 500MG TAB 2.00 40.00",
                                                                "1 SYRINGE 3CC 100.00 100.00",
                                                                "TOTAL AMOUNT 140.00",
                                                                "Issued by: Maria L. Santos",
                                                                "Pharmacist"};
        QTest::newRow("out-patient credit memo") << false << "26000201B"
                                                 << "CM2"
                                                 << QStringList{"CREDIT MEMO",
                                                                "No. CM2",
                                                                "Out-Patient",
                                                                "OPD No.: 26000201B",
                                                                "S2 5 BIOGESIC 500MG TAB 10.00",
                                                                "TOTAL CREDIT 10.00",
                                                                "Received by: Ana C. Dela Cruz"};
        QTest::newRow("out-patient adjustment slip")
            << false << "26000201B"
            << "AJ2"
            << QStringList{"ADJUSTMENT SLIP", "No. AJ2", "S2 5 BIOGESIC 500MG TAB 10.00",
                           "TOTAL ADJUSTED 10.00"};
    }
    // No probes are set, so the reports of the session's own report folder are printed. This
    // checks that their layouts show the values which slipValues proves are handed over.
    void printedSlips() {
        QFETCH(bool, inPatient);
        QFETCH(QString, patient);
        QFETCH(QString, document);
        QFETCH(QStringList, texts);
        postedfixture::startSession(c());
        inList(inPatient, patient, [&](ui::Form& f) {
            reprint(f, document);
            click(f, QStringLiteral("cmdClose"));
        });
        QCOMPARE(spooled().size(), 1);
        const QString path = QDir(spool()).filePath(spooled().first());
        const QString text = pdfText(path).simplified();
        QStringList missing;
        // All texts are tried before the test fails, so the message lists everything that was not
        // found and the slip's full text with it.
        for (const QString& t : texts)
            if (!text.contains(t)) missing << t;
        QVERIFY2(missing.isEmpty(),
                 qPrintable(missing.join(QStringLiteral(" / ")) + QStringLiteral("\n") + text));
        // A half-letter slip.
        QCOMPARE(pageSize(path), QStringLiteral("397 x 612 pts"));
    }

    // Every slip posted in the demo hospital reprints from its list.
    void demoSlips_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("patient");
        // The complete list of the patient's documents: demoSlips compares it with what the list
        // shows, so a slip added to the demo data needs its number added here.
        QTest::addColumn<QStringList>("documents");
        QTest::newRow("26001001") << true << "26001001"
                                  << QStringList{"0012001", "0012006", "AS000041", "CM000101"};
        QTest::newRow("26001002") << true << "26001002" << QStringList{"0012009", "CM000103"};
        QTest::newRow("26001003") << true << "26001003" << QStringList{"0012007", "CM000102"};
        QTest::newRow("26001007") << true << "26001007"
                                  << QStringList{"0012002", "0012005", "0012008", "AS000042"};
        QTest::newRow("26002001B") << false << "26002001B" << QStringList{"0012010", "AS000044"};
        QTest::newRow("26002002B") << false << "26002002B" << QStringList{"0012003", "CM000104", "AS000043"};
        QTest::newRow("26002006B") << false << "26002006B" << QStringList{"0012004", "CM000105"};
    }
    void demoSlips() {
        QFETCH(bool, inPatient);
        QFETCH(QString, patient);
        QFETCH(QStringList, documents);
        // The postings that prepare loaded are cleared away before the demo data goes in, so only
        // demo documents can appear in the lists.
        tdb->reset();
        tdb->loadDemo();
        postedfixture::startSession(c());
        Messages messages;
        inList(inPatient, patient, [&](ui::Form& f) {
            QStringList listed;
            // A document with several lines appears on several rows, so each number is taken once.
            // Both sides are sorted before they are compared, because the order of the list is not
            // what is tested here.
            for (int r = 1; r < grid(f)->Rows(); ++r)
                if (!listed.contains(grid(f)->TextMatrix(r, 1))) listed << grid(f)->TextMatrix(r, 1);
            listed.sort();
            QStringList expected = documents;
            expected.sort();
            QCOMPARE(listed, expected);
            for (const QString& d : documents) reprint(f, d);
            click(f, QStringLiteral("cmdClose"));
        });
        VERIFY_MESSAGES(messages);
        // One PDF for each document, all printed from the same open list.
        QCOMPARE(spooled().size(), documents.size());
        // Each number is struck off when a slip bearing it is found; what remains at the end was
        // never printed under its own number.
        QStringList unmatched = documents;
        for (const QString& pdf : spooled()) {
            const QString text = pdfText(QDir(spool()).filePath(pdf));
            QVERIFY(text.contains(QStringLiteral("San Isidro General Hospital")));
            for (const QString& d : documents) {
                // The "No. " in front matters: a memo also shows its charge slip's number in its
                // lines, and without the prefix it could be taken for that charge slip.
                if (!text.contains(QStringLiteral("No. ") + d)) continue;
                unmatched.removeAll(d);
                // Every field filled (an admission without an account or a
                // package is charged to his own account under none), and the
                // document's lines as the stock card holds them.
                const QList<double> amounts = testrows::amountsOf(
                    c(),
                    QStringLiteral(
                        "SELECT Amount FROM Inventory.tbInvStockcard WHERE IdNum = ? AND "
                        "(CreditMemoNum = ? OR (RefNum = ? AND COALESCE(DocKind, 0) NOT IN (2, 3))) "
                        "ORDER BY StockCardID"),
                    {patient, d, d});
                // The amounts come from the stock card: a memo's lines by CreditMemoNum, a slip's
                // by RefNum. Memo and adjustment lines carry the RefNum of their slip too, so
                // kinds 2 and 3 are left out of a slip's amounts. COALESCE turns an empty kind
                // into 0, since NULL NOT IN (2, 3) is not true and would drop the line. An empty
                // text from slipFaults means that nothing was found amiss.
                QCOMPARE(slipFaults(text, amounts), QString());
            }
        }
        QVERIFY2(unmatched.isEmpty(), qPrintable(unmatched.join(QLatin1Char(' '))));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included at the end, after the class is complete.
PHARMACY_TEST_MAIN(TestSlipReprint)
#include "tst_slipreprint.moc"
