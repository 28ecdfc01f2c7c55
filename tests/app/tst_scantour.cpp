// The scan tour: on the demo hospital with bar-code checking (client QJ,
// and a hospital that works by generic), both request screens and the
// take-home screen take every kind of line through each input and each
// answer of "CODE NOT ACCEPTED" to the save: the line's tick, what is
// posted for its request, the slip and the prescription printed, and
// whether the request closes.  The other lines of the screen wait (delayed,
// or cancelled on the take-home screen, which has no delay).

#include <QTest>
#include <iterator>

#include "platform/ui/Screens.h"
#include "posting/EntryShellRules.h"
#include "posting/SaveChecks.h"
#include "posting/ScanCheck.h"
#include "posting/ScanWalk.h"
#include "requests/RequestActions.h"
#include "tests/app/TourHands.h"
#include "tests/support/DbTestCase.h"
#include "unitdose/TakeHomeLine.h"

using namespace testsupport;
using namespace tour;

namespace {

enum class Screen { InPatient, OutPatient, TakeHome };

// A line of the demo to scan on.
struct DemoLine {
    const char* kind;
    Screen screen;
    const char* patient;
    const char* station;
    const char* request;
    const char* item;      // what the line is to be issued as: its item, or an item of its generic
    const char* box;       // that item's box; "" for an item without a bar code on file
    const char* itemName;  // as slips and prescriptions name it
};

// The lines, by screen and kind.  The in-patient and out-patient inactive
// lines are the demo's requests of a withdrawn item.
const DemoLine kLines[] = {
    {"bar code", Screen::InPatient, "26001001", "2W", "R2600001", "AMOX500", "4800016110016", "Amoxicillin"},
    {"no bar code", Screen::InPatient, "26001001", "2W", "R2600002", "SALB25", "", "Salbutamol"},
    {"generic", Screen::InPatient, "26001001", "2W", "R2600021", "PARA500", "4806502250118", "Paracetamol"},
    {"inactive", Screen::InPatient, "26001005", "ICU", "R2600030", "40002", "", "Ranitidine"},
    {"cancelled", Screen::InPatient, "26001001", "2W", "R2600001", "AMOX500", "4800016110016", "Amoxicillin"},
    {"delayed", Screen::InPatient, "26001001", "2W", "R2600001", "AMOX500", "4800016110016", "Amoxicillin"},
    {"bar code", Screen::OutPatient, "26002001B", "ER", "R2600032", "CEFU750", "4806503110752", "Cefuroxime"},
    {"no bar code", Screen::OutPatient, "26002001B", "ER", "R2600033", "PNSS1L", "", "Sodium chloride"},
    {"generic", Screen::OutPatient, "26002001B", "ER", "R2600031", "AMOX500", "4800016110016", "Amoxicillin"},
    {"inactive", Screen::OutPatient, "26002004B", "DR", "R2600035", "40002", "", "Ranitidine"},
    {"cancelled", Screen::OutPatient, "26002001B", "ER", "R2600032", "CEFU750", "4806503110752", "Cefuroxime"},
    {"delayed", Screen::OutPatient, "26002001B", "ER", "R2600032", "CEFU750", "4806503110752", "Cefuroxime"},
    {"bar code", Screen::TakeHome, "26001004", "", "H2600021", "AMLO5", "4806503220512", "Amlodipine"},
    {"no bar code", Screen::TakeHome, "26001004", "", "H2600023", "20501", "", "Co-trimoxazole"},
    {"cancelled", Screen::TakeHome, "26001004", "", "H2600022", "METF500", "4806503220505", "Metformin"},
    // An out-patient's take-home line.
    {"out-patient", Screen::TakeHome, "26002001B", "", "H2600012", "AMOX500", "4800016110016", "Amoxicillin"},
};

// Another item's box and code (on none of the toured screens' lines), and
// a code of no item.
const QString kOtherBox = QStringLiteral("4806503220529");
const QString kOtherCode = QStringLiteral("LOSA50");
const QString kOtherName = QStringLiteral("Losartan");
const QString kUnknownBox = QStringLiteral("4800000000017");

const char* const kInputs[] = {"own box", "other box", "other code", "unknown code", "typed code", "pick"};

// The transcription sale's order of paracetamol (generic 1010) for Dela
// Cruz: an item of the generic, with its box.
const QString kSaleItem = QStringLiteral("PARA500");
const QString kSaleBox = QStringLiteral("4806502250118");
const QString kSaleGeneric = QStringLiteral("1010");

QString screenName(Screen s) {
    switch (s) {
        case Screen::InPatient:
            return QStringLiteral("frmCommEntry");
        case Screen::OutPatient:
            return QStringLiteral("frmCommEntryOP");
        case Screen::TakeHome:
            return QStringLiteral("frmCommEntryPres");
    }
    return QString();
}

QString screenLabel(Screen s) {
    switch (s) {
        case Screen::InPatient:
            return QStringLiteral("in-patient request");
        case Screen::OutPatient:
            return QStringLiteral("out-patient request");
        case Screen::TakeHome:
            return QStringLiteral("take-home");
    }
    return QString();
}

// What the tour expects of a case.
struct Expected {
    bool question = false;  // "CODE NOT ACCEPTED" asked
    QString tick;           // the line's tick after the input and the answer ("" not checked)
    QString posted;         // the item posted for the request at the save ("" nothing)
    QString status;         // the request's state at the end
    QString refusal;        // a message the save (or the change) must give, in part
    bool finish = false;    // the line, left unticked, is scanned with its own box before the save
};

struct ScanCase {
    QString setup;
    int line = 0;  // index in kLines
    QString input;
    QString answer;
    Expected expected;
};

}  // namespace

Q_DECLARE_METATYPE(ScanCase)

namespace {

// The sound behaviour of each input and answer on a kind of line.
std::optional<Expected> expectationOf(const DemoLine& l, const QString& input, const QString& answer) {
    const QString kind = QString::fromLatin1(l.kind);
    const QString own = QString::fromLatin1(l.item);
    const bool noBox = !*l.box;
    Expected e;
    if (kind == QLatin1String("cancelled")) {
        // Cancelled at once, and ticked as the scan's Cancel Request ticks
        // it: whatever is scanned on it, nothing goes out.
        if (input != QLatin1String("own box") || !answer.isEmpty()) return std::nullopt;
        e.tick = QStringLiteral("1");
        e.status = QStringLiteral("C");
        return e;
    }
    if (kind == QLatin1String("delayed")) {
        if (input != QLatin1String("own box") || !answer.isEmpty()) return std::nullopt;
        // Its box scanned, the delayed line is issued now.
        e.tick = QStringLiteral("1");
        e.posted = own;
        e.status = QStringLiteral("P");
        return e;
    }
    if (input == QLatin1String("pick") && kind != QLatin1String("generic")) return std::nullopt;
    const bool inactive = kind == QLatin1String("inactive");
    // An inactive item's own line is never ticked by its own box (nor, its
    // item having no bar code on file, by its code or a box of no item):
    // told so, it waits for another item's box or a cancellation.
    const auto ownRefused = [&](Expected& x) {
        x.tick = QStringLiteral("0");
        x.refusal = posting::kScanLineInactive;
        x.status = QString();
    };
    if (input == QLatin1String("typed code")) {
        if (!answer.isEmpty()) return std::nullopt;
        if (inactive) {
            ownRefused(e);
            return e;
        }
        // A code typed and not entered: Save refuses, naming it.
        e.tick = QStringLiteral("1");
        e.refusal = QStringLiteral("the code %1 has not been entered").arg(kOtherCode);
        return e;
    }
    // What a line its own item ticked goes to at the save.
    const auto issued = [&](Expected& x, const QString& item) {
        x.posted = item;
        x.status = QStringLiteral("P");
    };
    bool asks = input == QLatin1String("other box") || input == QLatin1String("other code");
    // A box of no item passes on a line whose item has no bar code on
    // file; a generic line needs an item of its generic.
    if (input == QLatin1String("unknown code")) asks = !noBox || kind == QLatin1String("generic");
    if (!asks) {
        if (!answer.isEmpty()) return std::nullopt;
        if (inactive) {
            ownRefused(e);
            return e;
        }
        e.tick = QStringLiteral("1");
        issued(e, own);
        return e;
    }
    if (answer.isEmpty()) return std::nullopt;
    e.question = true;
    if (answer == QLatin1String("cancel yes")) {
        e.status = QStringLiteral("C");
        return e;
    }
    if (answer == QLatin1String("change") && input != QLatin1String("unknown code")) {
        e.tick = QStringLiteral("1");
        e.posted = kOtherCode;
        e.status = QStringLiteral("P");
        return e;
    }
    if (answer == QLatin1String("change"))
        e.refusal = posting::ScanNotOnFileMessage(kUnknownBox);
    // Scanned again: the line's own box (or code) settles it, but an
    // inactive item's, and the line waits, nothing posted.
    e.tick = QStringLiteral("0");
    if (inactive) {
        e.status = QString();
        return e;
    }
    e.finish = true;
    issued(e, own);
    return e;
}

}  // namespace

class tst_scantour : public TourCase {
    Q_OBJECT

private Q_SLOTS:
    void scans_data() {
        QTest::addColumn<ScanCase>("scan");
        for (const char* setup : {"qj-barcode", "generic"}) {
            const bool byGeneric = QByteArray(setup) == "generic";
            for (int i = 0; i < int(std::size(kLines)); ++i) {
                const DemoLine& l = kLines[i];
                // The hospital that works by generic has no take-home
                // screen; its tour is of the lines that differ there.
                if (byGeneric && (l.screen == Screen::TakeHome ||
                                  (QByteArray(l.kind) != "generic" && QByteArray(l.kind) != "bar code")))
                    continue;
                for (const char* input : kInputs)
                    for (const char* answer : {"", "retry", "cancel yes", "cancel no", "change"}) {
                        const std::optional<Expected> e =
                            expectationOf(l, QLatin1String(input), QLatin1String(answer));
                        if (!e) continue;
                        ScanCase sc{QLatin1String(setup), i, QLatin1String(input), QLatin1String(answer), *e};
                        QTest::addRow("%s: %s, %s line %s, %s%s%s", setup, qPrintable(screenLabel(l.screen)),
                                      l.kind, l.request, input, *answer ? ", " : "", answer)
                            << sc;
                    }
            }
        }
    }

    void scans() {
        QFETCH(ScanCase, scan);
        const DemoLine& l = kLines[scan.line];
        const Expected& e = scan.expected;
        const QString kind = QString::fromLatin1(l.kind);
        const QString request = QString::fromLatin1(l.request);
        const QString patient = QString::fromLatin1(l.patient);
        const bool takeHome = l.screen == Screen::TakeHome;
        const QString table =
            takeHome ? QStringLiteral("Station.tbNurseHomeMeds") : QStringLiteral("Station.tbNurseCommunicationFile");
        QStringList problems, said, shownForms;
        // What the pharmacist answers.
        QString cancelAnswer;  // the next answer to the cancel question: for the scanned line's
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            said << call.prompt;
            if (call.prompt == requests::kCancelQuestion || call.prompt == takehome::kCancelQuestion) {
                const bool no = cancelAnswer == QLatin1String("no");
                cancelAnswer.clear();
                return int(no ? ui::vbNo : ui::vbYes);
            }
            if (call.prompt == requests::kDelayQuestion || call.prompt == posting::kUnsavedEntryPrompt)
                return int(ui::vbYes);
            return int(call.buttons() == ui::vbOKOnly  ? ui::vbOK
                       : call.buttons() == ui::vbYesNo ? ui::vbNo
                                                       : ui::vbCancel);
        });
        QString boxAnswer;  // the button of "CODE NOT ACCEPTED"
        bool asked = false;
        QString pickCode = QString::fromLatin1(l.item);
        bool screenShown = false;
        ui::setModalHandler([&](ui::Form& form) {
            const QString name = form.formName();
            if (screenShown) {
                shownForms << name;
                if (name == QLatin1String("frmListDrugs")) {
                    click(form, QStringLiteral("Command1"));
                } else if (name == QLatin1String("frmMessageBoxBarCode")) {
                    asked = true;
                    click(form, boxAnswer.isEmpty() ? QStringLiteral("cmdRetry") : boxAnswer);
                } else if (name == QLatin1String("frmDrugList")) {
                    // The item, or (a list of generics) its generic.
                    if (!pickFromList(form, pickCode) &&
                        !pickFromList(form, text(c(), QStringLiteral("SELECT GenericID FROM Inventory.tbInvMaster "
                                                                      "WHERE ItemID = ?"),
                                                 {pickCode})))
                        problems << QStringLiteral("the drug list (%1) has no %2")
                                        .arg(form.window()->windowTitle(), pickCode);
                } else {
                    problems << name + QStringLiteral(" was shown");
                }
                if (form.isLoaded()) form.window()->close();
                return;
            }
            screenShown = true;
            QWidget* w = form.window();
            ui::FlexGrid* g = lookAt(form);
            // Dela Cruz is a senior citizen: Cancel Request waits for the
            // percentage.
            confirmSeniorPercentage(w);
            int row = g ? lineOf(g, request) : 0;
            if (!row) {
                problems << QStringLiteral("the screen does not show request %1").arg(request);
                form.Unload();
                return;
            }
            // The other lines wait.
            QStringList others;
            for (int r = 1; r < g->Rows(); ++r)
                for (int col = 0; col < g->Cols(); ++col) {
                    const QString t = g->TextMatrix(r, col).trimmed();
                    if (r != row && (t.startsWith(QLatin1Char('R')) || t.startsWith(QLatin1Char('H'))) &&
                        t.size() == 8 &&
                        c().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RequestNum = ?").arg(table), {t})
                                .toInt() > 0)
                        others << t;
                }
            for (const QString& other : others) {
                editAt(w, lineOf(g, other), 2);
                clickButton(w, takeHome ? QStringLiteral("cmdCancel") : QStringLiteral("cmdDelay"));
            }
            row = lineOf(g, request);
            if (kind == QLatin1String("cancelled") || kind == QLatin1String("delayed")) {
                editAt(w, row, 2);
                clickButton(w, kind == QLatin1String("cancelled") ? QStringLiteral("cmdCancel")
                                                                  : QStringLiteral("cmdDelay"));
            }

            // The input, and the answer.
            if (scan.answer == QLatin1String("retry")) boxAnswer = QStringLiteral("cmdRetry");
            if (scan.answer.startsWith(QLatin1String("cancel"))) boxAnswer = QStringLiteral("cmdCancel");
            if (scan.answer == QLatin1String("cancel no")) cancelAnswer = QStringLiteral("no");
            if (scan.answer == QLatin1String("change")) boxAnswer = QStringLiteral("cmdChange");
            const QString ownBox = *l.box ? QString::fromLatin1(l.box) : QString::fromLatin1(l.item);
            editAt(w, row, 1);
            if (scan.input == QLatin1String("own box")) typeAndEnter(w, ownBox);
            if (scan.input == QLatin1String("other box")) typeAndEnter(w, kOtherBox);
            if (scan.input == QLatin1String("other code")) typeAndEnter(w, kOtherCode);
            if (scan.input == QLatin1String("unknown code")) typeAndEnter(w, kUnknownBox);
            if (scan.input == QLatin1String("typed code")) {
                typeAndEnter(w, ownBox);
                editAt(w, row, 1);
                editor(w)->setFocus();
                editor(w)->selectAll();
                QTest::keyClicks(editor(w), kOtherCode);
                settle();
            }
            if (scan.input == QLatin1String("pick")) {
                pickCode = QString::fromLatin1(l.item);
                clickButton(w, QStringLiteral("cmdEntry"));
            }
            row = lineOf(g, request);
            if (asked != e.question)
                problems << (e.question ? QStringLiteral("CODE NOT ACCEPTED was not asked")
                                        : QStringLiteral("CODE NOT ACCEPTED was asked"));
            if (!e.tick.isEmpty() && row && tick(g, row) != e.tick)
                problems << QStringLiteral("the tick is \"%1\", not \"%2\"").arg(tick(g, row), e.tick);
            if (e.finish) {
                boxAnswer.clear();
                editAt(w, row, 1);
                typeAndEnter(w, ownBox);
                if (tick(g, row) != QLatin1String("1"))
                    problems << QStringLiteral("the own box scanned after did not tick the line");
            }

            // The in-patient screen saves from a line that was scanned: the
            // pharmacist goes back to it from the line the scan moved on to.
            // (A code typed on the line waits in the editor over it.)
            if (l.screen == Screen::InPatient && row && scan.input != QLatin1String("typed code")) editAt(w, row, 2);
            // The save, with the slip (and the prescription) printed.
            const QString save = takeHome ? QStringLiteral("cmdPinrtPresSave")
                                 : l.screen == Screen::OutPatient && mdlMain::gClientName == QLatin1String("QJ")
                                     ? QStringLiteral("cmdPrintPresSave")
                                     : QStringLiteral("cmdPrintSave");
            QPushButton* b = button(w, save);
            if (b && b->isEnabled()) clickButton(w, save);
            else if (!e.posted.isEmpty())
                problems << save + QStringLiteral(" is disabled");
            if (form.isLoaded()) {
                form.Unload();
                if (form.isLoaded()) form.window()->close();
            }
        });
        QVariantMap properties{{QStringLiteral("RequestedStationID"), QString::fromLatin1(l.station)},
                               {QStringLiteral("PatientID"), patient}};
        if (l.screen == Screen::OutPatient) properties.insert(QStringLiteral("StationName"), QString::fromLatin1(l.station));
        if (takeHome) properties.insert(QStringLiteral("isHomeMed"), true);
        ui::openScreen(screenName(l.screen), properties);
        settle();
        if (!screenShown) problems << QStringLiteral("the screen did not open");

        // What the save left.
        const QStringList posted = postedFor(c(), patient, request);
        const QString postedItem = posted.isEmpty() ? QString() : posted.first().section(QLatin1Char(' '), 0, 0);
        // A generic line takes any item of its generic: a hospital that
        // works by generic picks the generic, and the item is its own.
        const auto genericOf = [&](const QString& item) {
            return text(c(), QStringLiteral("SELECT COALESCE(GenericID, '') FROM Inventory.tbInvMaster WHERE ItemID = ?"),
                        {item});
        };
        const bool ofTheGeneric = kind == QLatin1String("generic") && e.posted == QLatin1String(l.item) &&
                                  !postedItem.isEmpty() && genericOf(postedItem) == genericOf(e.posted);
        if (postedItem != e.posted && !ofTheGeneric)
            problems << QStringLiteral("posted \"%1\", not \"%2\"").arg(posted.join(QLatin1Char(',')), e.posted);
        const QString status = requestStatus(c(), table, request);
        if (status != e.status) problems << QStringLiteral("the request is \"%1\", not \"%2\"").arg(status, e.status);
        if (!e.refusal.isEmpty() && !said.join(QLatin1Char('\n')).contains(e.refusal, Qt::CaseInsensitive))
            problems << QStringLiteral("not told \"%1\"").arg(e.refusal);
        const QStringList printed = [&] {
            QStringList t;
            for (const QString& f : spooledPdfs(tdb->spoolFolder()))
                t << pdfText(QDir(tdb->spoolFolder()).filePath(f));
            return t;
        }();
        if (!e.posted.isEmpty()) {
            const QString name =
                e.posted == kOtherCode ? kOtherName : QString::fromLatin1(l.itemName);
            const QString requested = QString::fromLatin1(l.itemName);
            if (printed.isEmpty() || !printed.first().contains(name, Qt::CaseInsensitive))
                problems << QStringLiteral("the slip does not name %1").arg(name);
            // The prescription names what was issued.
            if (mdlMain::gClientName == QLatin1String("QJ") && l.screen != Screen::InPatient) {
                if (printed.size() < 2)
                    problems << QStringLiteral("no prescription printed");
                else if (!printed.last().contains(name, Qt::CaseInsensitive) ||
                         (name != requested && printed.last().contains(requested, Qt::CaseInsensitive)))
                    problems << QStringLiteral("the prescription does not name %1 alone").arg(name);
            }
        }
        if (!problems.isEmpty())
            problems << QStringLiteral("messages: ") + said.join(QStringLiteral(" / ")) +
                            QStringLiteral("; windows: ") + shownForms.join(QLatin1Char(','));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // ---- A scan on a cancelled line (the grid has the focus there, and
    // opens no editor on it) is not lost: it goes on to the next line still
    // to be scanned, whose check says so first, or, with none waiting, the
    // pharmacist is told that the line takes no entry.  The line cancelled
    // by the button is ticked as one cancelled from the scan's question, on
    // the request screens and the take-home screen alike.
    void scanOnACancelledLine_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("nextWaits");
        for (const char* setup : {"qj-barcode", "generic"})
            for (const Screen screen : {Screen::InPatient, Screen::OutPatient, Screen::TakeHome}) {
                // The hospital that works by generic has no take-home screen.
                if (screen == Screen::TakeHome && QByteArray(setup) == "generic") continue;
                for (const bool waits : {true, false})
                    QTest::addRow("%s: %s, %s", setup, qPrintable(screenLabel(screen)),
                                  waits ? "the next line waits" : "no line waits")
                        << int(screen) << waits;
            }
    }
    void scanOnACancelledLine() {
        QFETCH(int, screen);
        QFETCH(bool, nextWaits);
        const bool inPatient = Screen(screen) == Screen::InPatient;
        const bool takeHome = Screen(screen) == Screen::TakeHome;
        // The line cancelled, and the next line with its own code (its item
        // has no bar code on file).
        const QString patient = inPatient  ? QStringLiteral("26001001")
                                : takeHome ? QStringLiteral("26001004")
                                           : QStringLiteral("26002001B");
        const QString station = inPatient  ? QStringLiteral("2W")
                                : takeHome ? QString()
                                           : QStringLiteral("ER");
        const QString cancelled = inPatient  ? QStringLiteral("R2600001")
                                  : takeHome ? QStringLiteral("H2600022")
                                             : QStringLiteral("R2600032");
        const QString next = inPatient  ? QStringLiteral("R2600002")
                             : takeHome ? QStringLiteral("H2600023")
                                        : QStringLiteral("R2600033");
        const QString nextCode = inPatient  ? QStringLiteral("SALB25")
                                 : takeHome ? QStringLiteral("20501")
                                            : QStringLiteral("PNSS1L");
        const QString table = takeHome ? QStringLiteral("Station.tbNurseHomeMeds")
                                       : QStringLiteral("Station.tbNurseCommunicationFile");
        QStringList problems, said;
        // How many keys of the scan typed were in as each box came.
        int keysTyped = 0;
        QList<int> keysIn;
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            said << call.prompt;
            keysIn << keysTyped;
            if (call.prompt == requests::kCancelQuestion || call.prompt == takehome::kCancelQuestion ||
                call.prompt == requests::kDelayQuestion || call.prompt == posting::kUnsavedEntryPrompt)
                return int(ui::vbYes);
            return int(call.buttons() == ui::vbYesNo ? ui::vbNo : ui::vbOK);
        });
        bool shown = false;
        ui::setModalHandler([&](ui::Form& form) {
            if (shown) {
                // The pharmacy of the items (QJ asks at every look-up).
                if (form.formName() == QLatin1String("frmListDrugs"))
                    click(form, QStringLiteral("Command1"));
                else
                    problems << form.formName() + QStringLiteral(" was shown");
                if (form.isLoaded()) form.window()->close();
                return;
            }
            shown = true;
            QWidget* w = form.window();
            ui::FlexGrid* g = lookAt(form);
            confirmSeniorPercentage(w);
            // Every other line waits for another day (the next one too, when
            // none is to wait for the scan); the take-home screen, which
            // has no delay, cancels them.
            QList<int> cancelledRows;
            for (int r = 1; r < g->Rows(); ++r) {
                const QString request = g->TextMatrix(r, 10).trimmed();
                if (request == cancelled || (nextWaits && request == next) || request.isEmpty()) continue;
                editAt(w, r, 2);
                clickButton(w, takeHome ? QStringLiteral("cmdCancel") : QStringLiteral("cmdDelay"));
                if (takeHome) cancelledRows << r;
            }
            const int row = lineOf(g, cancelled);
            const int nextRow = lineOf(g, next);
            editAt(w, row, 2);
            clickButton(w, QStringLiteral("cmdCancel"));
            cancelledRows << row;
            if (requestStatus(c(), table, cancelled) != QLatin1String("C"))
                problems << QStringLiteral("the request was not cancelled");
            if (tick(g, row) != QLatin1String("1"))
                problems << QStringLiteral("the cancelled line is not ticked");
            // The scan moved on to the next line's code, past the cancelled
            // lines (the last line stays).
            int walkTo = row + 1;
            while (walkTo < g->Rows() - 1 && cancelledRows.contains(walkTo)) ++walkTo;
            walkTo = std::min(walkTo, g->Rows() - 1);
            if (g->Row() != walkTo || g->Col() != 1)
                problems << QStringLiteral("the scan waits on line %1, column %2, not on line %3's code")
                                .arg(g->Row())
                                .arg(g->Col())
                                .arg(walkTo);
            // The scan, on the cancelled line: one input, whose box comes
            // once all its keys are in (none of them answers it).
            editAt(w, row, 1);
            const auto scanned = [&] {
                said.clear();
                keysIn.clear();
                keysTyped = 0;
                for (const QChar key : nextCode + QStringLiteral("\n")) {
                    typeQuickly(QString(key));
                    ++keysTyped;
                }
                settle();
            };
            scanned();
            if (nextWaits) {
                const int at = said.indexOf(posting::ScanMovedMessage(row, nextRow));
                if (at < 0)
                    problems << QStringLiteral("not told the scan went on to line %1").arg(nextRow);
                else if (keysIn[at] != nextCode.size())
                    problems << QStringLiteral("told the scan went on after %1 of its keys").arg(keysIn[at]);
                if (tick(g, nextRow) != QLatin1String("1"))
                    problems << QStringLiteral("the scan did not tick line %1").arg(nextRow);
            } else {
                // Each scan there is told so, after it.
                for (int time = 1; time <= 2; ++time) {
                    if (time == 2) scanned();
                    if (said != QStringList{posting::LockedLineMessage(row)})
                        problems << QStringLiteral("scan %1 not told once that line %2 takes no entry")
                                        .arg(time)
                                        .arg(row);
                    else if (keysIn != QList<int>{int(nextCode.size())})
                        problems << QStringLiteral("scan %1 told after %2 of its keys").arg(time).arg(keysIn[0]);
                }
            }
            if (form.isLoaded()) {
                form.Unload();
                if (form.isLoaded()) form.window()->close();
            }
        });
        QVariantMap properties{{QStringLiteral("RequestedStationID"), station},
                               {QStringLiteral("PatientID"), patient}};
        if (Screen(screen) == Screen::OutPatient) properties.insert(QStringLiteral("StationName"), station);
        if (takeHome) properties.insert(QStringLiteral("isHomeMed"), true);
        ui::openScreen(screenName(Screen(screen)), properties);
        settle();
        if (!shown) problems << QStringLiteral("the screen did not open");
        if (!problems.isEmpty()) problems << QStringLiteral("messages: ") + said.join(QStringLiteral(" / "));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // ---- The transcription cash sale: a transcribed order names a
    // generic, and its line takes an item of that generic however the
    // pharmacist gives it (its box scanned whole, its code typed in any
    // letter case, the generic's own list, a name's list, the whole list);
    // another generic's box or code is refused saying so, a box of no item
    // is not found, and a code typed and not entered stops Print.  The
    // other order is given its item by its box; the sale is printed.

    void saleScans_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("typed");    // into the Paracetamol order's Code cell
        QTest::addColumn<QString>("picked");   // in the list that opens ("" none opens)
        QTest::addColumn<QString>("refusal");  // what the pharmacist is told ("" nothing)
        const QString notOf = QStringLiteral(
            "%1 is not an item of Paracetamol, the generic of the order on line %2.  Choose an item of "
            "Paracetamol.");
        const QList<std::tuple<const char*, QString, QString, QString>> inputs = {
            {"own box", kSaleBox, QString(), QString()},
            {"own code", kSaleItem, QString(), QString()},
            {"own code in small letters", kSaleItem.toLower(), QString(), QString()},
            {"the generic's list", kSaleGeneric, kSaleItem, QString()},
            {"a name's list", QStringLiteral("Paracet"), kSaleItem, QString()},
            {"the whole list", QString(), kSaleItem, QString()},
            {"other box", kOtherBox, QString(), notOf.arg(kOtherCode, QStringLiteral("2"))},
            {"other code", kOtherCode, QString(), notOf.arg(kOtherCode, QStringLiteral("2"))},
            {"other generic picked", QStringLiteral("Losart"), kOtherCode,
             notOf.arg(kOtherCode, QStringLiteral("2"))},
            {"unknown code", kUnknownBox, QString(), QStringLiteral("Drug code not found.")},
            {"typed code", kOtherCode, QString(),
             QStringLiteral("the code %1 has not been entered").arg(kOtherCode)},
        };
        for (const char* setup : {"default", "qj-barcode", "generic"})
            for (const auto& [input, typed, picked, refusal] : inputs)
                QTest::addRow("%s: transcription sale, order T2600022, %s", setup, input)
                    << QString::fromLatin1(input) << typed << picked << refusal;
    }

    void saleScans() {
        QFETCH(QString, input);
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(QString, refusal);
        const QString order = QStringLiteral("T2600022");
        const bool notEntered = input == QLatin1String("typed code");
        QStringList problems, said, lists;
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            said << call.prompt;
            if (call.prompt == posting::kUnsavedEntryPrompt) return int(ui::vbYes);
            return int(call.buttons() == ui::vbOKOnly  ? ui::vbOK
                       : call.buttons() == ui::vbYesNo ? ui::vbNo
                                                       : ui::vbCancel);
        });
        QString pickCode;
        bool screenShown = false;
        // The drug list the input opens: the item to pick, if any.
        const auto onList = [&](ui::Form& list) {
            lists << pickCode;
            if (pickCode.isEmpty() || !pickFromList(list, pickCode))
                problems << QStringLiteral("a list opened (%1)").arg(list.window()->windowTitle());
        };
        ui::setModalHandler([&](ui::Form& form) {
            if (screenShown) {
                if (form.formName() == QLatin1String("frmDrugList"))
                    onList(form);
                else if (form.formName() != QLatin1String("frmListDrugs"))
                    problems << form.formName() + QStringLiteral(" was shown");
                if (form.isLoaded()) form.window()->close();
                return;
            }
            screenShown = true;
            QWidget* w = form.window();
            ui::FlexGrid* g = lookAt(form);
            const int other = g ? lineOf(g, QStringLiteral("T2600021")) : 0;
            const int row = g ? lineOf(g, order) : 0;
            if (!row || !other) {
                problems << QStringLiteral("the screen does not show both orders");
                form.Unload();
                return;
            }
            // The amoxicillin order by its box.
            editAt(w, other, 1);
            typeAndEnter(w, QStringLiteral("4800016110016"));
            if (g->TextMatrix(other, 1).trimmed() != QLatin1String("AMOX500"))
                problems << QStringLiteral("the amoxicillin box did not fill its order");

            // The input on the paracetamol order.
            editAt(w, row, 1);
            const int saidBefore = int(said.size());
            if (notEntered) {
                typeAndEnter(w, kSaleBox);
                editAt(w, row, 1);
                editor(w)->setFocus();
                editor(w)->selectAll();
                QTest::keyClicks(editor(w), typed);
                settle();
            } else {
                pickCode = picked;
                typeAndEnter(w, typed);
            }
            const bool filled =
                g->TextMatrix(row, 1).trimmed() == kSaleItem && g->TextMatrix(row, 20).isEmpty();
            const bool refusedHere = !refusal.isEmpty() && !notEntered;
            if (filled == refusedHere)
                problems << QStringLiteral("the order shows \"%1 %2\"")
                                .arg(g->TextMatrix(row, 1), g->TextMatrix(row, 2));
            if (refusedHere) {
                if (!said.mid(saidBefore).join(QLatin1Char('\n')).contains(refusal))
                    problems << QStringLiteral("not told \"%1\"").arg(refusal);
                if (g->TextMatrix(row, 20) != QLatin1String("*"))
                    problems << QStringLiteral("the refused item took the order");
                // The order's own box settles it.
                editAt(w, row, 1);
                typeAndEnter(w, kSaleBox);
            } else if (!notEntered && said.size() > saidBefore) {
                problems << QStringLiteral("told: ") + said.mid(saidBefore).join(QStringLiteral(" / "));
            }
            if (picked.isEmpty() != lists.isEmpty())
                problems << (picked.isEmpty() ? QStringLiteral("a list opened")
                                              : QStringLiteral("no list opened"));

            auto* cash = w->findChild<QLineEdit*>(QStringLiteral("txtCash"));
            if (!notEntered && cash) {
                cash->setFocus();
                settle();
                testsupport::type(QStringLiteral("5000"));
                press(Qt::Key_Return);
            }
            clickButton(w, QStringLiteral("cmdPrintSave"));
            if (notEntered && !said.join(QLatin1Char('\n')).contains(refusal))
                problems << QStringLiteral("Print was not refused: \"%1\"").arg(refusal);
            if (form.isLoaded()) {
                form.Unload();
                if (form.isLoaded()) form.window()->close();
            }
        });
        ui::openScreen(QStringLiteral("frmEntryCash"),
                       {{QStringLiteral("RoomID"), QStringLiteral("201-A")},
                        {QStringLiteral("IDNum"), QStringLiteral("26001001")}});
        settle();
        if (!screenShown) problems << QStringLiteral("the screen did not open");

        // What the sale left: the order sold as paracetamol 500 and the
        // receipt naming it, or (Print refused) nothing.
        const QString sold =
            text(c(),
                 QStringLiteral("SELECT COALESCE(MAX(ItemID), '') FROM Inventory.tbPharmaCashStockCard "
                                "WHERE RequestNum = ?"),
                 {order});
        const QString status = requestStatus(c(), QStringLiteral("Inventory.tbInvPrescription"), order);
        if (sold != (notEntered ? QString() : kSaleItem)) problems << QStringLiteral("sold \"%1\"").arg(sold);
        if (status.isEmpty() != notEntered) problems << QStringLiteral("the order is \"%1\"").arg(status);
        const QStringList printed = spooledPdfs(tdb->spoolFolder());
        if (notEntered != printed.isEmpty())
            problems << QStringLiteral("%1 printed").arg(printed.size());
        else if (!notEntered) {
            const QString receipt = pdfText(QDir(tdb->spoolFolder()).filePath(printed.first()));
            if (!receipt.contains(QLatin1String("Paracetamol")))
                problems << QStringLiteral("the receipt does not name Paracetamol");
            // Who received the money, by name, as the charge slips name
            // their dispenser.
            if (slipField(receipt, QStringLiteral("Received by:")) != QLatin1String("Maria L. Santos"))
                problems << QStringLiteral("the receipt's Received by: \"%1\"")
                                .arg(slipField(receipt, QStringLiteral("Received by:")));
        }
        if (!problems.isEmpty()) problems << QStringLiteral("messages: ") + said.join(QStringLiteral(" / "));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }
};

PHARMACY_TEST_MAIN(tst_scantour)
#include "tst_scantour.moc"
