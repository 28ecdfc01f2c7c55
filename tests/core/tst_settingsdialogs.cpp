// The options dialog, the discount-percentage dialog and the user-rights
// dialog: what they show, what they save (and send), and their failures.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

#include "core/frmBuildDiscount.h"
#include "core/frmOptions.h"
#include "core/frmUserSetting.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/libraries/PharmacyOptions.h"
#include "platform/ui/FlexGrid.h"
#include "tests/core/AccessFixture.h"
#include "tests/support/KeyHands.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace accessfixture;
using namespace mdlMain;

namespace {

// Looks the control up by its object name and reads the text as it stands in the box, unparsed, so
// a test can tell "12.50" from "12.5". The control is dereferenced without a check, so the name
// must be that of a line edit on the form.
QString boxText(ui::Form& f, const char* name) {
    return f.control<QLineEdit>(QString::fromLatin1(name))->text();
}

// The employee list of the user-rights dialog. The helpers below go through it, so the control's
// name stands in one place.
ui::FlexGrid* grid(ui::Form& f) {
    return f.control<ui::FlexGrid>(QStringLiteral("grdList"));
}

// Takes a row as the grid counts it, headings included, and turns it into a model row, which
// leaves the fixed rows out: with one heading row, row 3 is model row 2. The click goes to the
// viewport because visualRect() gives viewport coordinates. The row must be laid out on screen, or
// its rectangle is empty.
void clickRow(ui::Form& f, int row) {
    ui::FlexGrid* g = grid(f);
    const QModelIndex cell = g->model()->index(row - g->FixedRows(), 1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
}

// The list's employee codes, from row 1 down.
QStringList listedCodes(ui::Form& f) {
    QStringList codes;
    // Starts at 1 because row 0 holds the headings. Blank rows are not skipped: a list that was
    // emptied but kept two rows gives two empty strings, not an empty list.
    for (int r = 1; r < grid(f)->Rows(); ++r) codes << grid(f)->TextMatrix(r, 1);
    return codes;
}

// Finds a box by its place in frmUserSetting::rights(), not by name. The tests compare strings
// built in that order with strings read from the table columns, so the two orders must agree. The
// index runs from 0 to 8 and is not checked here.
QCheckBox* right(ui::Form& f, int i) {
    return f.control<QCheckBox>(QString::fromLatin1(frmUserSetting::rights()[size_t(i)].checkBox));
}

// The nine boxes as "100000001".
QString ticks(ui::Form& f) {
    QString s;
    // One character for each box in the order of rights(), so the result can be compared directly
    // with what rightsOf() reads from the table. Anything but a ticked box gives "0".
    for (int i = 0; i < 9; ++i) s += right(f, i)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

}  // namespace

// Drives three modal dialogs as a user would and compares what they show with what ends up in the
// options file, the database and the mdlMain globals. A test prepares the stored state, registers
// a handler under the form's name and calls ShowModal; the handler types, clicks and closes while
// the dialog is open, and the checks on stored results follow once ShowModal has returned.
// Handlers and expected messages must therefore be set up before ShowModal. One database serves
// the whole run and is reset before each test, while the forms are shared instances, so each test
// has to leave its dialog closed.
class TestSettingsDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built on the database object, so it has to go first. Being declared after tdb it would also
    // be destroyed before it, and cleanup() releases it at the end of each test anyway.
    std::unique_ptr<Session> session;
    // Holds the options file of this run, so the tests do not touch the settings of the person
    // running them. The folder is deleted with the test object.
    QTemporaryDir settingsFolder;
    db::Connection& c() { return tdb->connection(); }

    // Writes the options through the same class the dialog uses, so the tests need not know the
    // file's format. The parameters are 16 bits wide: a value outside -32768 to 32767 cannot be
    // prepared this way.
    void storedOptions(qint16 refresh, qint16 discount) {
        PharmacyOptions o;
        o.Save(refresh, discount);
    }
    // Loads into a new object, so the pair comes from what was saved and not from values a dialog
    // still holds in memory. The order is refresh time first, then discount.
    QPair<int, int> optionsOnFile() {
        PharmacyOptions o;
        o.Load();
        return {o.RefreshRate(), o.SCDiscount()};
    }
    // Adds a rights row directly, without the dialog or the procedure. The string must have
    // exactly nine characters, since the statement has ten placeholders and the employee takes the
    // first. The employee number is bound as given, which lets a test store one in capitals with a
    // trailing blank.
    void rightsRow(const QString& employee, const QString& nine) {
        db::Params values{employee};
        // Only the character 1 grants a right; any other is stored as 0.
        for (QChar ch : nine) values << (ch == QLatin1Char('1') ? 1 : 0);
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaUserSettings (EmployeeID, canManualPosting, "
                           "canProcessRequest, canUnitDose, canReturned, canCorrection, canViewPostedMeds, "
                           "canDrugInquiry, canVerification, canViewReport) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
    }
    // Reads the nine rights back as a string in the column order that rightsRow() writes.
    // "100000001" means canManualPosting and canViewReport only.
    QString rightsOf(const QString& employee) {
        const db::Recordset rs = c().query(
            QStringLiteral(
                "SELECT canManualPosting, canProcessRequest, canUnitDose, canReturned, canCorrection, "
                "canViewPostedMeds, canDrugInquiry, canVerification, canViewReport "
                "FROM Inventory.tbPharmaUserSettings WHERE EmployeeID = ?"),
            {employee});
        // An employee without a row must not look like one whose nine rights are 0, so the two
        // give different results: "no row" and "000000000".
        if (rs.eof()) return QStringLiteral("no row");
        QString s;
        for (int i = 0; i < 9; ++i) s += rs.field(i).toInt() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Counts the rows of all employees together. Tests use it after a save to tell an updated row
    // from an added one, which reading a single employee's rights would not show.
    int rightsRows() {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaUserSettings")).toInt();
    }
    // Returns whole rows, so comparing with a list of one row checks the number of rows as well as
    // the rates. The values come as cash, employee, senior citizen, VAT, and the expected lists
    // must keep that order. The query has no ORDER BY, so with two or more rows their order would
    // not be fixed.
    QList<QVariantList> discountRows() {
        QList<QVariantList> rows;
        db::Recordset rs = c().query(
            QStringLiteral("SELECT Cash, Employee, SeniorCitizen, VAT FROM Inventory.tbPharmaDiscountType"));
        for (; !rs.eof(); rs.moveNext())
            rows << QVariantList{rs.number(QStringLiteral("Cash")), rs.number(QStringLiteral("Employee")),
                                 rs.number(QStringLiteral("SeniorCitizen")),
                                 rs.number(QStringLiteral("VAT"))};
        return rows;
    }

private Q_SLOTS:
    void initTestCase() {
        // Set before anything in this class uses PharmacyOptions, because init() already asks for
        // the store's path. The folder exists from the construction of the test object, while the
        // file itself appears only when options are saved.
        qputenv("PHARMACY_SETTINGS", settingsFolder.filePath(QStringLiteral("pharmacy.ini")).toLocal8Bit());
        tdb = std::make_unique<TestDatabase>();
    }
    // Runs before each test and each data row. The database is put back before a session is opened
    // on it, and the options file is deleted so that no row sees what the one before it saved.
    // Where there is no file yet, remove() merely returns false. The mdlMain globals are not set
    // here, so a test that expects them unchanged sets them itself.
    void init() {
        tdb->reset();
        session = std::make_unique<Session>(*tdb);
        QFile::remove(PharmacyOptions::storePath());
    }
    // Qt Test calls this after a failed test too, so the old session is gone before the next
    // init() resets the database under it.
    void cleanup() { session.reset(); }
    // Runs after the last cleanup(), when no session is left that could still refer to the
    // database.
    void cleanupTestCase() { tdb.reset(); }

    // ---- Options

    void optionsShowWhatTheOptionsObjectKeeps() {
        // Two different numbers, so that boxes filled the wrong way round would be noticed.
        storedOptions(15, 12);
        Modals modals;
        modals.on(QStringLiteral("frmOptions"), [](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("Options"));
            QCOMPARE(boxText(f, "txtRefreshRate"), QStringLiteral("15"));
            QCOMPARE(boxText(f, "txtSCDiscount"), QStringLiteral("12"));
            // Escape closes the dialog without saving, which lets ShowModal return.
            pressKey(f, QStringLiteral("txtRefreshRate"), Qt::Key_Escape);
        });
        ui::ShowModal(frmOptions::instance());
        VERIFY_MODALS(modals);
    }

    // The two boxes read their text differently. The refresh box takes free text and the number at
    // its start counts, so " 7 mins" is 7 and "abc" is 0. The discount box does not let letters,
    // blanks or a per cent sign in, so "5 %" arrives as "5" and "twenty" leaves it empty, which is
    // 0.
    void optionsKeepTheNumberEachBoxStandsFor_data() {
        QTest::addColumn<QString>("refreshText");
        QTest::addColumn<QString>("discountText");
        QTest::addColumn<int>("refresh");
        QTest::addColumn<int>("discount");
        QTest::newRow("whole numbers") << "10"
                                       << "20" << 10 << 20;
        // Halves go to the even neighbour, not always up: 12.5 lies between 12 and 13 and becomes
        // 12, while 13.5 lies between 13 and 14 and becomes 14. One row covers both directions,
        // one in each box.
        QTest::newRow("12.5 rounds to the even 12") << "12.5"
                                                    << "13.5" << 12 << 14;
        QTest::newRow("letters only are 0") << "abc"
                                            << "twenty" << 0 << 0;
        QTest::newRow("a blank, 7 and a word") << " 7 mins"
                                               << "5 %" << 7 << 5;
        QTest::newRow("empty boxes") << ""
                                     << "" << 0 << 0;
    }
    void optionsKeepTheNumberEachBoxStandsFor() {
        QFETCH(QString, refreshText);
        QFETCH(QString, discountText);
        QFETCH(int, refresh);
        QFETCH(int, discount);
        // No data row expects the pair 5 and 20, so an OK that saved nothing could not pass the
        // comparison with the file at the end.
        storedOptions(5, 20);
        Modals modals;
        modals.on(QStringLiteral("frmOptions"), [&](ui::Form& f) {
            typeInto(f, QStringLiteral("txtRefreshRate"), refreshText);
            typeInto(f, QStringLiteral("txtSCDiscount"), discountText);
            click(f, QStringLiteral("cmdOK"));
        });
        // Nothing is announced to it with expect(), so this test wants OK to save without showing
        // a message box.
        Messages messages;
        ui::ShowModal(frmOptions::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // OK has to unload the form as well as hide it, since instance() hands out the same object
        // to the next test.
        QVERIFY(!frmOptions::instance().isLoaded());
        // The numbers must arrive in two places: in the globals the running program uses, and in
        // the file the next start reads.
        QCOMPARE(int(gRefreshRate), refresh);
        QCOMPARE(int(gSCDiscount), discount);
        QCOMPARE(optionsOnFile(), qMakePair(refresh, discount));
    }

    void optionsEscapeChangesNothing() {
        storedOptions(5, 20);
        // The globals are set to the stored values by hand, because the checks after the dialog
        // compare them too and an earlier test may have left other numbers in them.
        gRefreshRate = 5;
        gSCDiscount = 20;
        Modals modals;
        modals.on(QStringLiteral("frmOptions"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtRefreshRate"), QStringLiteral("30"));
            typeInto(f, QStringLiteral("txtSCDiscount"), QStringLiteral("25"));
            // Pressed in the box that was just edited, so the test covers leaving with typed but
            // unsaved text in both boxes.
            pressKey(f, QStringLiteral("txtSCDiscount"), Qt::Key_Escape);
        });
        ui::ShowModal(frmOptions::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(int(gRefreshRate), 5);
        QCOMPARE(int(gSCDiscount), 20);
        QCOMPARE(optionsOnFile(), qMakePair(5, 20));
    }

    // A refresh time beyond the options' 16 bits is refused naming the box
    // and its limit (once only "Overflow"); halves round to the even one
    // first, so 32767.5 is 32768.  Nothing is kept, and the box has the
    // focus to put it right.
    void optionsRefuseANumberTheyCannotHold_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // The part shared by the three refusals. It names the box by its caption, so the user can
        // find the one to change.
        const QString box = QStringLiteral("The Comm. File List Refresh Rate cannot be kept: ");
        QTest::newRow("40000") << "40000" << box + "40000 is more than the box takes (at most 32767 mins.).";
        // The limit is checked on the rounded number, 32768, but the message quotes 32767.5, the
        // text the user sees in the box.
        QTest::newRow("32767.5, 32768 once rounded")
            << "32767.5" << box + "32767.5 is more than the box takes (at most 32767 mins.).";
        // The blanks around the number are part of what is typed but not of what the message
        // quotes.
        QTest::newRow("-40000") << " -40000 "
                                << box + "-40000 is less than the box takes (at least -32768 mins.).";
    }
    void optionsRefuseANumberTheyCannotHold() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        storedOptions(5, 20);
        gRefreshRate = 5;
        gSCDiscount = 20;
        Modals modals;
        modals.on(QStringLiteral("frmOptions"), [&](ui::Form& f) {
            typeInto(f, QStringLiteral("txtRefreshRate"), typed);
            // A valid discount beside the refused refresh time. It must not be kept on its own,
            // which is why the checks below look at the discount as well.
            typeInto(f, QStringLiteral("txtSCDiscount"), QStringLiteral("25"));
            {
                // Lives for this one click only, so the count of 1 belongs to the refused OK and
                // the second click further down is not recorded in it.
                MessageLog log;
                click(f, QStringLiteral("cmdOK"));
                QCOMPARE(log.shown.size(), 1);
                QCOMPARE(log.shown[0].prompt, refusal);
                QCOMPARE(log.shown[0].title, QStringLiteral("Message"));
            }
            // Nothing was kept; the dialog is still there to put it right.
            QVERIFY(f.isVisible());
            // The focus was last in the discount box and then went to the button, so finding it
            // here shows that the refusal moved it.
            QCOMPARE(f.window()->focusWidget(), f.control<QLineEdit>(QStringLiteral("txtRefreshRate")));
            // Still 20 although 25 was typed and is valid: the refusal comes before either number
            // is kept.
            QCOMPARE(int(gSCDiscount), 20);
            QCOMPARE(optionsOnFile(), qMakePair(5, 20));
            // 32767 is the largest number 16 signed bits hold, so it marks the edge that is still
            // accepted. The 25 typed earlier is still in its box and is saved along with it, hence
            // the pair 32767 and 25 at the end.
            typeInto(f, QStringLiteral("txtRefreshRate"), QStringLiteral("32767"));
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmOptions::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(optionsOnFile(), qMakePair(32767, 25));
    }

    // The senior-citizen discount takes what every per cent box takes,
    // typed or pasted: digits and one decimal point (a paste that breaks the
    // rule is told, and the box keeps its text).  OK refuses a discount that
    // is no per cent from none to 100, typed, pasted or kept in the options
    // file, naming it, before anything is kept; the dialog stays with the
    // focus on the box.  A per cent is kept as a whole number, halves to the
    // even one.  Val once kept "1d3" as 1000, "-50" as -50 and "&H96" as 150.
    void seniorCitizenDiscountIsAPerCent_data() {
        // One row follows a text from the way it enters the box, through what the box then shows,
        // to what OK does with it. A refused paste and a refused OK share the refusal column and
        // are told apart by their wording in the test function.
        QTest::addColumn<QString>("way");  // "typed", "stored" in the options, or how it is pasted
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");    // the box's text at OK
        QTest::addColumn<QString>("refusal");  // the paste's or OK's; empty: none
        QTest::addColumn<int>("kept");         // the discount after OK (refused: as it was)
        // The options kept: 5 minutes, 20 %.
        const auto notDigit = [](const QString& text, const char* ch) {
            // The character named is the first one in the text that a figure cannot have: for
            // "1e2" it is the e. arg() applies to the literal alone and not to the joined string,
            // so a pasted text containing a place marker would stay as it is.
            return QLatin1Char('"') + text +
                   QStringLiteral(
                       "\" was not pasted: a figure takes only the digits 0 to 9 and one decimal "
                       "point, not \"%1\".")
                       .arg(QLatin1String(ch));
        };
        const auto refused = [](const QString& why) {
            return QStringLiteral("The senior citizen discount cannot be saved: ") + why;
        };
        const QString none;
        // Typing is filtered key by key: the d is dropped and the digits around it stay, which
        // makes 13. The same text pasted would be refused as a whole.
        QTest::newRow("typed 1d3") << "typed"
                                   << "1d3"
                                   << "13" << none << 13;
        QTest::newRow("typed -50") << "typed"
                                   << "-50"
                                   << "50" << none << 50;
        QTest::newRow("typed &H96") << "typed"
                                    << "&H96"
                                    << "96" << none << 96;
        // The second point is dropped and the 0 after it stays, giving "12.50". That is 12.5,
        // which is then rounded to the even 12.
        QTest::newRow("typed 12.5.0: one point, 12") << "typed"
                                                     << "12.5.0"
                                                     << "12.50" << none << 12;
        QTest::newRow("typed 13.5: 14") << "typed"
                                        << "13.5"
                                        << "13.5" << none << 14;
        QTest::newRow("typed 100") << "typed"
                                   << "100"
                                   << "100" << none << 100;
        QTest::newRow("typed nothing: 0") << "typed" << QString() << QString() << none << 0;
        // Rounded first, 100.4 would be 100 and pass. It is refused, so the limit is checked on
        // the figure as typed and the rounding comes afterwards.
        QTest::newRow("typed 100.4") << "typed"
                                     << "100.4"
                                     << "100.4"
                                     << refused(QStringLiteral("100.4 is more than it may be (at most 100)."))
                                     << 20;
        QTest::newRow("typed 150") << "typed"
                                   << "150"
                                   << "150"
                                   << refused(QStringLiteral("150 is more than it may be (at most 100)."))
                                   << 20;
        // A single point breaks no rule while typing, since a figure may begin with one. Only OK
        // can tell that no digit followed.
        QTest::newRow("typed a point alone")
            << "typed"
            << "."
            << "." << refused(QStringLiteral("\".\" is not a figure.")) << 20;
        // A comma before a group of three digits is taken as a thousands separator and removed, so
        // the paste itself succeeds and the box shows 1000. It is OK that refuses it.
        QTest::newRow("Ctrl+V 1,000")
            << "Ctrl+V"
            << "1,000"
            << "1000" << refused(QStringLiteral("1000 is more than it may be (at most 100).")) << 20;
        // The paste is refused as a whole, so the box still shows 20. OK then saves that 20, and
        // the only message is the one about the paste.
        QTest::newRow("Ctrl+V &H64") << "Ctrl+V"
                                     << "&H64"
                                     << "20" << notDigit("&H64", "&") << 20;
        QTest::newRow("Shift+Insert 1e2") << "Shift+Insert"
                                          << "1e2"
                                          << "20" << notDigit("1e2", "e") << 20;
        // Blanks and the line end around a copied cell are trimmed before the text is checked. 7.5
        // lies between 7 and 8 and is rounded to the even 8.
        QTest::newRow("menu a spreadsheet cell, 7.5: 8") << "menu"
                                                         << " 7.5\r\n"
                                                         << "7.5" << none << 8;
        QTest::newRow("drop -5") << "drop"
                                 << "-5"
                                 << "20" << notDigit("-5", "-") << 20;
        // Options kept before the box was checked are shown as they stand
        // and refused as they are.
        QTest::newRow("stored 150") << "stored"
                                    << "150"
                                    << "150"
                                    << refused(QStringLiteral("150 is more than it may be (at most 100)."))
                                    << 150;
        // A minus sign cannot be typed or pasted, but a stored number is shown unfiltered. OK
        // judges the text in the box, finds the sign and quotes the text as no figure, and the
        // file keeps its -5.
        QTest::newRow("stored -5") << "stored"
                                   << "-5"
                                   << "-5" << refused(QStringLiteral("\"-5\" is not a figure.")) << -5;
    }
    void seniorCitizenDiscountIsAPerCent() {
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        QFETCH(int, kept);
        // For the "stored" rows the text itself is the number on file; the others start from 20.
        // That is why a refused OK is expected to leave 150 or -5 for the former and 20 for the
        // latter.
        const qint16 stored = way == QLatin1String("stored") ? qint16(text.toInt()) : qint16(20);
        storedOptions(5, stored);
        gRefreshRate = 5;
        gSCDiscount = stored;
        // A refused paste is recognised by its wording. It does not stop the OK that follows,
        // which saves the unchanged box, so it counts as saved below.
        const bool pasteRefused = refusal.contains(QLatin1String(" was not pasted: "));
        const bool saved = refusal.isEmpty() || pasteRefused;
        Modals modals;
        Messages messages;
        // At most one message is expected in a row. The two kinds differ in the title: capitals
        // for the paste, "Message" for OK.
        if (!refusal.isEmpty())
            messages.expect(refusal, ui::vbExclamation,
                            pasteRefused ? QStringLiteral("MESSAGE") : QStringLiteral("Message"));
        // Carried out of the handler and checked after ShowModal. A failed QCOMPARE or QVERIFY
        // inside the lambda leaves only the lambda, so starting from false makes the test fail if
        // the handler never gets this far.
        bool stayed = false;
        QString focus;
        modals.on(QStringLiteral("frmOptions"), [&](ui::Form& f) {
            // Focus and key input depend on the window being active, so the handler waits for that
            // before it pastes or asks which widget has the focus.
            f.window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            auto* edit = f.control<QLineEdit>(QStringLiteral("txtSCDiscount"));
            if (way == QLatin1String("typed")) {
                typeInto(f, QStringLiteral("txtSCDiscount"), text);
            } else if (way != QLatin1String("stored")) {
                // value() gives a default-made PasteWay for a name that is not listed, without
                // complaint, so a new way in the data needs its entry here.
                const QHash<QString, PasteWay> ways{{"Ctrl+V", PasteWay::CtrlV},
                                                    {"Shift+Insert", PasteWay::ShiftInsert},
                                                    {"menu", PasteWay::Menu},
                                                    {"drop", PasteWay::Drop}};
                edit->setFocus();
                // The paste has to replace the old text. Without the selection, 7.5 would be
                // inserted into the 20 already there and the box would show another figure.
                edit->selectAll();
                paste(edit, text, ways.value(way));
            }
            QCOMPARE(edit->text(), shown);
            // Changed from 5 in every row. A successful OK must keep the 9 and a refused one must
            // leave the 5, which shows that both numbers are kept together or not at all.
            typeInto(f, QStringLiteral("txtRefreshRate"), QStringLiteral("9"));
            click(f, QStringLiteral("cmdOK"));
            if (saved) return;
            stayed = f.isLoaded() && f.isVisible();
            if (!stayed) return;
            // No focus at all gives an empty name, which fails the comparison below instead of
            // crashing on a null pointer.
            focus = f.window()->focusWidget() ? f.window()->focusWidget()->objectName() : QString();
            // A refused OK leaves the dialog open, so the handler has to close it itself for
            // ShowModal to return.
            pressKey(f, QStringLiteral("txtSCDiscount"), Qt::Key_Escape);
        });
        ui::ShowModal(frmOptions::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(!frmOptions::instance().isLoaded());
        QCOMPARE(int(gSCDiscount), kept);
        if (saved) {
            QCOMPARE(optionsOnFile(), qMakePair(9, kept));
            return;
        }
        // Refused: nothing kept, the refresh time neither.
        QVERIFY(stayed);
        QCOMPARE(focus, QStringLiteral("txtSCDiscount"));
        QCOMPARE(int(gRefreshRate), 5);
        QCOMPARE(optionsOnFile(), qMakePair(5, kept));
    }

    // ---- Discount percentages

    void discountsShowTheRowOrZeros_data() {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QStringList>("shown");  // cash, employee, senior, VAT
        // A table without a row is no error: the four boxes show 0, not empty text.
        QTest::newRow("no row") << false << QStringList{"0", "0", "0", "0"};
        QTest::newRow("a row") << true << QStringList{"5", "10", "20", "12.5"};
    }
    void discountsShowTheRowOrZeros() {
        QFETCH(bool, hasRow);
        QFETCH(QStringList, shown);
        // The columns are listed in another order than the boxes: the values 20, 5, 10 and 12.5
        // belong to senior citizen, cash, employee and VAT, so the boxes are expected to read 5,
        // 10, 20 and 12.5.
        if (hasRow)
            c().execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaDiscountType (SeniorCitizen, Cash, Employee, "
                               "VAT) VALUES (20, 5, 10, 12.5)"));
        Modals modals;
        modals.on(QStringLiteral("frmBuildDiscount"), [&](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("BUILD FILE"));
            QCOMPARE((QStringList{boxText(f, "txtCash"), boxText(f, "txtEmployee"), boxText(f, "txtSC"),
                                  boxText(f, "txtVAT")}),
                     shown);
            f.window()->close();
        });
        ui::ShowModal(frmBuildDiscount::instance());
        VERIFY_MODALS(modals);
    }

    void discountsSaveTheNumbersAndClose_data() {
        QTest::addColumn<QStringList>("typed");  // cash, employee, senior, VAT
        QTest::addColumn<QVariantList>("stored");
        QTest::newRow("plain") << QStringList{"5", "10", "20", "12"} << QVariantList{5.0, 10.0, 20.0, 12.0};
        // Rates keep their decimals: 12.50 is stored as 12.5. The options dialog would round the
        // same text to 12, since it keeps whole numbers.
        QTest::newRow("decimals kept")
            << QStringList{"12.50", "7.25", "20", "0.5"} << QVariantList{12.5, 7.25, 20.0, 0.5};
        // "abc" leaves the box empty, which is saved as 0. From " 7 pct" only the 7 gets in, and
        // from "12%" only the 12.
        QTest::newRow("letters, blanks and % are not typed; an empty box is 0")
            << QStringList{"abc", " 7 pct", "", "12%"} << QVariantList{0.0, 7.0, 0.0, 12.0};
    }
    void discountsSaveTheNumbersAndClose() {
        QFETCH(QStringList, typed);
        QFETCH(QVariantList, stored);
        // The row the hospital had; saving leaves one row, the new one.
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaDiscountType (SeniorCitizen, Cash, Employee, VAT) "
                           "VALUES (20, 5, 10, 12)"));
        // Set to the rates of the row above, as if the session had started with them. The checks
        // at the end need these known values to show that saving did not touch them.
        gDiscCash = 5;
        gDiscEmployee = 10;
        gDiscSenior = 20;
        gVATRate = 12;
        Modals modals;
        modals.on(QStringLiteral("frmBuildDiscount"), [&](ui::Form& f) {
            typeInto(f, QStringLiteral("txtCash"), typed[0]);
            typeInto(f, QStringLiteral("txtEmployee"), typed[1]);
            typeInto(f, QStringLiteral("txtSC"), typed[2]);
            typeInto(f, QStringLiteral("txtVAT"), typed[3]);
            click(f, QStringLiteral("cmdSave"));
        });
        Messages messages;
        // Must be announced before the dialog opens, because the message appears while ShowModal
        // is still running.
        messages.expect(QStringLiteral("Data successfully saved."), ui::vbInformation,
                        QStringLiteral("Message"));
        ui::ShowModal(frmBuildDiscount::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(!frmBuildDiscount::instance().isLoaded());
        // The expected list has one row, so this fails both when the old row is left beside the
        // new one and when the rates differ.
        QCOMPARE(discountRows(), QList<QVariantList>{stored});
        // The running session keeps the rates it started with.
        QCOMPARE(gDiscCash, 5.0);
        QCOMPARE(gDiscSenior, 20.0);
    }

    // Each box takes what every per cent box takes, typed or pasted: digits
    // and one decimal point (a paste that breaks the rule is told, and the
    // box keeps its text).  Save refuses a rate that is no per cent from
    // none to 100, typed, pasted or shown from the row, naming its box,
    // before anything is stored; the dialog stays with the focus on that
    // box.  Val once saved "1d3" as 1000, "-50" as -50 and "&H96" as 150.
    void discountRatesArePerCents_data() {
        // Here the box is a column of its own, because the four share their rules but a refusal
        // names each by its own field. The expected rate is a double, as the table keeps decimals.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("way");  // "typed", "stored" in the row shown, or how it is pasted
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");    // the box's text at Save
        QTest::addColumn<QString>("refusal");  // the paste's or the save's; empty: none
        QTest::addColumn<double>("stored");    // the box's rate after Save (a refused save: as it was)
        // The row shown: cash 5, employee 10, senior citizen 20, VAT 12.
        const auto notPasted = [](const QString& text, const QString& why) {
            return QLatin1Char('"') + text + QStringLiteral("\" was not pasted: ") + why;
        };
        // Captures notPasted by reference. Both are locals of this function and the rows are built
        // at once, so the reference stays valid. The two-points row calls notPasted directly,
        // because its reason names no character.
        const auto notDigit = [&notPasted](const QString& text, const char* ch) {
            return notPasted(
                text, QStringLiteral("a figure takes only the digits 0 to 9 and one decimal point, not "
                                     "\"%1\".")
                          .arg(QLatin1String(ch)));
        };
        const auto refused = [](const char* field, const QString& why) {
            return QStringLiteral("The %1 cannot be saved: ").arg(QLatin1String(field)) + why;
        };
        const QString none;
        QTest::newRow("typed 1d3") << "txtCash"
                                   << "typed"
                                   << "1d3"
                                   << "13" << none << 13.0;
        QTest::newRow("typed -50") << "txtEmployee"
                                   << "typed"
                                   << "-50"
                                   << "50" << none << 50.0;
        QTest::newRow("typed &H96") << "txtSC"
                                    << "typed"
                                    << "&H96"
                                    << "96" << none << 96.0;
        // The same typing as in the options test, with another result: the box shows 12.50 and the
        // rate is stored as 12.5, not rounded to 12.
        QTest::newRow("typed 12.5.0: one point") << "txtVAT"
                                                 << "typed"
                                                 << "12.5.0"
                                                 << "12.50" << none << 12.5;
        QTest::newRow("typed 100") << "txtEmployee"
                                   << "typed"
                                   << "100"
                                   << "100" << none << 100.0;
        QTest::newRow("typed nothing: 0") << "txtCash"
                                          << "typed" << QString() << QString() << none << 0.0;
        QTest::newRow("typed 150") << "txtSC"
                                   << "typed"
                                   << "150"
                                   << "150"
                                   << refused("senior citizen discount",
                                              QStringLiteral("150 is more than it may be (at most 100)."))
                                   << 20.0;
        // Just above the limit, to show that the decimals count and the figure is not rounded to
        // 100 before the check.
        QTest::newRow("typed 100.01")
            << "txtVAT"
            << "typed"
            << "100.01"
            << "100.01" << refused("VAT rate", QStringLiteral("100.01 is more than it may be (at most 100)."))
            << 12.0;
        // A 1 and 400 zeros: digits only, so the box accepts it, yet far above the largest double
        // of about 1.8e308. It turns into infinity, and the message says so instead of repeating
        // 401 digits.
        const QString tooMany = QStringLiteral("1") + QString(400, QLatin1Char('0'));
        QTest::newRow("typed 401 digits")
            << "txtCash"
            << "typed" << tooMany << tooMany
            << refused("cash discount", QStringLiteral("it is infinite (inf).")) << 5.0;
        QTest::newRow("Ctrl+V 1d3") << "txtCash"
                                    << "Ctrl+V"
                                    << "1d3"
                                    << "5" << notDigit("1d3", "d") << 5.0;
        QTest::newRow("Ctrl+V -50") << "txtEmployee"
                                    << "Ctrl+V"
                                    << "-50"
                                    << "10" << notDigit("-50", "-") << 10.0;
        QTest::newRow("Ctrl+V &H96") << "txtSC"
                                     << "Ctrl+V"
                                     << "&H96"
                                     << "20" << notDigit("&H96", "&") << 20.0;
        // The "1." at the start would pass, so the character named is the # after it.
        QTest::newRow("Ctrl+V 1.#INF") << "txtCash"
                                       << "Ctrl+V"
                                       << "1.#INF"
                                       << "5" << notDigit("1.#INF", "#") << 5.0;
        QTest::newRow("Ctrl+V Infinity") << "txtVAT"
                                         << "Ctrl+V"
                                         << "Infinity"
                                         << "12" << notDigit("Infinity", "I") << 12.0;
        // A comma counts as a separator only before a group of three digits. After "1," comes a
        // single 5, so the text is refused and not read as 15 or 1.5.
        QTest::newRow("Ctrl+V 1,5") << "txtCash"
                                    << "Ctrl+V"
                                    << "1,5"
                                    << "5" << notDigit("1,5", ",") << 5.0;
        // Each character is allowed here; what breaks the rule is their number, hence another
        // reason than the one about digits. Typing the same text drops the extra point, but a
        // paste is refused whole.
        QTest::newRow("Ctrl+V 12.5.0")
            << "txtVAT"
            << "Ctrl+V"
            << "12.5.0"
            << "12" << notPasted("12.5.0", QStringLiteral("a figure takes one decimal point only.")) << 12.0;
        QTest::newRow("Ctrl+V a spreadsheet cell") << "txtVAT"
                                                   << "Ctrl+V"
                                                   << " 12.5\r\n"
                                                   << "12.5" << none << 12.5;
        // Grouped in threes it is one thousand, which no rate may be.
        QTest::newRow("Ctrl+V 1,000")
            << "txtCash"
            << "Ctrl+V"
            << "1,000"
            << "1000"
            << refused("cash discount", QStringLiteral("1000 is more than it may be (at most 100).")) << 5.0;
        QTest::newRow("Shift+Insert 1e2") << "txtEmployee"
                                          << "Shift+Insert"
                                          << "1e2"
                                          << "10" << notDigit("1e2", "e") << 10.0;
        QTest::newRow("menu &H64") << "txtSC"
                                   << "menu"
                                   << "&H64"
                                   << "20" << notDigit("&H64", "&") << 20.0;
        QTest::newRow("menu 7.25") << "txtEmployee"
                                   << "menu"
                                   << "7.25"
                                   << "7.25" << none << 7.25;
        QTest::newRow("drop -5") << "txtSC"
                                 << "drop"
                                 << "-5"
                                 << "20" << notDigit("-5", "-") << 20.0;
        // A row stored before the boxes were checked is shown as it stands
        // and refused as it is.
        QTest::newRow("stored 1000") << "txtCash"
                                     << "stored"
                                     << "1000"
                                     << "1000"
                                     << refused("cash discount",
                                                QStringLiteral("1000 is more than it may be (at most 100)."))
                                     << 1000.0;
        // The number form of the row is shown with its sign, and Save judges the text, so the
        // message quotes "-50" as no figure instead of calling it below zero.
        QTest::newRow("stored -50") << "txtEmployee"
                                    << "stored"
                                    << "-50"
                                    << "-50"
                                    << refused("employee discount",
                                               QStringLiteral("\"-50\" is not a figure."))
                                    << -50.0;
        // The box shows the large number in exponent form. Its E and plus sign belong to no
        // figure, so it is refused for its form and not for its size.
        QTest::newRow("stored 1e20") << "txtSC"
                                     << "stored"
                                     << "1e20"
                                     << "1E+20"
                                     << refused("senior citizen discount",
                                                QStringLiteral("\"1E+20\" is not a figure."))
                                     << 1e20;
    }
    void discountRatesArePerCents() {
        QFETCH(QString, box);
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        QFETCH(double, stored);
        // The same order as in the row below and in discountRows(), so indexOf() turns a box's
        // name into its place: txtSC is 2, where 20 stands. A name missing here would give -1,
        // which is no valid place.
        const QStringList boxes{"txtCash", "txtEmployee", "txtSC", "txtVAT"};
        QVariantList row{5.0, 10.0, 20.0, 12.0};
        if (way == QLatin1String("stored")) row[boxes.indexOf(box)] = text.toDouble();
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) "
                           "VALUES (?, ?, ?, ?)"),
            row);
        const bool pasted = way != QLatin1String("typed") && way != QLatin1String("stored");
        // A refused paste leaves the box as it was, and that is saved.
        const bool pasteRefused = refusal.contains(QLatin1String(" was not pasted: "));
        const bool saved = refusal.isEmpty() || pasteRefused;
        Modals modals;
        Messages messages;
        // A refused paste leads to two messages in this order: the refusal while pasting, then the
        // success of the save that follows. A refused save has only its own.
        if (pasteRefused) messages.expect(refusal, ui::vbExclamation, QStringLiteral("MESSAGE"));
        if (saved)
            messages.expect(QStringLiteral("Data successfully saved."), ui::vbInformation,
                            QStringLiteral("Message"));
        else
            messages.expect(refusal, ui::vbExclamation, QStringLiteral("Message"));
        bool stayed = false;
        QString focus;
        modals.on(QStringLiteral("frmBuildDiscount"), [&](ui::Form& f) {
            f.window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            auto* edit = f.control<QLineEdit>(box);
            if (way == QLatin1String("typed")) {
                typeInto(f, box, text);
            } else if (pasted) {
                const QHash<QString, PasteWay> ways{{"Ctrl+V", PasteWay::CtrlV},
                                                    {"Shift+Insert", PasteWay::ShiftInsert},
                                                    {"menu", PasteWay::Menu},
                                                    {"drop", PasteWay::Drop}};
                edit->setFocus();
                edit->selectAll();
                paste(edit, text, ways.value(way));
            }
            QCOMPARE(edit->text(), shown);
            click(f, QStringLiteral("cmdSave"));
            // After a successful save the dialog is closing, so the handler leaves the form alone
            // from here on.
            if (saved) return;
            // Refused: nothing sent, the box to put right.
            stayed = f.isLoaded() && f.isVisible();
            if (!stayed) return;
            focus = f.window()->focusWidget() ? f.window()->focusWidget()->objectName() : QString();
            // A refused save keeps the dialog open. Closing the window ends it without another
            // message.
            f.window()->close();
        });
        ui::ShowModal(frmBuildDiscount::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        if (saved) {
            QVERIFY(!frmBuildDiscount::instance().isLoaded());
            // Only the box under test may change. For a refused paste the expected rate is the old
            // one, so the row stays as inserted and the three other rates are checked along with
            // it.
            row[boxes.indexOf(box)] = stored;
            QCOMPARE(discountRows(), QList<QVariantList>{row});
            return;
        }
        QVERIFY(stayed);
        QCOMPARE(focus, box);
        QCOMPARE(discountRows(), QList<QVariantList>{row});
        // Compares the data row with the table as prepared, so that a refused case also states the
        // right old rate: for 150 typed into txtSC it must be 20.
        QCOMPARE(row[boxes.indexOf(box)].toDouble(), stored);
    }

    // The procedure keeps what it is given only when each value is a per
    // cent from none to 100, given as a number or a figure written plainly;
    // anything else is refused, named, and the row stays as it was.
    void theDiscountRowTakesOnlyPerCents_data() {
        QTest::addColumn<QVariantList>("given");  // cash, employee, senior citizen, VAT
        QTest::addColumn<QString>("refusal");     // empty: kept
        const double inf = std::numeric_limits<double>::infinity();
        // Whole numbers and doubles are mixed on purpose, and both ends of the range, 0 and 100,
        // are included because both are allowed.
        QTest::newRow("numbers") << QVariantList{0.0, 10, 20.0, 100.0} << QString();
        // Text is accepted when it is a plain figure. The blanks around the 20 do not make it
        // something else.
        QTest::newRow("figures as text") << QVariantList{"5", "7.25", " 20 ", "12.5"} << QString();
        QTest::newRow("150") << QVariantList{5.0, 10.0, 150.0, 12.0}
                             << "The senior citizen discount cannot be saved: 150 is more than it may be "
                                "(at most 100).";
        // As a number, -50 has a value that can be judged, so the message says it is below zero.
        // The dialog hands over text, where the sign already rules the figure out and the message
        // is a different one.
        QTest::newRow("-50") << QVariantList{5.0, -50.0, 20.0, 12.0}
                             << "The employee discount cannot be saved: it is below zero (-50).";
        QTest::newRow("infinity") << QVariantList{inf, 10.0, 20.0, 12.0}
                                  << "The cash discount cannot be saved: it is infinite (inf).";
        QTest::newRow("NaN") << QVariantList{5.0, 10.0, 20.0, std::nan("")}
                             << "The VAT rate cannot be saved: it is not a number (NaN).";
        // Text VB's Val read as 1000, 1, 100 and 1: told as what it is,
        // quoted, never as a NaN it never was.
        QTest::newRow("1d3 as text") << QVariantList{"1d3", "10", "20", "12"}
                                     << "The cash discount cannot be saved: \"1d3\" is not a figure.";
        QTest::newRow("1.#INF as text")
            << QVariantList{"5", "1.#INF", "20", "12"}
            << "The employee discount cannot be saved: \"1.#INF\" is not a figure.";
        QTest::newRow("&H64 as text") << QVariantList{"5", "10", "&H64", "12"}
                                      << "The senior citizen discount cannot be saved: \"&H64\" is not a "
                                         "figure.";
        // The pair of rows shows that form is checked before size: as text the exponent makes it
        // no figure, while the same amount given as a number gets as far as the comparison with
        // 100.
        QTest::newRow("1e308 as text") << QVariantList{"5", "10", "20", "1e308"}
                                       << "The VAT rate cannot be saved: \"1e308\" is not a figure.";
        QTest::newRow("1e308 as a number") << QVariantList{5.0, 1e308, 20.0, 12.0}
                                           << "The employee discount cannot be saved: 1e+308 is more than it "
                                              "may be (at most 100).";
        QTest::newRow("1,000 as text") << QVariantList{"5", "10", "20", "1,000"}
                                       << "The VAT rate cannot be saved: 1000 is more than it may be (at "
                                          "most 100).";
    }
    void theDiscountRowTakesOnlyPerCents() {
        QFETCH(QVariantList, given);
        QFETCH(QString, refusal);
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) "
                           "VALUES (5, 10, 20, 12)"));
        // Calls the procedure directly, without the dialog, so its own checks are tested and not
        // those of the boxes. failureOf() gives the error's text first, or "<no error>" if the
        // call went through.
        const QString failure =
            failureOf([&] { c().call(QStringLiteral("Inventory..Pharma_InsertDiscountType"), given); }).first;
        QCOMPARE(failure, refusal.isEmpty() ? QStringLiteral("<no error>") : refusal);
        if (!refusal.isEmpty()) {
            // The row prepared above must still be the only one, with its old rates: a refusal may
            // neither replace it nor add to it.
            QCOMPARE(discountRows(), (QList<QVariantList>{{5.0, 10.0, 20.0, 12.0}}));
            return;
        }
        QVariantList kept;
        for (const QVariant& v : given)
            kept << (v.typeId() == QMetaType::QString ? v.toString().toDouble() : v.toDouble());
        QCOMPARE(discountRows(), QList<QVariantList>{kept});
    }

    // The percentages are typed one after the other: Enter moves on from
    // box to box and from VAT to SAVE, saving nothing on the way, and Enter
    // on SAVE saves.
    void discountsAreTypedWithEnter() {
        Modals modals;
        QStringList reached;
        // Starts as true, the failing answer, and focusShown below starts as false for the same
        // reason: if the handler stops early, the checks after the dialog fail.
        bool savedOnTheWay = true;
        bool focusShown = false;
        modals.on(QStringLiteral("frmBuildDiscount"), [&](ui::Form& f) {
            QCOMPARE(f.control<QPushButton>(QStringLiteral("cmdSave"))->text(), QStringLiteral("&SAVE"));
            // Keys go where the dialog's focus is.
            f.window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            // Asks again at each call, because every Enter is supposed to move the focus. A
            // pointer kept from before would go on typing into the old box.
            const auto focus = [&f] { return f.window()->focusWidget(); };
            typeInto(f, QStringLiteral("txtCash"), QStringLiteral("5"));
            // Three rounds: Enter leaves the current box, the name of the one reached is noted,
            // and its new figure is typed. Keys go to whatever has the focus and not to a box by
            // name, so a wrong tab order shows in the names and in the saved rates.
            for (const QString& next : {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("12")}) {
                QTest::keyClick(focus(), Qt::Key_Return);
                reached << focus()->objectName();
                // The boxes open with 0, since the table is empty, and the typed figure has to
                // replace it. The cast keeps this from failing if the focus has landed on
                // something that is not a text box.
                if (auto* typed = qobject_cast<QLineEdit*>(focus())) typed->clear();
                QTest::keyClicks(focus(), next);
            }
            QTest::keyClick(focus(), Qt::Key_Return);
            reached << focus()->objectName();
            // SAVE shows that it has the focus, as the style draws it.
            QStyleOption look;
            // initFrom() copies the widget's present state into the option. The keyboard flag
            // comes from its window and tells whether the focus was last moved by keys, which
            // styles use to decide whether to draw the frame.
            look.initFrom(focus());
            focusShown =
                (look.state & QStyle::State_HasFocus) && (look.state & QStyle::State_KeyboardFocusChange);
            // Taken before the last Enter. The table starts empty, so one row in it or a closed
            // dialog would mean that an earlier Enter had already saved.
            savedOnTheWay = !f.isVisible() || !discountRows().isEmpty();
            QTest::keyClick(focus(), Qt::Key_Return);
        });
        Messages messages;
        messages.expect(QStringLiteral("Data successfully saved."));
        ui::ShowModal(frmBuildDiscount::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(reached, (QStringList{"txtEmployee", "txtSC", "txtVAT", "cmdSave"}));
        QVERIFY(focusShown);
        QVERIFY(!savedOnTheWay);
        QCOMPARE(discountRows(), (QList<QVariantList>{{5.0, 10.0, 20.0, 12.0}}));
    }

    // With no row to show, the boxes stand at 0. Saving them untouched is allowed and creates the
    // first row, so a table without rates is filled in and not refused.
    void discountsFromAnEmptyTableSaveFourZeros() {
        Modals modals;
        modals.on(QStringLiteral("frmBuildDiscount"),
                  [](ui::Form& f) { click(f, QStringLiteral("cmdSave")); });
        Messages messages;
        messages.expect(QStringLiteral("Data successfully saved."));
        ui::ShowModal(frmBuildDiscount::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(discountRows(), (QList<QVariantList>{{0.0, 0.0, 0.0, 0.0}}));
    }

    void discountsCloseAfterAFailedSaveWithoutSuccess() {
        Modals modals;
        MessageLog log;
        modals.on(QStringLiteral("frmBuildDiscount"), [this](ui::Form& f) {
            // Begins only when the dialog is open, so that reading the rates still works and just
            // the save fails. It ends with the handler, which makes the table readable again for
            // the check after ShowModal.
            TableOutage outage(tdb->owner(), QStringLiteral("Inventory"),
                               QStringLiteral("tbPharmaDiscountType"));
            typeInto(f, QStringLiteral("txtCash"), QStringLiteral("7"));
            click(f, QStringLiteral("cmdSave"));
        });
        ui::ShowModal(frmBuildDiscount::instance());
        VERIFY_MODALS(modals);
        // Unlike a refused rate, a failure of the database does not keep the dialog open: it
        // closes, and the typed 7 is lost.
        QVERIFY(!frmBuildDiscount::instance().isLoaded());
        // Only the database's description, in a box titled "Message".
        QCOMPARE(log.shown.size(), 1);
        QCOMPARE(log.shown[0].title, QStringLiteral("Message"));
        QCOMPARE(log.shown[0].style, int(ui::vbOKOnly));
        // The description is the database's own and its wording is not fixed, so the test asks
        // only that there is one and that it does not claim success.
        QVERIFY(log.shown[0].prompt != QStringLiteral("Data successfully saved."));
        QVERIFY(!log.shown[0].prompt.isEmpty());
        QVERIFY(discountRows().isEmpty());
    }

    void discountsThatCannotBeReadAreNotShown() {
        Modals modals;
        MessageLog log;
        {
            // Covers the whole ShowModal call, so reading the rates for the boxes already fails.
            // No handler is registered, because the dialog is not supposed to appear.
            TableOutage outage(tdb->owner(), QStringLiteral("Inventory"),
                               QStringLiteral("tbPharmaDiscountType"));
            ui::ShowModal(frmBuildDiscount::instance());
        }
        VERIFY_MODALS(modals);
        QVERIFY(modals.shown().isEmpty());
        QCOMPARE(log.shown.size(), 1);
        // The program's title, not the "Message" of a failed save: this failure is reported before
        // there is a dialog.
        QCOMPARE(log.shown[0].title, ui::programTitle());
    }

    // ---- User rights

    void userRightsListThePharmacysEmployees() {
        // The third value is the department: 15 for the four employees the list should show and 20
        // for 4001, who must stay out. They are added in an order that is neither that of their
        // names nor of their codes, so the order checked below, 1002, 2001, 1003, 1001, can only
        // come from sorting by name.
        addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"), QStringLiteral("A"),
                    QStringLiteral("Maria L. Santos"), QString(), QString());
        addEmployee(tdb->owner(), QStringLiteral("2001"), QStringLiteral("15"), QStringLiteral("B"),
                    QStringLiteral("Jose P. Reyes"), QStringLiteral("A"), QStringLiteral("S"));
        addEmployee(tdb->owner(), QStringLiteral("1002"), QStringLiteral("15"), QStringLiteral("C"),
                    QStringLiteral("Ana C. Dela Cruz"), QString(), QString());
        addEmployee(tdb->owner(), QStringLiteral("4001"), QStringLiteral("20"), QStringLiteral("D"),
                    QStringLiteral("Rosa M. Bautista"), QString(), QString());
        addEmployee(tdb->owner(), QStringLiteral("1003"), QStringLiteral("15"), QStringLiteral("E"),
                    QStringLiteral("Liza O'Brien Tan"), QString(), QString());
        Modals modals;
        Messages messages;
        modals.on(QStringLiteral("frmUserSetting"), [](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("User Setting"));
            QCOMPARE(grid(f)->FormatString(), frmUserSetting::listFormat());
            QCOMPARE(grid(f)->TextMatrix(0, 1), QStringLiteral("Employee Code "));
            // Every employee of the pharmacy, by name.
            QCOMPARE(listedCodes(f), (QStringList{"1002", "2001", "1003", "1001"}));
            QCOMPARE(grid(f)->TextMatrix(1, 2), QStringLiteral("Ana C. Dela Cruz"));
            QCOMPARE(grid(f)->TextMatrix(1, 0), QString());
            // Each change of the search text searches again.
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("san"));
            QCOMPARE(listedCodes(f), QStringList{"1001"});
            // The same box searches the codes: no name contains "200", but the code 2001 does.
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("200"));
            QCOMPARE(listedCodes(f), QStringList{"2001"});
            // The apostrophe has to reach the query as part of the search text. Taken as the end
            // of a quoted string it would break the statement.
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("o'b"));
            QCOMPARE(listedCodes(f), QStringList{"1003"});
            // Nobody: the list empties under its headings (its rows stay:
            // "z" found two, "zz" and "zzz" nobody).
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("zzz"));
            QCOMPARE(listedCodes(f), (QStringList{QString(), QString()}));
            QCOMPARE(grid(f)->TextMatrix(2, 2), QString());
            QCOMPARE(grid(f)->TextMatrix(0, 2).trimmed(), QStringLiteral("Name"));
            // Another department's employee is not offered.
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("4001"));
            // Joined, because rows may stay behind empty after a search without a match. Only the
            // absence of any code matters here, not the number of rows.
            QCOMPARE(listedCodes(f).join(QString()), QString());
            click(f, QStringLiteral("cmdClose"));
        });
        ui::ShowModal(frmUserSetting::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
    }

    // Typed "%" and "_" match themselves, not any text.
    void userRightsSearchTakesWildcardsAsTyped_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("listed");
        QTest::newRow("percent") << "%"
                                 << "";
        QTest::newRow("underscore") << "_"
                                    << "";
        // Taken as a wildcard, the underscore would stand for any character and 2001 would be
        // listed too, as it contains "200". Taken as typed, only 2_01 matches.
        QTest::newRow("underscore in a code") << "2_0"
                                              << "2_01";
        QTest::newRow("plain") << "200"
                               << "2001";
    }
    void userRightsSearchTakesWildcardsAsTyped() {
        QFETCH(QString, search);
        QFETCH(QString, listed);
        addEmployee(tdb->owner(), QStringLiteral("2001"), QStringLiteral("15"), QStringLiteral("A"),
                    QStringLiteral("Jose P. Reyes"), QString(), QString());
        addEmployee(tdb->owner(), QStringLiteral("2_01"), QStringLiteral("15"), QStringLiteral("B"),
                    QStringLiteral("Relief Staff"), QString(), QString());
        Modals modals;
        modals.on(QStringLiteral("frmUserSetting"), [&](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), search);
            // Joined into one string, so that empty rows left in the grid count as nothing and a
            // second match would still show.
            QCOMPARE(listedCodes(f).join(QString()), listed);
            click(f, QStringLiteral("cmdClose"));
        });
        ui::ShowModal(frmUserSetting::instance());
        VERIFY_MODALS(modals);
    }

    void userRightsShowAndSaveTheClickedEmployeesRights() {
        addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"), QStringLiteral("A"),
                    QStringLiteral("Maria L. Santos"), QString(), QString());
        addEmployee(tdb->owner(), QStringLiteral("123"), QStringLiteral("15"), QStringLiteral("B"),
                    QStringLiteral("Benjie R. Cruz"), QString(), QString());
        addEmployee(tdb->owner(), QStringLiteral("2001"), QStringLiteral("15"), QStringLiteral("C"),
                    QStringLiteral("Jose P. Reyes"), QString(), QString());
        // The pattern is not symmetrical, so reading the columns in reverse order would give a
        // different string.
        rightsRow(QStringLiteral("1001"), QStringLiteral("110101110"));
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaUserSettings (EmployeeID, canManualPosting, "
                           "canProcessRequest) VALUES ('2001', 1, NULL)"));
        Modals modals;
        Messages messages;
        messages.expect(QStringLiteral("Data successfully saved!"), ui::vbOKOnly, QStringLiteral("MESSAGE"));
        modals.on(QStringLiteral("frmUserSetting"), [](ui::Form& f) {
            QCOMPARE(listedCodes(f), (QStringList{"123", "2001", "1001"}));
            // The rows are clicked from the bottom up. The first one is highlighted on opening, so
            // each click here moves to another employee and makes the dialog read the rights anew.
            clickRow(f, 3);
            QCOMPARE(ticks(f), QStringLiteral("110101110"));
            // Rights never filled in are not given.
            clickRow(f, 2);
            QCOMPARE(ticks(f), QStringLiteral("100000000"));
            // An employee without a row has none.
            clickRow(f, 1);
            // Also shows that the ticks of the employee before are taken away: without a row to
            // read, the first box must not stay ticked.
            QCOMPARE(ticks(f), QStringLiteral("000000000"));
            // The first and the last of the nine, so that a shift by one place in the saved values
            // would be seen.
            click(f, QStringLiteral("chkManualPosting"));
            click(f, QStringLiteral("chkViewReport"));
            click(f, QStringLiteral("cmdSave"));
            // Saving rights leaves the dialog open for the next employee, whereas the discount
            // dialog closes after a save.
            QVERIFY(f.isVisible());
            click(f, QStringLiteral("cmdClose"));
        });
        ui::ShowModal(frmUserSetting::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(rightsOf(QStringLiteral("123")), QStringLiteral("100000001"));
        // The employee looked at but not saved keeps the row as it was.
        QCOMPARE(rightsOf(QStringLiteral("1001")), QStringLiteral("110101110"));
    }

    // Rights granted under the number in capitals (an older workstation
    // wrote them so) belong to the employee the password table has in small
    // letters: shown for her, and saved on that one row, which keeps its
    // stored number.  The employee search finds her typed either way.
    void userRightsOfAnEmployeeWhoseRowHoldsAnotherCase() {
        addEmployee(tdb->owner(), QStringLiteral("ph05"), QStringLiteral("15"), QStringLiteral("A"),
                    QStringLiteral("Carmela V. Lim"), QString(), QString());
        addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"), QStringLiteral("B"),
                    QStringLiteral("Maria L. Santos"), QString(), QString());
        // The stored number differs from the employee's code in two ways, in capitals and by a
        // trailing blank. Both have to be ignored in finding the row.
        rightsRow(QStringLiteral("PH05 "), QStringLiteral("101000100"));
        Modals modals;
        Messages messages;
        messages.expect(QStringLiteral("Data successfully saved!"), ui::vbOKOnly, QStringLiteral("MESSAGE"));
        modals.on(QStringLiteral("frmUserSetting"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("PH0"));
            QCOMPARE(listedCodes(f), QStringList{"ph05"});
            clickRow(f, 1);
            QCOMPARE(ticks(f), QStringLiteral("101000100"));
            // The ninth right is added to the three shown, so 101000100 becomes 101000101 and the
            // save can be told from the old row.
            click(f, QStringLiteral("chkViewReport"));
            click(f, QStringLiteral("cmdSave"));
            click(f, QStringLiteral("cmdClose"));
        });
        ui::ShowModal(frmUserSetting::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // A save that did not recognise the stored number would add a row under "ph05", and the
        // count would be 2.
        QCOMPARE(rightsRows(), 1);
        QCOMPARE(rightsOf(QStringLiteral("PH05 ")), QStringLiteral("101000101"));
    }

    void userRightsSelectAllTicksAndUnticksTheNine() {
        addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"), QStringLiteral("A"),
                    QStringLiteral("Maria L. Santos"), QString(), QString());
        rightsRow(QStringLiteral("1001"), QStringLiteral("010000100"));
        Modals modals;
        Messages messages;
        messages.expect(QStringLiteral("Data successfully saved!"));
        modals.on(QStringLiteral("frmUserSetting"), [](ui::Form& f) {
            clickRow(f, 1);
            click(f, QStringLiteral("chkSelectAll"));
            QCOMPARE(ticks(f), QStringLiteral("111111111"));
            click(f, QStringLiteral("chkSelectAll"));
            QCOMPARE(ticks(f), QStringLiteral("000000000"));
            // Ticked but not saved. Showing the employee again further down reads the stored
            // rights, so this tick is not meant to survive.
            click(f, QStringLiteral("chkDrugInquiry"));
            // Showing another employee leaves Select All as it is.
            click(f, QStringLiteral("chkSelectAll"));
            // Clicking the highlighted row again reads the rights from the table: the nine go from
            // all ticked back to 010000100, while Select All stays ticked.
            clickRow(f, 1);
            QVERIFY(f.control<QCheckBox>(QStringLiteral("chkSelectAll"))->isChecked());
            QCOMPARE(ticks(f), QStringLiteral("010000100"));
            // Select All was still ticked, so this click unticks it, and the nine follow its new
            // state whatever they showed before.
            click(f, QStringLiteral("chkSelectAll"));
            QCOMPARE(ticks(f), QStringLiteral("000000000"));
            click(f, QStringLiteral("cmdSave"));
            click(f, QStringLiteral("cmdClose"));
        });
        ui::ShowModal(frmUserSetting::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // Nine zeros and not "no row": taking the rights away is saved in the employee's row,
        // which stays.
        QCOMPARE(rightsOf(QStringLiteral("1001")), QStringLiteral("000000000"));
    }

    // The boxes show, and Save writes, the employee on the highlighted row,
    // whether the highlight came by a click, by the arrow keys, by opening
    // the dialog or by a new search.
    void userRightsFollowTheHighlightedEmployee() {
        addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"), QStringLiteral("A"),
                    QStringLiteral("Maria L. Santos"), QString(), QString());
        addEmployee(tdb->owner(), QStringLiteral("2001"), QStringLiteral("15"), QStringLiteral("B"),
                    QStringLiteral("Jose P. Reyes"), QString(), QString());
        // The two employees have opposite rights, so boxes filled from the wrong row would differ
        // in all nine places.
        rightsRow(QStringLiteral("1001"), QStringLiteral("000000000"));
        rightsRow(QStringLiteral("2001"), QStringLiteral("111111111"));
        Modals modals;
        Messages messages;
        // The two messages are expected in this order: the save for 1001 succeeds, and the later
        // one, tried while the search finds nobody, only asks for a selection.
        messages.expect(QStringLiteral("Data successfully saved!"), ui::vbOKOnly, QStringLiteral("MESSAGE"));
        messages.expect(QStringLiteral("Please select an employee from the list."), ui::vbInformation,
                        QStringLiteral("MESSAGE"));
        modals.on(QStringLiteral("frmUserSetting"), [](ui::Form& f) {
            // Opening highlights Jose (row 1) and shows his rights.
            QCOMPARE(grid(f)->Row(), 1);
            QCOMPARE(ticks(f), QStringLiteral("111111111"));
            // The arrow keys move to Maria: her rights show, and Save writes
            // them for her.
            grid(f)->setFocus();
            // Sent to the grid without a mouse click, so the boxes can follow only if the dialog
            // reacts to the change of row itself.
            QTest::keyClick(grid(f), Qt::Key_Down);
            QCOMPARE(grid(f)->Row(), 2);
            QCOMPARE(ticks(f), QStringLiteral("000000000"));
            // The fifth of the nine, so 1001 is saved as 000010000. That string is expected again
            // when the last search finds this employee.
            click(f, QStringLiteral("chkCorrection"));
            click(f, QStringLiteral("cmdSave"));
            QTest::keyClick(grid(f), Qt::Key_Up);
            QCOMPARE(ticks(f), QStringLiteral("111111111"));
            // Moving along the row keeps what was ticked for the employee.
            click(f, QStringLiteral("chkViewReport"));
            // The Right key changes the column and not the row, so the rights are not read again
            // and the unticked ninth box stays unticked. It is never saved, which is why 2001
            // still has its nine rights at the end.
            QTest::keyClick(grid(f), Qt::Key_Right);
            QCOMPARE(ticks(f), QStringLiteral("111111110"));
            // A search that finds nobody shows nobody's rights, and there is
            // nobody to save them for.
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("zzz"));
            QCOMPARE(ticks(f), QStringLiteral("000000000"));
            // Ticks are set on purpose with nobody selected. If Save still remembered the last
            // employee, the nine ones would end up in that row.
            click(f, QStringLiteral("chkSelectAll"));
            click(f, QStringLiteral("cmdSave"));
            // A search that finds Maria highlights her.
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("san"));
            QCOMPARE(listedCodes(f), QStringList{"1001"});
            // Read from the table, since the boxes held other ticks just before. It therefore
            // proves the save as well as the new highlight.
            QCOMPARE(ticks(f), QStringLiteral("000010000"));
            click(f, QStringLiteral("cmdClose"));
        });
        ui::ShowModal(frmUserSetting::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(rightsOf(QStringLiteral("1001")), QStringLiteral("000010000"));
        QCOMPARE(rightsOf(QStringLiteral("2001")), QStringLiteral("111111111"));
        // Neither the save nor the attempt without an employee has added a row.
        QCOMPARE(rightsRows(), 2);
    }

    void userRightsAFailedSaveWarns() {
        addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"), QStringLiteral("A"),
                    QStringLiteral("Maria L. Santos"), QString(), QString());
        Modals modals;
        MessageLog log;
        modals.on(QStringLiteral("frmUserSetting"), [this, &log](ui::Form& f) {
            clickRow(f, 1);
            click(f, QStringLiteral("chkSelectAll"));
            {
                // Limited to the one click, so the table is back before the next step and the
                // second failure below is a separate one.
                TableOutage outage(tdb->owner(), QStringLiteral("Inventory"),
                                   QStringLiteral("tbPharmaUserSettings"));
                click(f, QStringLiteral("cmdSave"));
            }
            QCOMPARE(log.shown.size(), 1);
            // A failed save is shown as critical under its own title, while the failed look-up
            // further down comes under the program's title. The dialog stays open after both.
            QCOMPARE(log.shown[0].style, int(ui::vbCritical));
            QCOMPARE(log.shown[0].title, QStringLiteral("Warning!"));
            // A failed look-up of rights leaves the boxes as they were.
            {
                TableOutage outage(tdb->owner(), QStringLiteral("Inventory"),
                                   QStringLiteral("tbPharmaUserSettings"));
                // The row is already highlighted, but a click reads the rights again, and that
                // reading is what fails here.
                clickRow(f, 1);
            }
            QCOMPARE(log.shown.size(), 2);
            QCOMPARE(log.shown[1].title, ui::programTitle());
            // The ticks not yet saved survive the failed reading, so the user does not lose them
            // and could save again.
            QCOMPARE(ticks(f), QStringLiteral("111111111"));
            click(f, QStringLiteral("cmdClose"));
        });
        ui::ShowModal(frmUserSetting::instance());
        VERIFY_MODALS(modals);
        // The failed save left nothing behind, not even a row of zeros.
        QCOMPARE(rightsOf(QStringLiteral("1001")), QStringLiteral("no row"));
    }

    void saveEmployeeSettingsTakesTheNineInOrder() {
        // As the dialog sends them: employee 123 with only the first and the
        // last right.
        c().call(QStringLiteral("Inventory..Pharma_SaveEmployeeSettings"),
                 {QStringLiteral("123"), 1, 0, 0, 0, 0, 0, 0, 0, 1});
        // The values are passed by position, the employee first and then the nine in the order
        // rightsOf() reads them, so a swapped pair of parameters would show up here.
        QCOMPARE(rightsOf(QStringLiteral("123")), QStringLiteral("100000001"));
        // The second call reverses both rights granted by the first and grants three others. The
        // result therefore shows that a save replaces the nine and does not add to them.
        c().call(QStringLiteral("Inventory..Pharma_SaveEmployeeSettings"),
                 {QStringLiteral("123"), 0, 1, 1, 0, 0, 0, 0, 1, 0});
        QCOMPARE(rightsOf(QStringLiteral("123")), QStringLiteral("011000010"));
        // The first call had to create the row and the second had to find it again: two saves for
        // one employee leave one row.
        QCOMPARE(rightsRows(), 1);
    }
};

// The class is declared in a source file and not in a header, so the code that moc generates for
// Q_OBJECT is included below it, where the class is already complete.
PHARMACY_TEST_MAIN(TestSettingsDialogs)
#include "tst_settingsdialogs.moc"
