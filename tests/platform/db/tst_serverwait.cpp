// Statements sent from a window's thread: what waiting for the server costs
// them (nothing is handed to another thread) and what the wait keeps while
// an answer takes long (the window served and its keys held, the wait told).

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerWait.h"
#include "platform/ui/ServerWaitView.h"
#include "tests/platform/db/TableHeld.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTimer.h"

using testsupport::failureOf;
using testsupport::TestDatabase;
using testsupport::WindowTimer;

namespace {

using Statement = std::function<QString(db::Connection&)>;

QString refused() {
    return QStringLiteral(
        "The program was waiting for the hospital database server to answer, so what was asked meanwhile "
        "was not done.  Please do it again.");
}

// A window with a box that takes keys and a status bar, shown.
struct Window {
    QWidget widget;
    QLineEdit* box = new QLineEdit(&widget);
    QStatusBar* bar = new QStatusBar(&widget);
    Window() {
        auto* layout = new QVBoxLayout(&widget);
        layout->addWidget(box);
        layout->addWidget(bar);
        widget.show();
        box->setFocus();
    }
};

}  // namespace

Q_DECLARE_METATYPE(Statement)

class TestServerWait : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    db::Connection& c() { return tdb->connection(); }
    bool postgres() const { return testsupport::backend() == db::Backend::PostgreSQL; }

private Q_SLOTS:
    void initTestCase() { tdb = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { tdb.reset(); }
    void init() {
        tdb->reset();
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('A', "
                           "'1'), ('B', '2'), ('C', '3')"));
    }

    // Every kind of statement sent from the window's thread is answered
    // there: none is handed to another thread, not even the end of an
    // answer whose rows were all read.
    void noStatementIsHandedOver_data() {
        QTest::addColumn<Statement>("statement");
        QTest::addColumn<QString>("answer");
        QTest::newRow("rows") << Statement([](db::Connection& c) {
            const db::Recordset rs =
                c.query(QStringLiteral("SELECT KeyValue FROM Inventory.tbPharmaSwitch ORDER BY IDKey"));
            QStringList values;
            for (int row = 0; row < rs.recordCount(); ++row) values << rs.value(row, 0).toString();
            return values.join(QLatin1Char(','));
        }) << "1,2,3";
        QTest::newRow("a value") << Statement([](db::Connection& c) {
            return c
                .scalar(QStringLiteral("SELECT KeyValue FROM Inventory.tbPharmaSwitch WHERE IDKey = ?"),
                        {QStringLiteral("B")})
                .toString();
        }) << "2";
        QTest::newRow("rows read one by one") << Statement([](db::Connection& c) {
            QStringList values;
            c.forEach(
                QStringLiteral("SELECT KeyValue FROM Inventory.tbPharmaSwitch WHERE IDKey <> ? ORDER BY "
                               "IDKey"),
                {QStringLiteral("B")}, [&](const db::Row& r) { values << r.text(0); });
            return values.join(QLatin1Char(','));
        }) << "1,3";
        QTest::newRow("no row read one by one") << Statement([](db::Connection& c) {
            int rows = 0;
            c.forEach(QStringLiteral("SELECT KeyValue FROM Inventory.tbPharmaSwitch WHERE IDKey = ?"),
                      {QStringLiteral("Z")}, [&](const db::Row&) { ++rows; });
            return QString::number(rows);
        }) << "0";
        QTest::newRow("a change") << Statement([](db::Connection& c) {
            return QString::number(
                c.execute(QStringLiteral("UPDATE Inventory.tbPharmaSwitch SET KeyValue = ? WHERE IDKey <> ?"),
                          {QStringLiteral("9"), QStringLiteral("A")}));
        }) << "2";
        QTest::newRow("a save") << Statement([](db::Connection& c) {
            db::Transaction tx(c);
            c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, ?)"),
                      {QStringLiteral("D"), QStringLiteral("4")});
            tx.commit();
            return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch")).toString();
        }) << "4";
    }
    void noStatementIsHandedOver() {
        QFETCH(Statement, statement);
        QFETCH(QString, answer);
        Window window;
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        // Each statement twice: prepared at the first, as it stands at the
        // second.
        for (int time = 0; time < 2; ++time) {
            const int handed = db::ServerWait::handedOver();
            QCOMPARE(statement(c()), answer);
            QCOMPARE(db::ServerWait::handedOver() - handed, 0);
            if (QTest::currentDataTag() == QLatin1String("a save"))
                c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaSwitch WHERE IDKey = 'D'"));
        }
    }

    // A statement whose answer takes long, sent from the window's thread and
    // answered there: meanwhile the window repaints and answers at once,
    // its pointer and status bar say that the program waits for the server
    // once the wait has lasted a moment, and a key typed is taken only once
    // the answer came.  Whatever the statement waits for: its answer, a row
    // after the first ones, its table held by another session as it is
    // prepared, or its answer inside a save.
    void aLongWaitKeepsTheWindowServed_data() {
        QTest::addColumn<Statement>("statement");
        QTest::addColumn<bool>("tableHeld");
        QTest::addColumn<QString>("answer");
        QTest::newRow("its answer") << Statement([](db::Connection& c) {
            return c.scalar(QStringLiteral("SELECT 42 FROM pg_sleep(?)"), {1.2}).toString();
        }) << false << "42";
        // The rows before it fill the server's buffer, which it sends at once.
        QTest::newRow("a later row") << Statement([](db::Connection& c) {
            int rows = 0;
            QString last;
            c.forEach(QStringLiteral("SELECT i, repeat('x', 200), CASE WHEN i = ? THEN (SELECT 1 FROM "
                                     "pg_sleep(1.2)) END FROM generate_series(1, 400) AS g(i)"),
                      {399}, [&](const db::Row& r) {
                          ++rows;
                          last = r.text(0);
                      });
            return QStringLiteral("%1 rows, the last %2").arg(rows).arg(last);
        }) << false << "400 rows, the last 400";
        QTest::newRow("its table, as it is prepared") << Statement([](db::Connection& c) {
            return c
                .scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch WHERE IDKey <> ?"),
                        {QStringLiteral("A")})
                .toString();
        }) << true << "2";
        QTest::newRow("its answer in a save") << Statement([](db::Connection& c) {
            db::Transaction tx(c);
            c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, ?)"),
                      {QStringLiteral("D"), QStringLiteral("4")});
            c.scalar(QStringLiteral("SELECT pg_sleep(?)"), {1.2});
            tx.commit();
            return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch")).toString();
        }) << false << "4";
    }
    void aLongWaitKeepsTheWindowServed() {
        QFETCH(Statement, statement);
        QFETCH(bool, tableHeld);
        QFETCH(QString, answer);
        if (!postgres()) QSKIP("a server that takes long to answer");
        ui::showServerWaits();
        Window window;
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        // Another session holds the table for 1.5 s from when it has it.
        std::optional<testsupport::TableHeld> held;
        if (tableHeld) held.emplace(*tdb, QStringLiteral("Inventory.tbPharmaSwitch"), 1500);

        WindowTimer hand(window.box, window.bar);
        QTest::qWait(100);
        const int handed = db::ServerWait::handedOver();
        const auto began = WindowTimer::now();
        const QString got = statement(c());
        const auto ended = WindowTimer::now();
        QTest::qWait(300);
        hand.stop();

        QCOMPARE(got, answer);
        QCOMPARE(db::ServerWait::handedOver() - handed, 0);
        QVERIFY(ended - began >= std::chrono::milliseconds(1000));
        // The window while the answer was awaited, past its first moment.
        const auto whileWaited = began + std::chrono::milliseconds(600);
        int paintsBefore = -1, paintsAfter = -1;
        bool toldWait = false;
        for (const WindowTimer::Answer& a : hand.answers()) {
            if (a.asked < whileWaited || a.answered >= ended) continue;
            if (paintsBefore < 0) paintsBefore = a.paints;
            paintsAfter = a.paints;
            toldWait = toldWait || (a.waitPointer && a.message == ui::kServerWaitText);
        }
        QVERIFY2(hand.worstAnswerMs(whileWaited, ended) >= 0, "the window did not answer while it waited");
        QVERIFY(hand.worstAnswerMs(whileWaited, ended) < 1000);
        QVERIFY2(paintsAfter > paintsBefore, "the window did not repaint while it waited");
        QVERIFY(toldWait);
        // Every key typed while it waited came once it had its answer (the
        // hand types the next key once it saw the last one).
        int keptKeys = 0;
        for (const WindowTimer::Key& k : hand.keys()) {
            if (k.typed >= ended) continue;
            QVERIFY(k.wasShown);
            if (k.typed >= began) QVERIFY2(k.shown >= ended, "a key was taken while the statement waited");
            if (k.shown >= ended) ++keptKeys;
        }
        QVERIFY(keptKeys > 0);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(window.bar->currentMessage().isEmpty());
    }

    // What runs on the window's thread while a statement waits there (a
    // call queued from elsewhere) cannot use that connection: its driver is
    // half-way through the statement.  It is refused in words, the waiting
    // statement gets its whole answer, and the connection goes on as
    // before; another connection it uses as always.
    void aStatementAskedMeanwhileIsRefused() {
        if (!postgres()) QSKIP("a server that takes long to answer");
        Window window;
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        auto other = testsupport::anotherWorkstation(*tdb);
        std::pair<QString, int> meanwhile{QStringLiteral("<not run>"), 0};
        QString otherAnswer;
        std::thread asker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    meanwhile = failureOf([&] { c().scalar(QStringLiteral("SELECT 1")); });
                    otherAnswer = other
                                      ->scalar(QStringLiteral("SELECT KeyValue FROM Inventory.tbPharmaSwitch "
                                                              "WHERE IDKey = ?"),
                                               {QStringLiteral("C")})
                                      .toString();
                },
                Qt::QueuedConnection);
        });
        const QVariant answer = c().scalar(QStringLiteral("SELECT 42 FROM pg_sleep(?)"), {1.0});
        asker.join();
        QCOMPARE(answer.toInt(), 42);
        QCOMPARE(meanwhile.first, refused());
        QCOMPARE(otherAnswer, QStringLiteral("3"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT KeyValue FROM Inventory.tbPharmaSwitch WHERE IDKey = ?"),
                            {QStringLiteral("A")})
                     .toString(),
                 QStringLiteral("1"));
    }
};

PHARMACY_TEST_MAIN(TestServerWait)
#include "tst_serverwait.moc"
