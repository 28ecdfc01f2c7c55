#pragma once

// Hands for the take-home screen: keys, typing, scans and picks as a
// pharmacist gives them, and what the screen shows.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/ui/FlexGrid.h"
#include "tests/support/KeyHands.h"
#include "tests/support/TestSupport.h"
#include "unitdose/frmCommEntryPres.h"

namespace takehomedriver {

using takehome::frmCommEntryPres;
using testsupport::Modals;

using testsupport::focusName;
using testsupport::press;
using testsupport::screenWindow;
using testsupport::settle;

// Replaces the editor's text as a user selecting it and typing (or a
// scanner sending a code), then Enter.
inline void enter(frmCommEntryPres& f, const QString& text) {
    QLineEdit* editor = f.grid().txtEntry();
    if (focusName() != QLatin1String("txtEntry"))
        qWarning("the editor has not the focus: %s", qPrintable(focusName()));
    editor->selectAll();
    QTest::keyClicks(editor, text);
    settle();
    press(Qt::Key_Return);
}

inline QString label(frmCommEntryPres& f, int index) {
    return f.control<QLabel>(QStringLiteral("lblPatInfo(%1)").arg(index))->text();
}

inline QPushButton* button(frmCommEntryPres& f, const char* name) {
    return f.control<QPushButton>(QString::fromLatin1(name));
}

inline QString cell(frmCommEntryPres& f, int row, int col) {
    return f.grid().flexMSEntry()->TextMatrix(row, col);
}

// The cells of a line a pharmacist looks at: code, description, dosage,
// requested, issued, stock, amount, remarks.
inline QString line(frmCommEntryPres& f, int row) {
    QStringList out;
    for (int c = 1; c <= 8; ++c) out << cell(f, row, c);
    return out.join(QLatin1Char('|'));
}

inline frmCommEntryPres& open(const QString& patient, const QString& station = QStringLiteral("3E")) {
    frmCommEntryPres& f = frmCommEntryPres::instance();
    f.isHomeMed = true;
    f.RequestedStationID = station;
    f.PatientID = patient;
    f.Show();
    screenWindow = f.window();
    settle();
    return f;
}

// Hands on the screen shown modally (as the main window shows it).
inline frmCommEntryPres& screenOf(ui::Form& form) {
    screenWindow = form.window();
    settle();
    return static_cast<frmCommEntryPres&>(form);
}

// Hands of the prompts of an item look-up: the regular pharmacy, and the
// first item the drug list finds.
inline void regularPharmacy(ui::Form& f) {
    testsupport::click(f, QStringLiteral("Command1"));
}
inline void firstListedItem(ui::Form& f) {
    testsupport::click(f, QStringLiteral("cmdOK"));
}

// A double-click on a grid cell with the mouse.
inline void doubleClick(frmCommEntryPres& f, int row, int col) {
    ui::FlexGrid* g = f.grid().flexMSEntry();
    const QRect r = g->visualRect(g->model()->index(row - 1, col));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    settle();
}

}  // namespace takehomedriver
