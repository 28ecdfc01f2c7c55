#pragma once

// The credit-advice screen as a pharmacist fills it: the receipt looked up,
// a line of it picked and the quantity taken back typed.

#include <QLineEdit>
#include <QTest>

#include "cashsales/frmReturnCash.h"
#include "tests/support/GridHands.h"
#include "tests/support/KeyHands.h"
#include "tests/support/TestSupport.h"

namespace advicehands {

// On the shown screen: `receipt` looked up (Enter in its box), the first
// line the receipt-line picker offers taken, and `quantity` of it entered.
// What the picker's hands missed, or "".
inline QString takeBackFirstLine(frmReturnCash& a, const QString& receipt, const QString& quantity) {
    auto* number = a.control<QLineEdit>(QStringLiteral("txtORNumber"));
    number->setText(receipt);
    QTest::keyClick(number, Qt::Key_Enter);
    testsupport::settle();
    testsupport::Modals modals;
    modals.on(QStringLiteral("frmPostedOR"),
              [](ui::Form& f) { testsupport::click(f, QStringLiteral("cmdSelect")); });
    testsupport::editCell(a.grid(), 1, 1);
    testsupport::press(Qt::Key_Return);
    if (!modals.ok()) return modals.report();
    a.grid().txtEntry()->setText(quantity);
    testsupport::press(Qt::Key_Return);
    return QString();
}

}  // namespace advicehands
