// The path tour: the demo hospital in each of its set-ups, every node of
// the main window's tree whose patients open a screen (as the running
// window shows them, so a node added to the tree is toured without a word
// here).  For the first patient of the node's list: the screen opens on
// that patient, shows every open line the list's row stands for, and saves
// one line where the screen saves: the line is posted and its request
// closed, the lines left waiting stay open.

#include <QCheckBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "core/frmUserSetting.h"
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

// A double-click on a row of the main window's patient list, as the
// pharmacist opens the patient's screen.
void openRow(ui::FlexGrid* list, int row) {
    list->setRow(row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualRect(list->model()->index(row - 1, 1)).center());
    settle();
}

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

// ---- The rights: every way to a command a right gates.

// A way to a command, as the pharmacist takes it: a menu entry, a key, a
// toolbar button or an entry of its drop-down, the double-click on a
// list's patient (the tree's node first), and the announcer's and the
// pending strip's jump to the in-patients, followed by the double-click.
struct Way {
    enum Kind { Menu, Key, Button, DropDown, List, Announcer, Strip } kind;
    QString label;
    QString entry = {};  // Menu
    QKeySequence key = {};
    int button = 0;     // Button, DropDown
    int dropEntry = 0;  // DropDown
    QString node = {};  // List: the node whose patients it opens
};

// Whether a menu entry shows in the menus (it and every menu above it are
// shown) and, with `enabledToo`, can be chosen there (a disabled menu
// opens no submenu).
bool inTheMenus(frmPharma& w, const QString& entry, bool enabledToo) {
    for (const mainwindow::MenuEntryDef* e = mainwindow::findMenuEntry(entry); e;
         e = e->parent ? mainwindow::findMenuEntry(QLatin1String(e->parent)) : nullptr) {
        const QAction* a = w.menuEntry(QString::fromLatin1(e->name));
        if (!a || !a->isVisible() || (enabledToo && !a->isEnabled())) return false;
    }
    return true;
}

// The menu entries at or below `entry` that open a screen modally.
QStringList screenEntriesBelow(const QString& entry) {
    QStringList out;
    for (const mainwindow::MenuEntryDef& e : mainwindow::MenuEntries()) {
        bool below = false;
        for (const mainwindow::MenuEntryDef* p = &e; p && !below;
             p = p->parent ? mainwindow::findMenuEntry(QLatin1String(p->parent)) : nullptr)
            below = entry == QLatin1String(p->name);
        const mainwindow::Command* c = mainwindow::findCommand(QString::fromLatin1(e.name));
        if (!below || !c || c->modeless) continue;
        // The window's own procedures that open a modal screen: the
        // requests' dispatch and the drug list.
        const bool procedureOpens = c->handler && (c->entry == QLatin1String("mnuPending") ||
                                                   c->entry == QLatin1String("mnuAutoDispense") ||
                                                   c->entry == QLatin1String("mnuDrugsInquiry"));
        if (!c->screen.isEmpty() || procedureOpens) out << c->entry;
    }
    return out;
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

    // ---- The rights tour's hands.

    // What the modal windows do while a way is taken: a log-on, the shift,
    // User Settings are answered by the plan; anything else is the screen
    // the way opened, closed at once.
    QStringList opened_;
    QStringList plan_;  // "logon=2001/SUPER", "shift", "rights=1001:canX=0", ...
    QStringList problems_;

    void installHands() {
        ui::setMsgBoxHandler([this](const ui::MsgBoxCall& call) {
            // The screen a way opened is closed at once, its lines as they
            // came.
            if (call.prompt == posting::kUnsavedEntryPrompt) return int(ui::vbYes);
            said_ << call.prompt;
            return int(call.buttons() == ui::vbOKOnly  ? ui::vbOK
                       : call.buttons() == ui::vbYesNo ? ui::vbNo
                                                       : ui::vbCancel);
        });
        ui::setModalHandler([this](ui::Form& form) {
            const QString name = form.formName();
            if (name == QLatin1String("frmLogOff") || name == QLatin1String("frmShift") ||
                name == QLatin1String("frmUserSetting")) {
                if (plan_.isEmpty() || !plan_.first().startsWith(kPlanOf.value(name))) {
                    problems_ << name + QStringLiteral(" was shown unplanned");
                } else {
                    answer(form, plan_.takeFirst());
                }
            } else {
                opened_ << name;
            }
            if (form.isLoaded()) {
                form.Unload();
                if (form.isLoaded()) form.window()->close();
            }
        });
    }
    QStringList said_;
    const QHash<QString, QString> kPlanOf = {{QStringLiteral("frmLogOff"), QStringLiteral("logon=")},
                                             {QStringLiteral("frmShift"), QStringLiteral("shift")},
                                             {QStringLiteral("frmUserSetting"), QStringLiteral("rights=")}};

    void answer(ui::Form& form, const QString& step) {
        const QString what = step.section(QLatin1Char('='), 1);
        if (step.startsWith(QLatin1String("logon="))) {
            typeInto(form, QStringLiteral("txtEmplNo"), what.section(QLatin1Char('/'), 0, 0));
            typeInto(form, QStringLiteral("txtPassword"), what.section(QLatin1Char('/'), 1));
            click(form, QStringLiteral("Image1(0)"));
        } else if (step == QLatin1String("shift")) {
            // XEF names the shift's checker.
            if (mdlMain::gClientName == QLatin1String("XEF"))
                typeInto(form, QStringLiteral("txtCheckerID"), QStringLiteral("2001"));
            click(form, QStringLiteral("cmdOK"));
        } else {
            // "rights=1001:canX=0": the employee's box of the right set, saved.
            const QString employee = what.section(QLatin1Char(':'), 0, 0);
            const QString column = what.section(QLatin1Char(':'), 1).section(QLatin1Char('='), 0, 0);
            const bool on = what.endsWith(QLatin1String("=1"));
            typeInto(form, QStringLiteral("txtSearch"), employee);
            auto* g = form.control<ui::FlexGrid>(QStringLiteral("grdList"));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                              g->visualRect(g->model()->index(0, 1)).center());
            for (const frmUserSetting::Right& r : frmUserSetting::rights())
                if (column == QLatin1String(r.column)) {
                    auto* box = form.control<QCheckBox>(QString::fromLatin1(r.checkBox));
                    if (box->isChecked() != on) click(form, QString::fromLatin1(r.checkBox));
                }
            click(form, QStringLiteral("cmdSave"));
            click(form, QStringLiteral("cmdClose"));
        }
    }

    // Runs `steps` of the plan through `act` (the key or command that
    // opens the first of them); each must be answered.
    void planned(const QStringList& steps, const std::function<void()>& act) {
        plan_ = steps;
        act();
        settle();
        if (!plan_.isEmpty()) problems_ << QStringLiteral("not shown: ") + plan_.join(QLatin1Char(','));
        plan_.clear();
    }

    // The ways to the commands the right `column` gates, as the window
    // offers them: first those that act on the list as it stands (the
    // menus, keys and buttons), then the lists' double-clicks and the jumps,
    // which click the tree.
    QList<Way> waysOf(frmPharma& w, const QString& column) {
        QList<Way> ways;
        const QString refill = mainwindow::RefillKey(mdlMain::gClientName, mdlMain::gSeparateER);
        const bool requests = column == QLatin1String("canProcessRequest");
        const bool unitDose = column == QLatin1String("canUnitDose");
        for (const mainwindow::RightGate& g : mainwindow::RightGates()) {
            if (column != QLatin1String(g.column)) continue;
            for (const QString& entry : screenEntriesBelow(QString::fromLatin1(g.menuEntry))) {
                if (!inTheMenus(w, entry, false)) continue;
                ways << Way{Way::Menu, QStringLiteral("the menu's ") + entry, entry};
                if (const mainwindow::MenuEntryDef* e = mainwindow::findMenuEntry(entry); e && e->shortcut)
                    ways << Way{Way::Key,
                                QString::fromLatin1(e->shortcut),
                                {},
                                QKeySequence(QString::fromLatin1(e->shortcut))};
            }
            // The buttons the right gates, and those that run a command of
            // its menu.
            QList<int> buttons = g.toolbarButtons;
            const QStringList entries = screenEntriesBelow(QString::fromLatin1(g.menuEntry));
            for (const mainwindow::ToolbarButtonDef& b : mainwindow::ToolbarButtons())
                if (!buttons.contains(b.index) &&
                    ((b.command && entries.contains(QLatin1String(b.command))) ||
                     (b.commandOut && entries.contains(QLatin1String(b.commandOut)))))
                    buttons << b.index;
            for (int index : std::as_const(buttons)) {
                if (!w.toolbarButton(index) || !w.toolbarButton(index)->isVisible()) continue;
                ways << Way{Way::Button, QStringLiteral("toolbar button %1").arg(index), {}, {}, index};
                for (const mainwindow::ToolbarButtonDef& b : mainwindow::ToolbarButtons())
                    if (b.index == index && b.dropDownIn)
                        for (int entry : {1, 2})
                            ways << Way{Way::DropDown,
                                        QStringLiteral("toolbar button %1's entry %2").arg(index).arg(entry),
                                        {},
                                        {},
                                        index,
                                        entry};
            }
        }
        // The lists whose patients the right opens, one node per screen.
        if (requests || unitDose) {
            QSet<int> taken;
            for (QTreeWidgetItemIterator it(w.control<QTreeWidget>(QStringLiteral("treCategory"))); *it;
                 ++it) {
                const QString parent =
                    (*it)->parent() ? (*it)->parent()->data(0, Qt::UserRole).toString() : QString();
                const auto command = int(mainwindow::DispatchFor(parent, refill, true, true));
                const auto without = int(mainwindow::DispatchFor(parent, refill, !requests, !unitDose));
                if (command == int(mainwindow::ListCommand::None) || without == command ||
                    taken.contains(command))
                    continue;
                taken.insert(command);
                const QString key = (*it)->data(0, Qt::UserRole).toString();
                ways << Way{Way::List, QStringLiteral("the list of ") + nodePath(*it), {}, {}, 0, 0, key};
            }
        }
        // The window's own key of the drug inquiry, and the jumps to the
        // in-patients' requests.
        if (column == QLatin1String("canDrugInquiry"))
            ways << Way{Way::Key, QStringLiteral("F5"), {}, QKeySequence(Qt::Key_F5)};
        if (requests) {
            ways << Way{Way::Announcer, QStringLiteral("Peedy's double-click, then the list")};
            ways << Way{Way::Strip, QStringLiteral("the pending strip's In-Patient, then the list")};
        }
        return ways;
    }

    // The list's row a way opens its screen on: found while the right is
    // granted (the first patient whose screen opens), kept for the rest.
    QHash<QString, int> rowOf_;

    // Takes a way; answers the screens it opened.
    QStringList take(frmPharma& w, const Way& way) {
        auto* tree = w.control<QTreeWidget>(QStringLiteral("treCategory"));
        ui::FlexGrid* list = w.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
        screenWindow = w.window();
        settle();
        const auto doubleClick = [&](int row) {
            if (row >= 1 && row < list->Rows()) openRow(list, row);
        };
        const auto onPatients = [&](const QString& key) {
            tree->setCurrentItem(w.node(key));
            settle();
            list->setFocus();
            list->setRow(rowOf_.value(key, 1));
            settle();
        };
        opened_.clear();
        switch (way.kind) {
            case Way::List: {
                onPatients(way.node);
                if (rowOf_.contains(way.node)) {
                    doubleClick(rowOf_.value(way.node));
                    break;
                }
                for (int r = 1;
                     r < list->Rows() && opened_.isEmpty() && !list->TextMatrix(r, 1).trimmed().isEmpty();
                     ++r) {
                    doubleClick(r);
                    if (!opened_.isEmpty()) rowOf_.insert(way.node, r);
                }
                break;
            }
            case Way::Menu:
            case Way::Key:
            case Way::Button:
            case Way::DropDown: {
                // The request commands act on the in-patients' patient.
                onPatients(QStringLiteral("_1.1"));
                if (way.kind == Way::Menu) {
                    if (inTheMenus(w, way.entry, true)) w.menuEntry(way.entry)->trigger();
                } else if (way.kind == Way::Key) {
                    QTest::keySequence(list, way.key);
                } else {
                    auto* button =
                        qobject_cast<QToolButton*>(w.control<QToolBar>(QStringLiteral("tbrPharma"))
                                                       ->widgetForAction(w.toolbarButton(way.button)));
                    if (way.kind == Way::Button)
                        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
                    else if (button->isEnabled())
                        w.toolbarButton(way.button)->menu()->actions().at(way.dropEntry - 1)->trigger();
                }
                settle();
                break;
            }
            case Way::Announcer:
            case Way::Strip:
                if (way.kind == Way::Announcer)
                    w.agtPeedy_DblClick();
                else
                    w.lblPendingBlackIn_Click();
                settle();
                doubleClick(rowOf_.value(QStringLiteral("_1.1"), 1));
                break;
        }
        return opened_;
    }

    // Every way, with the right as `granted` says: each opens its screen, or
    // none opens anything (and nothing is said).
    QStringList walk(frmPharma& w, const QList<Way>& ways, bool granted, const QString& moment) {
        QStringList wrong;
        for (const Way& way : ways) {
            // An entry the log-on hid (the income summary, by the rights
            // text of whoever logged on) is no way for now.
            if (way.kind == Way::Menu && !inTheMenus(w, way.entry, false)) continue;
            said_.clear();
            const QStringList screens = take(w, way);
            if (granted && screens.isEmpty())
                wrong << QStringLiteral("%1: %2 opened nothing (%3)")
                             .arg(moment, way.label, said_.join(QStringLiteral(" / ")));
            if (!granted && (!screens.isEmpty() || !said_.isEmpty()))
                wrong << QStringLiteral("%1: %2 opened %3 %4")
                             .arg(moment, way.label, screens.join(QLatin1Char(',')),
                                  said_.join(QStringLiteral(" / ")));
        }
        return wrong;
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
            openRow(list, r);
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

    // ---- A senior citizen's request screens, reached from the main
    // window's lists: each opens with the discount box open and Cancel
    // Request disabled (the out-patient grid waits too; the in-patient grid
    // takes the lines, but not Cancel Request); once the percentage is
    // confirmed the grid takes the lines and Cancel Request follows the line
    // at hand, and cancels its request.
    void seniorRequestScreens_data() {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("screen");
        for (const hospitaldb::demo::Setup& s : hospitaldb::demo::setups()) {
            QTest::addRow("%s: in-patient request, Dela Cruz", s.name) << "26001001"
                                                                       << "frmCommEntry";
            QTest::addRow("%s: out-patient request, Santos", s.name) << "26002004B"
                                                                     << "frmCommEntryOP";
        }
    }
    void seniorRequestScreens() {
        QFETCH(QString, patient);
        QFETCH(QString, screen);
        const bool in = screen == QLatin1String("frmCommEntry");
        frmPharma& w = openMainWindow();
        auto* tree = w.control<QTreeWidget>(QStringLiteral("treCategory"));
        ui::FlexGrid* list = w.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
        QStringList problems, said;
        QString opened;
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            said << call.prompt;
            if (call.prompt == requests::kCancelQuestion || call.prompt == posting::kUnsavedEntryPrompt)
                return int(ui::vbYes);
            return int(call.buttons() == ui::vbYesNo ? ui::vbNo : ui::vbOK);
        });
        ui::setModalHandler([&](ui::Form& form) {
            if (!opened.isEmpty() || form.formName() != screen) {
                // A prompt of the screen (the pharmacy of the items), or
                // another screen the list opens: left.
                if (form.formName() == QLatin1String("frmListDrugs")) click(form, QStringLiteral("Command1"));
                if (form.isLoaded()) form.window()->close();
                return;
            }
            opened = form.formName();
            QWidget* win = form.window();
            ui::FlexGrid* g = lookAt(form);
            QPushButton* cancel = button(win, QStringLiteral("cmdCancel"));
            auto* box = win->findChild<QLineEdit*>(QStringLiteral("txtDiscount"));
            if (!win->findChild<QCheckBox*>(QStringLiteral("chkSenior"))->isChecked() || !box->isEnabled())
                problems << QStringLiteral("the discount box is not open");
            if (cancel->isEnabled()) problems << QStringLiteral("Cancel Request is enabled at the opening");
            if (g->isEnabled() != in) problems << QStringLiteral("the grid's state at the opening");
            if (in) {
                editAt(win, 1, 2);
                if (cancel->isEnabled())
                    problems << QStringLiteral("Cancel Request is enabled on a line before the percentage");
            }
            if (!confirmSeniorPercentage(win)) problems << QStringLiteral("no percentage to confirm");
            if (box->isEnabled() || !g->isEnabled())
                problems << QStringLiteral("the percentage confirmed leaves the box open or the grid closed");
            const QString request = g->TextMatrix(1, 10).trimmed();
            editAt(win, 1, 2);
            if (!cancel->isEnabled()) {
                problems << QStringLiteral("Cancel Request is disabled on a line after the percentage");
            } else {
                clickButton(win, QStringLiteral("cmdCancel"));
                if (requestStatus(c(), QStringLiteral("Station.tbNurseCommunicationFile"), request) !=
                    QLatin1String("C"))
                    problems << QStringLiteral("Cancel Request did not cancel %1").arg(request);
                // (With bar-code checking the scan has moved on to the next
                // line, which Cancel Request follows.)
                if (g->TextMatrix(g->Row(), 3) == requests::kCancelled && cancel->isEnabled())
                    problems << QStringLiteral("Cancel Request stays enabled on the cancelled line");
            }
            if (form.isLoaded()) {
                form.Unload();
                if (form.isLoaded()) form.window()->close();
            }
        });
        // The patient as the lists show him: the first node whose list
        // holds him opens his screen.
        for (QTreeWidgetItemIterator it(tree); *it && opened.isEmpty(); ++it) {
            if ((*it)->childCount() > 0) continue;
            tree->setCurrentItem(*it);
            settle();
            for (int r = 1; r < list->Rows() && opened.isEmpty(); ++r) {
                if (list->TextMatrix(r, 1).trimmed() == patient) openRow(list, r);
            }
        }
        ui::setModalHandler({});
        ui::setMsgBoxHandler({});
        closeMainWindow(&w);
        if (opened.isEmpty()) problems << QStringLiteral("no list opens %1's %2").arg(patient, screen);
        if (!problems.isEmpty()) problems << QStringLiteral("messages: ") + said.join(QStringLiteral(" / "));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // ---- A patient whose requests are all served, with transcription
    // notes still open (in a set-up without a unit-dose list no other list
    // holds him): Cash > Transcription Notes lists him, and the toolbar's
    // Transcription Notes button (as the double-click) opens his notes.
    void notesOfAServedPatientStayReachable_data() {
        QTest::addColumn<QString>("patient");
        for (const hospitaldb::demo::Setup& setup : hospitaldb::demo::setups())
            for (const char* patient : {"26001005", "26001007"})
                QTest::addRow("%s: %s", setup.name, patient) << QString::fromLatin1(patient);
    }
    void notesOfAServedPatientStayReachable() {
        QFETCH(QString, patient);
        c().execute(
            QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'P' WHERE IDNum = ?"),
            {patient});
        const QStringList notes = [&] {
            QStringList out;
            for (db::Recordset rs =
                     c().query(QStringLiteral("SELECT RequestNum FROM Inventory.tbInvPrescription "
                                              "WHERE IdNum = ? AND Kind = 'T' AND ") +
                                   kOpen + QStringLiteral(" ORDER BY RequestNum"),
                               {patient});
                 !rs.eof(); rs.moveNext())
                out << rs.text(QStringLiteral("RequestNum")).trimmed();
            return out;
        }();
        QVERIFY2(!notes.isEmpty(), "the demo has no open note of the patient");
        frmPharma& w = openMainWindow();
        auto* tree = w.control<QTreeWidget>(QStringLiteral("treCategory"));
        ui::FlexGrid* list = w.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
        const auto rowOf = [&](const QString& id) {
            for (int r = 1; r < list->Rows(); ++r)
                if (list->TextMatrix(r, 1).trimmed() == id) return r;
            return 0;
        };
        tree->setCurrentItem(w.node(QStringLiteral("_1.1")));
        settle();
        QVERIFY2(!rowOf(patient), "the in-patients' requests still list the patient");
        QTreeWidgetItem* notesNode = w.node(QStringLiteral("_4.4"));
        QVERIFY(notesNode);
        QCOMPARE(nodePath(notesNode), QStringLiteral("Cash > Transcription Notes"));
        tree->setCurrentItem(notesNode);
        settle();
        const int row = rowOf(patient);
        QVERIFY2(row, "Transcription Notes does not list the patient");
        list->setRow(row);
        QStringList shown, said;
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            said << call.prompt;
            return int(ui::vbOK);
        });
        ui::setModalHandler([&](ui::Form& form) {
            shown << form.formName();
            if (auto* g = grid(form.window()))
                for (const QString& note : notes)
                    if (!lineOf(g, note)) shown << QStringLiteral("without ") + note;
            if (form.isLoaded()) form.Unload();
        });
        QVERIFY(w.isButtonAvailable(14));
        QWidget* button =
            w.control<QToolBar>(QStringLiteral("tbrPharma"))->widgetForAction(w.toolbarButton(14));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        settle();
        closeMainWindow(&w);
        QCOMPARE(shown, QStringList{QStringLiteral("frmEntryCash")});
        QCOMPARE(said, QStringList{});
    }

    // ---- The rights: in each set-up, each right's command by every way,
    // granted and removed as the session goes: removed by the supervisor
    // in User Settings for himself (at once) and for the pharmacist, who
    // logs on again after Ctrl+O or the toolbar's Log off; granted again,
    // the pharmacist logs on after Options > Log-Off.
    void rightsPaths_data() {
        QTest::addColumn<QString>("column");
        for (const hospitaldb::demo::Setup& setup : hospitaldb::demo::setups())
            for (const frmUserSetting::Right& r : frmUserSetting::rights())
                QTest::addRow("%s: %s", setup.name, r.caption) << QString::fromLatin1(r.column);
    }
    void rightsPaths() {
        QFETCH(QString, column);
        // The pharmacist holds the right to begin with.
        c().execute(QStringLiteral("UPDATE Inventory.tbPharmaUserSettings SET %1 = 1").arg(column));
        frmPharma& w = openMainWindow();
        problems_.clear();
        rowOf_.clear();
        installHands();
        const QList<Way> ways = waysOf(w, column);
        if (ways.isEmpty()) {
            closeMainWindow(&w);
            QSKIP("no way to a command of this right in this set-up");
        }
        QStringList labels;
        for (const Way& way : ways) labels << way.label;
        qInfo("%s: %s", QTest::currentDataTag(), qPrintable(labels.join(QStringLiteral(", "))));
        // Before each change of the rights the pharmacist clicks the
        // in-patients' requests, whose commands the change must reach
        // without another click.
        auto* tree = w.control<QTreeWidget>(QStringLiteral("treCategory"));
        const auto clickRequests = [&] {
            tree->setCurrentItem(w.node(QStringLiteral("_1")));
            tree->setCurrentItem(w.node(QStringLiteral("_1.1")));
            settle();
        };
        clickRequests();
        QStringList wrong = walk(w, ways, true, QStringLiteral("at log-on"));
        const auto logOff = [&](const QString& how, const QString& employee) {
            const QString as = employee == QLatin1String("2001") ? QStringLiteral("logon=2001/SUPER")
                                                                 : QStringLiteral("logon=1001/PHARMA");
            planned({as, QStringLiteral("shift")}, [&] {
                w.window()->activateWindow();
                if (how == QLatin1String("Ctrl+O"))
                    QTest::keyClick(w.control<QWidget>(QStringLiteral("flexMSHList")), Qt::Key_O,
                                    Qt::ControlModifier);
                else if (how == QLatin1String("toolbar"))
                    w.toolbarButton(12)->trigger();
                else
                    w.menuEntry(QStringLiteral("mnuLogOff"))->trigger();
            });
        };
        const auto userSettings = [&](const QStringList& changes) {
            planned(changes, [&] { w.menuEntry(QStringLiteral("mnuUserSetting"))->trigger(); });
        };
        const QString off = QStringLiteral("=0"), on = QStringLiteral("=1");
        // The supervisor removes the right from himself: at once.
        clickRequests();
        logOff(QStringLiteral("Ctrl+O"), QStringLiteral("2001"));
        clickRequests();
        userSettings({QStringLiteral("rights=2001:") + column + off});
        wrong << walk(w, ways, false, QStringLiteral("removed in User Settings"));
        // And gives it back, removing it from the pharmacist.
        clickRequests();
        userSettings({QStringLiteral("rights=2001:") + column + on});
        wrong << walk(w, ways, true, QStringLiteral("given back in User Settings"));
        clickRequests();
        userSettings({QStringLiteral("rights=1001:") + column + off});
        logOff(QStringLiteral("toolbar"), QStringLiteral("1001"));
        wrong << walk(w, ways, false, QStringLiteral("removed, after the toolbar's Log off"));
        // Given back to the pharmacist.
        logOff(QStringLiteral("Ctrl+O"), QStringLiteral("2001"));
        userSettings({QStringLiteral("rights=1001:") + column + on});
        clickRequests();
        logOff(QStringLiteral("menu"), QStringLiteral("1001"));
        wrong << walk(w, ways, true, QStringLiteral("given back, after Options > Log-Off"));
        wrong << problems_;
        closeMainWindow(&w);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }
};

PHARMACY_TEST_MAIN(tst_pathtour)
#include "tst_pathtour.moc"
