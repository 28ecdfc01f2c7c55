// The path tour: the demo hospital in each of its set-ups, every node of
// the main window's tree whose patients open a screen (as the running
// window shows them, so a node added to the tree is toured without a word
// here).  For the first patient of the node's list: the screen opens on
// that patient, shows every open line the list's row stands for, and saves
// one line where the screen saves: the line is posted and its request
// closed, the lines left waiting stay open.

#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "mainwindow/CategoryTree.h"
#include "mainwindow/PharmaCommands.h"
#include "mainwindow/PharmaMenus.h"
#include "posting/EntryShellRules.h"
#include "requests/RequestActions.h"
#include "tests/app/TourHands.h"
#include "tests/support/DbTestCase.h"
#include "unitdose/frmCommEntryPres.h"

using namespace testsupport;
using namespace tour;

namespace {

// An open line of a screen: its request number and item (or generic).
struct OpenLine {
    QString request;
    QString item;
    bool generic = false;
};

QList<OpenLine> openLines(db::Connection& c, const QString& sql, const db::Params& params) {
    QList<OpenLine> out;
    for (db::Recordset rs = c.query(sql, params); !rs.eof(); rs.moveNext())
        out.append({rs.text(QStringLiteral("k")).trimmed(), rs.text(QStringLiteral("i")).trimmed(),
                    rs.number(QStringLiteral("g")) != 0});
    return out;
}

const QString kOpen = QStringLiteral("COALESCE(TRIM(RecordStatus), '') = ''");

// The lines a screen opened for `patient` (of `station`, for the request
// screens) is to show: what waits of the patient in the screen's table
// (the request screens show a request of an item no longer on file too, to
// be changed or cancelled; the take-home screens pass such items over).
QList<OpenLine> linesToShow(db::Connection& c, ui::Form& form, const QString& patient, const QString& station) {
    const QString onFile = QStringLiteral(" AND EXISTS (SELECT 1 FROM Inventory.tbInvMaster m WHERE m.ItemID = t.ItemID)");
    const QString name = form.formName();
    if (name == QLatin1String("frmCommEntry") || name == QLatin1String("frmCommEntryOP"))
        return openLines(
            c,
            QStringLiteral(
                "SELECT RequestNum AS k, ItemID AS i, IsGeneric AS g FROM Station.tbNurseCommunicationFile t "
                "WHERE IDNum = ? AND StationID = ? AND ") +
                kOpen + QStringLiteral(" ORDER BY RequestNum"),
            {patient, station});
    if (name == QLatin1String("frmCommEntryPres")) {
        if (static_cast<takehome::frmCommEntryPres&>(form).isHomeMed)
            return openLines(c,
                             QStringLiteral("SELECT RequestNum AS k, ItemID AS i, 0 AS g FROM Station.tbNurseHomeMeds t WHERE IdNum = ? "
                                            "AND ") +
                                 kOpen + onFile + QStringLiteral(" ORDER BY RequestNum"),
                             {patient});
        return openLines(c,
                         QStringLiteral("SELECT RequestNum AS k, ItemID AS i, 0 AS g FROM Inventory.tbInvPrescription t WHERE "
                                        "IdNum = ? AND Kind = 'R' AND ") +
                             kOpen + onFile + QStringLiteral(" ORDER BY RequestNum"),
                         {patient});
    }
    if (name == QLatin1String("frmUDEntry"))
        // The oral drugs' standing orders (All shows the injectables too).
        return openLines(c,
                         QStringLiteral("SELECT OrderNum AS k, ItemID AS i, 0 AS g FROM Station.tbNurseUnitDose t WHERE IdNum = ? "
                                        "AND ") +
                             kOpen +
                             QStringLiteral(" AND EXISTS (SELECT 1 FROM Inventory.tbInvMaster m WHERE m.ItemID = "
                                            "t.ItemID AND m.OralOrInjectible = 'O') ORDER BY OrderNum"),
                         {patient});
    if (name == QLatin1String("frmEntryCash"))
        return openLines(c,
                         QStringLiteral("SELECT RequestNum AS k, GenericID AS i, 1 AS g FROM Inventory.tbInvPrescription t WHERE "
                                        "IdNum = ? AND Kind <> 'R' AND COALESCE(isAssessed, 0) = 0 AND ") +
                             kOpen + QStringLiteral(" ORDER BY RequestNum"),
                         {patient});
    return {};
}

// The table a screen's requests wait in.
QString requestTable(ui::Form& form) {
    const QString name = form.formName();
    if (name == QLatin1String("frmCommEntryPres"))
        return static_cast<takehome::frmCommEntryPres&>(form).isHomeMed ? QStringLiteral("Station.tbNurseHomeMeds")
                                                                        : QStringLiteral("Inventory.tbInvPrescription");
    return QStringLiteral("Station.tbNurseCommunicationFile");
}

// The work screens the menus open, with the screen's own look-up on a demo
// number: the box it is typed in.  The report dialogs and lists the menus
// open are no work screens.  A menu entry that opens a screen in neither
// list fails the tour until it is given its look-up here.
// Where the tour also saves, the boxes filled after the look-up (name=value,
// each with Enter) and the one line charged: code, dosage, quantity.
struct LookUp {
    const char* screen;
    const char* box;
    const char* number;
    QStringList boxes = {};
    const char* code = "";
    const char* dosage = "";
    const char* quantity = "";
};
const LookUp kLookUps[] = {
    {"frmEntry", "txtFind", "26001001", {}, "14004", "TID", "2"},
    {"frmEntryOP", "txtHospNum", "26002001B", {"txtDocCode=D0031", "txtAcctNum=C-SMC"}, "14004", "TID", "3"},
    {"frmEmployee", "txtHospNum", "26002006B"},
    {"frmEntryMarkup", "txtFind", "26001001"},
    {"frmEntryOPMarkUp", "txtHospNum", "26002001B"},
    {"frmReturn", "txtFind", "26001001"},
    {"frmReturnOP", "txtFind", "26002002B"},
    {"frmReturnCash", "txtORNumber", "PH00004504"},
    {"frmCashReplace", "txtORNumber", "PH00004503"},
    {"frmCashEntry", "txtIdNumber", "26001001"},
};
const char* const kNoWorkScreens[] = {"frmReports",        "frmReportsRange",  "frmReportDateRange",
                                      "frmStationDate",    "frmPostedDrugs",   "frmDispReport",
                                      "frmEmployeeReport", "frmCardTransactions", "frmVerification",
                                      "frmListPosted",     "frmListPostedOP"};

const LookUp* lookUpOf(const QString& screen) {
    for (const LookUp& l : kLookUps)
        if (screen == QLatin1String(l.screen)) return &l;
    return nullptr;
}

// The hospital number of an admission or a visit.
QString hospitalNumberOf(db::Connection& c, const QString& number) {
    return tour::text(c,
                      QStringLiteral("SELECT HospNum FROM Patient_Data.tbPatient WHERE IdNum = ? UNION SELECT "
                                     "HospNum FROM Patient_Data.tbOutPatient WHERE IdNum = ?"),
                      {number, number});
}

// The patient's last name, of an admission or a visit.
QString lastNameOf(db::Connection& c, const QString& number) {
    return tour::text(c,
                      QStringLiteral("SELECT m.LastName FROM Patient_Data.tbMaster m WHERE m.HospNum IN (SELECT "
                                     "HospNum FROM Patient_Data.tbPatient WHERE IdNum = ? UNION SELECT HospNum FROM "
                                     "Patient_Data.tbOutPatient WHERE IdNum = ?)"),
                      {number, number});
}

}  // namespace

class tst_pathtour : public TourCase {
    Q_OBJECT

    // The nodes of the running main window of a set-up whose patients a
    // double-click opens a screen for.
    QStringList nodesWithScreens(const QString& setup) {
        tdb->reset();
        tdb->loadDemo(1, setup);
        QStringList keys;
        Session s(*tdb);
        startProgram(tdb->connection(), clientReports);
        frmPharma& w = openMainWindow();
        auto* tree = w.control<QTreeWidget>(QStringLiteral("treCategory"));
        const QString refill = mainwindow::RefillKey(mdlMain::gClientName, mdlMain::gSeparateER);
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem* parent = (*it)->parent();
            const QString parentKey = parent ? parent->data(0, Qt::UserRole).toString() : QString();
            if (mainwindow::DispatchFor(parentKey, refill, true, true) != mainwindow::ListCommand::None)
                keys << (*it)->data(0, Qt::UserRole).toString() + QLatin1Char('|') + nodePath(*it);
        }
        closeMainWindow(&w);
        return keys;
    }

    // Hands on a dispensing screen: checks the lines shown against what
    // waits, then leaves one line to post (the first of an item: the others
    // delayed on the request screens), scans it where boxes are scanned,
    // and saves.  Says what went wrong.
    QStringList dispense(ui::Form& form, const QString& patient, const QString& station, QString& saved) {
        QStringList problems;
        QWidget* w = form.window();
        screenWindow = w;
        settle();
        ui::FlexGrid* g = grid(w);
        if (!g) return {QStringLiteral("%1 has no entry grid").arg(form.formName())};
        const QList<OpenLine> lines = linesToShow(c(), form, patient, station);
        if (lines.isEmpty()) problems << QStringLiteral("the demo has no open line for this path");
        for (const OpenLine& l : lines)
            if (!lineOf(g, l.request) && !lineOf(g, l.item))
                problems << QStringLiteral("line %1 (%2) is not shown").arg(l.request, l.item);
        if (!problems.isEmpty()) return problems;
        if (form.formName() == QLatin1String("frmUDEntry")) {
            // The day's doses go under one charge slip.
            const QString count = QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE IdNum = ?");
            const int before = c().scalar(count, {patient}).toInt();
            clickButton(w, QStringLiteral("cmdSave"));
            if (c().scalar(count, {patient}).toInt() <= before) problems << QStringLiteral("Save posted nothing");
            saved = QStringLiteral("the day's doses");
            return problems;
        }
        if (form.formName() == QLatin1String("frmEntryCash")) {
            // Each note's generic given its first item (Enter on Code), the
            // quantity as transcribed, the cash taken, Print/Save.
            for (const OpenLine& l : lines) {
                editAt(w, lineOf(g, l.request), 1);
                press(Qt::Key_Return);
                press(Qt::Key_Return);
            }
            auto* cash = w->findChild<QLineEdit*>(QStringLiteral("txtCash"));
            if (!cash) return {QStringLiteral("frmEntryCash has no txtCash")};
            cash->setFocus();
            settle();
            testsupport::type(QStringLiteral("50000"));
            press(Qt::Key_Return);
            clickButton(w, QStringLiteral("cmdPrintSave"));
            saved = lines.first().request;
            for (const OpenLine& l : lines)
                if (requestStatus(c(), QStringLiteral("Inventory.tbInvPrescription"), l.request).isEmpty())
                    problems << QStringLiteral("the note %1 was not sold").arg(l.request);
            return problems;
        }

        // The line to post.
        const bool requestScreen = form.formName() != QLatin1String("frmCommEntryPres");
        OpenLine chosen;
        for (const OpenLine& l : lines)
            if (!l.generic) {
                chosen = l;
                break;
            }
        if (chosen.request.isEmpty()) return {QStringLiteral("no line of an item to post")};
        // The other lines wait for a later dispensing; a line of an item
        // set to inactive, which holds up the save even delayed, is
        // cancelled.
        if (requestScreen)
            for (const OpenLine& l : lines) {
                if (l.request == chosen.request) continue;
                editAt(w, lineOf(g, l.request), 2);
                const bool inactive =
                    c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvMaster WHERE ItemID = ? AND "
                                              "Status = 1"),
                               {l.item})
                        .toInt() > 0;
                clickButton(w, inactive ? QStringLiteral("cmdCancel") : QStringLiteral("cmdDelay"));
            }
        // With bar-code checking each line to post is scanned: its box, or
        // its code where the item has no bar code.  The take-home screen
        // posts every line.
        if (mdlMain::gCheckBarCode)
            for (const OpenLine& l : lines) {
                if (requestScreen && l.request != chosen.request) continue;
                const int row = lineOf(g, l.request);
                const QString box = barcodeOf(c(), l.item);
                editAt(w, row, 1);
                typeAndEnter(w, box.isEmpty() ? l.item : box);
                if (tick(g, row) != QLatin1String("1"))
                    problems << QStringLiteral("line %1's own %2 did not tick it")
                                    .arg(l.request, box.isEmpty() ? QStringLiteral("code") : QStringLiteral("box"));
            }
        // The in-patient screen saves from a line that was scanned: the
        // pharmacist goes back to it from the line the scan moved on to.
        editAt(w, lineOf(g, chosen.request), 2);
        if (!button(w, QStringLiteral("cmdSave"))->isEnabled()) {
            QStringList cells;
            const int row = lineOf(g, chosen.request);
            for (int col = 0; col < g->Cols(); ++col) cells << g->TextMatrix(row, col);
            problems << QStringLiteral("Save is disabled (line %1: %2)").arg(row).arg(cells.join(QLatin1Char('|')));
            form.Unload();
            return problems;
        }
        clickButton(w, QStringLiteral("cmdSave"));
        saved = chosen.request;
        const QString table = requestTable(form);
        if (requestStatus(c(), table, chosen.request) != QLatin1String("P"))
            problems << QStringLiteral("request %1 was not closed").arg(chosen.request);
        if (postedFor(c(), patient, chosen.request).isEmpty())
            problems << QStringLiteral("nothing posted for %1").arg(chosen.request);
        if (requestScreen)
            for (const OpenLine& l : lines)
                if (l.request != chosen.request &&
                    !QStringList{QString(), QStringLiteral("C")}.contains(requestStatus(c(), table, l.request)))
                    problems << QStringLiteral("the request %1 left waiting was served").arg(l.request);
        return problems;
    }

    // The menu entries of the running main window of a set-up that open a
    // screen, with the screen.
    QStringList menuScreens(const QString& setup) {
        tdb->reset();
        tdb->loadDemo(1, setup);
        QStringList entries;
        Session s(*tdb);
        startProgram(tdb->connection(), clientReports);
        frmPharma& w = openMainWindow();
        for (const mainwindow::Command& command : mainwindow::Commands()) {
            QAction* a = w.menuEntry(command.entry);
            if (command.screen.isEmpty() || !a || !a->isEnabled() || !a->isVisible()) continue;
            QStringList path;
            for (const mainwindow::MenuEntryDef* e = mainwindow::findMenuEntry(command.entry); e;
                 e = e->parent ? mainwindow::findMenuEntry(QLatin1String(e->parent)) : nullptr)
                path.prepend(QString::fromLatin1(e->caption).remove(QLatin1Char('&')));
            entries << command.entry + QLatin1Char('|') + command.screen + QLatin1Char('|') +
                           path.join(QStringLiteral(" > "));
        }
        closeMainWindow(&w);
        return entries;
    }

    // A charge screen's one line, saved: it is posted to the patient.
    QStringList chargeOneLine(ui::Form& form, const LookUp& l, const QString& patient) {
        QWidget* w = form.window();
        for (const QString& b : l.boxes) {
            auto* box = w->findChild<QLineEdit*>(b.section(QLatin1Char('='), 0, 0));
            if (!box) return {QStringLiteral("%1 has no box %2").arg(form.formName(), b)};
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, b.section(QLatin1Char('='), 1));
            settle();
            press(Qt::Key_Return);
        }
        const QString count = QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE IdNum = ? AND ItemID = ?");
        const int before = c().scalar(count, {patient, QString::fromLatin1(l.code)}).toInt();
        clickCell(w, 1, 1);
        typeAndEnter(w, QString::fromLatin1(l.code));
        clickCell(w, 1, 3);
        typeAndEnter(w, QString::fromLatin1(l.dosage));
        clickCell(w, 1, 4);
        typeAndEnter(w, QString::fromLatin1(l.quantity));
        QPushButton* save = button(w, QStringLiteral("cmdSave"));
        if (!save || !save->isEnabled()) {
            QStringList cells;
            for (int col = 0; col < 8; ++col) cells << grid(w)->TextMatrix(1, col);
            return {QStringLiteral("Save is disabled (line 1: %1)").arg(cells.join(QLatin1Char('|')))};
        }
        clickButton(w, QStringLiteral("cmdSave"));
        if (c().scalar(count, {patient, QString::fromLatin1(l.code)}).toInt() <= before)
            return {QStringLiteral("Save posted nothing")};
        return {};
    }

private Q_SLOTS:
    void menuPaths_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("screen");
        for (const hospitaldb::demo::Setup& s : hospitaldb::demo::setups())
            for (const QString& e : menuScreens(QString::fromLatin1(s.name))) {
                const QString screen = e.section(QLatin1Char('|'), 1, 1);
                if (std::find_if(std::begin(kNoWorkScreens), std::end(kNoWorkScreens), [&](const char* n) {
                        return screen == QLatin1String(n);
                    }) != std::end(kNoWorkScreens))
                    continue;
                QTest::addRow("%s: %s", s.name, qPrintable(e.section(QLatin1Char('|'), 2)))
                    << e.section(QLatin1Char('|'), 0, 0) << screen;
            }
    }
    // The menu entry opens its screen, whose own look-up finds the demo's
    // number and shows that patient (or receipt).
    void menuPaths() {
        QFETCH(QString, entry);
        QFETCH(QString, screen);
        const LookUp* lookUp = lookUpOf(screen);
        QVERIFY2(lookUp, qPrintable(screen + QStringLiteral(" has no look-up in the tour")));
        const QString number = QString::fromLatin1(lookUp->number);
        frmPharma& w = openMainWindow();
        QStringList problems, said;
        QString opened;
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            said << call.prompt;
            if (call.prompt == posting::kUnsavedEntryPrompt) return int(ui::vbYes);
            return int(call.buttons() == ui::vbOKOnly  ? ui::vbOK
                       : call.buttons() == ui::vbYesNo ? ui::vbYes
                                                       : ui::vbCancel);
        });
        ui::setModalHandler([&](ui::Form& form) {
            if (!opened.isEmpty()) {
                if (form.formName() == QLatin1String("frmListDrugs")) click(form, QStringLiteral("Command1"));
                if (form.isLoaded()) form.window()->close();
                return;
            }
            opened = form.formName();
            screenWindow = form.window();
            settle();
            auto* box = form.window()->findChild<QLineEdit*>(QString::fromLatin1(lookUp->box));
            if (!box) {
                problems << QStringLiteral("%1 has no box %2").arg(opened, QString::fromLatin1(lookUp->box));
            } else {
                box->setFocus();
                QTest::keyClicks(box, number);
                settle();
                press(Qt::Key_Return);
                const QString shown = shownTexts(form.window());
                if (!shown.contains(number, Qt::CaseInsensitive))
                    problems << QStringLiteral("%1 does not show %2").arg(opened, number);
                const QString name = lastNameOf(c(), number);
                if (!name.isEmpty() && !shown.contains(name, Qt::CaseInsensitive))
                    problems << QStringLiteral("%1 does not show the name %2").arg(opened, name);
                if (*lookUp->code) problems << chargeOneLine(form, *lookUp, number);
            }
            if (form.isLoaded()) {
                form.Unload();
                if (form.isLoaded()) form.window()->close();
            }
        });
        w.menuEntry(entry)->trigger();
        settle();
        if (opened != screen) problems << QStringLiteral("%1 opened, not %2").arg(opened, screen);
        if (!problems.isEmpty()) problems << QStringLiteral("messages: ") + said.join(QStringLiteral(" / "));
        closeMainWindow(&w);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    void treePaths_data() {
        QTest::addColumn<QString>("node");
        for (const hospitaldb::demo::Setup& s : hospitaldb::demo::setups()) {
            const QString setup = QString::fromLatin1(s.name);
            for (const QString& node : nodesWithScreens(setup))
                QTest::addRow("%s: %s (%s)", s.name, qPrintable(node.section(QLatin1Char('|'), 1)),
                              qPrintable(node.section(QLatin1Char('|'), 0, 0)))
                    << node.section(QLatin1Char('|'), 0, 0);
        }
    }
    void treePaths() {
        QFETCH(QString, node);
        frmPharma& w = openMainWindow();
        auto* tree = w.control<QTreeWidget>(QStringLiteral("treCategory"));
        QTreeWidgetItem* item = w.node(node);
        QVERIFY(item);
        // A node that keeps the list (the cash branch's) works on the list
        // shown before it: the in-patients'.
        const QString parentKey = item->parent() ? item->parent()->data(0, Qt::UserRole).toString() : QString();
        if (mainwindow::ReloadRequest(node, item->text(0), parentKey,
                                      item->parent() ? item->parent()->text(0) : QString())
                .loader == mainwindow::Loader::Keep) {
            tree->setCurrentItem(w.node(QStringLiteral("_1.1")));
            settle();
        }
        tree->setCurrentItem(item);
        settle();
        ui::FlexGrid* list = w.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
        QStringList problems;
        QString screen, saved;
        const bool ward = node.startsWith(QLatin1Char('@')) || node.startsWith(QLatin1Char('*'));
        if (ward && (list->Rows() < 2 || list->TextMatrix(1, 1).trimmed().isEmpty())) {
            closeMainWindow(&w);
            QSKIP("nothing waits on this ward in the demo");
        }
        QStringList refused;
        // The first patient of the list whose screen opens: a patient the
        // window refuses (a bill closed, a discharge notice) is passed over,
        // with what it said.
        for (int r = 1; r < list->Rows() && screen.isEmpty() && problems.isEmpty(); ++r) {
            const QString patient = list->TextMatrix(r, 1).trimmed();
            if (patient.isEmpty()) break;
            const QString name = list->TextMatrix(r, 2).trimmed();
            const QString station = list->TextMatrix(r, 5).trimmed();
            QStringList said;
            ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
                said << call.prompt;
                if (call.prompt == requests::kDelayQuestion || call.prompt == requests::kCancelQuestion ||
                    call.prompt == posting::kUnsavedEntryPrompt)
                    return int(ui::vbYes);
                return int(call.buttons() == ui::vbOKOnly  ? ui::vbOK
                           : call.buttons() == ui::vbYesNo ? ui::vbNo
                                                           : ui::vbCancel);
            });
            ui::setModalHandler([&](ui::Form& form) {
                if (!screen.isEmpty()) {
                    // Prompts of the screen: the regular pharmacy as the
                    // source of items; any other is left.
                    if (form.formName() == QLatin1String("frmListDrugs"))
                        click(form, QStringLiteral("Command1"));
                    else if (form.formName() == QLatin1String("frmDrugList"))
                        click(form, QStringLiteral("cmdOK"));
                    else
                        problems << QStringLiteral("%1 was shown").arg(form.formName());
                    if (form.isLoaded()) form.window()->close();
                    return;
                }
                screen = form.formName();
                settle();
                // The screen shows the patient: the number and the name.
                const QString shown = shownTexts(form.window());
                // (the admission or visit, or the person's hospital number)
                const QString hospNum = hospitalNumberOf(c(), patient);
                // The cash sale names its buyer (and the doctor) only.
                const bool nameOnly = screen == QLatin1String("frmEntryCash");
                if (!nameOnly && !shown.contains(patient) && (hospNum.isEmpty() || !shown.contains(hospNum)))
                    problems << QStringLiteral("%1 shows neither %2 nor %3").arg(screen, patient, hospNum);
                const QString lastName = name.section(QLatin1Char(','), 0, 0).trimmed();
                if (!lastName.isEmpty() && !shown.contains(lastName, Qt::CaseInsensitive))
                    problems << QStringLiteral("%1 does not show the name %2").arg(screen, lastName);
                problems << dispense(form, patient, station, saved);
                if (form.isLoaded()) {
                    form.Unload();
                    if (form.isLoaded()) form.window()->close();
                }
            });
            list->setRow(r);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(r - 1, 1)).center());
            settle();
            ui::setModalHandler({});
            ui::setMsgBoxHandler({});
            if (screen.isEmpty()) refused << patient + QStringLiteral(": ") + said.join(QStringLiteral(" / "));
            if (!problems.isEmpty()) problems << QStringLiteral("messages: ") + said.join(QStringLiteral(" / "));
            if (!screen.isEmpty())
                qInfo("%s: %s %s on %s, saved %s", QTest::currentDataTag(), qPrintable(patient), qPrintable(name),
                      qPrintable(screen), qPrintable(saved));
        }
        if (screen.isEmpty() && problems.isEmpty())
            problems << QStringLiteral("no patient of the list opens a screen: ") + refused.join(QStringLiteral("; "));
        if (!refused.isEmpty()) qInfo("passed over: %s", qPrintable(refused.join(QStringLiteral("; "))));
        closeMainWindow(&w);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }
};

PHARMACY_TEST_MAIN(tst_pathtour)
#include "tst_pathtour.moc"
