#pragma once

// Hands for the return screens: typing, keys and picks as a pharmacist gives
// them, and what the screen shows.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/ui/FlexGrid.h"
#include "returns/ReturnForm.h"
#include "returns/frmReturn.h"
#include "returns/frmReturnOP.h"
#include "tests/returns/ReturnFixture.h"
#include "tests/support/KeyHands.h"
#include "tests/support/TestSupport.h"

namespace returndriver {

using returns::ReturnForm;
using testsupport::Modals;

using testsupport::focusName;
using testsupport::press;
using testsupport::screenWindow;
using testsupport::settle;

// Replaces the editor's text, as a user selecting it and typing.
inline void typeInEditor(ReturnForm& f, const QString& text) {
    QLineEdit* editor = f.grid().txtEntry();
    QCOMPARE(focusName(), QStringLiteral("txtEntry"));
    editor->selectAll();
    QTest::keyClicks(editor, text);
    settle();
}

inline QString label(ReturnForm& f, int index) {
    return f.control<QLabel>(QStringLiteral("lblPatInfo(%1)").arg(index))->text();
}

inline QLineEdit* box(ReturnForm& f, const char* name) {
    return f.control<QLineEdit>(QString::fromLatin1(name));
}

inline QPushButton* button(ReturnForm& f, const char* name) {
    return f.control<QPushButton>(QString::fromLatin1(name));
}

inline QString cell(ReturnForm& f, int row, int col) {
    return f.grid().flexMSEntry()->TextMatrix(row, col);
}

inline QStringList lineCells(ReturnForm& f, int row) {
    QStringList out;
    for (int c : {0, 1, 2, 3, 4, 6, 12}) out << cell(f, row, c);
    return out;
}

inline ReturnForm& open(bool inPatient, qint16 mode = 1) {
    ReturnForm& f = inPatient ? static_cast<ReturnForm&>(frmReturn::instance())
                              : static_cast<ReturnForm&>(frmReturnOP::instance());
    f.ReturnOrAdjustment = mode;
    f.Show();
    screenWindow = f.window();
    settle();
    return f;
}

// Types the number and presses Enter in the number box.
inline void lookUp(ReturnForm& f, const QString& number) {
    QLineEdit* find = box(f, "txtFind");
    find->setFocus();
    find->setText(number);
    QTest::keyClick(find, Qt::Key_Return);
    settle();
}

// Picks a line of the issued-medicines list with Enter on the editor.
inline void pickIssued(Modals& modals, const QString& code, const QString& slip) {
    modals.on(QStringLiteral("frmIssuedList"), returnfixture::pickRow({code, slip}));
    press(Qt::Key_Return);
}

// Hands on a screen shown modally (as the main window shows it): it is the
// screen under test while they run.
inline ReturnForm& screenOf(ui::Form& form) {
    screenWindow = form.window();
    settle();
    return static_cast<ReturnForm&>(form);
}

}  // namespace returndriver
