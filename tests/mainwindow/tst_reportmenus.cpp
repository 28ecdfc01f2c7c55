// The Reports menu's entries that show a numbered report at once: the
// admission list and the medicines under PHIC beside the main window, the
// unit-dose report modally over it.

#include <QAction>
#include <QtTest>

#include "core/mdlMain.h"
#include "mainwindow/frmPharma.h"
#include "platform/reports/ReportViewer.h"
#include "reports/frmView.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace mdlMain;

class TestReportMenus : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> session;

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        tdb->reset();
        tdb->loadDemo();
    }
    void init() {
        session = std::make_unique<Session>(*tdb);
        gFirstActivate = true;
        gSkipExitPrompt = true;
    }
    void cleanup() { session.reset(); }
    void cleanupTestCase() { tdb.reset(); }

    void entriesShowTheirReport_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shows");
        QTest::newRow("admission list") << "mnuAdmissionList" << 1 << false << "Admission List Report"
                                        << "Dela Cruz, Juan Santos";
        QTest::newRow("unit-dose report") << "mnuUnitDoseList" << 3 << true << "Unit Dose Report"
                                          << "Ceftriaxone 1 g vial";
        QTest::newRow("medicines under PHIC")
            << "mnuPHICList" << 58 << false << "PHIC List of Available Medicines"
            << "Amoxicillin 500 mg capsule";
    }

    void entriesShowTheirReport() {
        QFETCH(QString, entry);
        QFETCH(int, number);
        QFETCH(bool, modal);
        QFETCH(QString, caption);
        QFETCH(QString, shows);
        frmPharma& w = mainwindowfixture::openMainWindow();
        QAction* action = w.menuEntry(entry);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        Messages messages;
        Modals modals;
        QString text, shownCaption;
        if (modal)
            modals.on(QStringLiteral("frmView"), [&](ui::Form& f) {
                auto& view = static_cast<frmView&>(f);
                shownCaption = view.Caption();
                text = view.CRViewer1->currentPageText().simplified();
                view.Unload(ui::vbFormCode);
            });
        action->trigger();
        frmView& view = frmView::instance();
        QCOMPARE(view.WhatReport, qint16(number));
        if (!modal) {
            // Beside the main window: the main window goes on while it is open.
            QVERIFY(view.isVisible());
            QCOMPARE(view.window()->windowModality(), Qt::NonModal);
            shownCaption = view.Caption();
            text = view.CRViewer1->currentPageText().simplified();
            view.Unload(ui::vbFormCode);
        }
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(shownCaption, caption);
        QVERIFY2(text.contains(shows), qPrintable(text));
        w.Unload(ui::vbFormCode);
    }
};

PHARMACY_TEST_MAIN(TestReportMenus)
#include "tst_reportmenus.moc"
