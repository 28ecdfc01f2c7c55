/*
 * Sets the marks of request lines that depend on their item: the fixed-price red and the
 * non-Medicare colour, along with the item master lookup that supplies Medicare type and
 * antibiotic class. MarkNonMedicare does not query the database itself but asks through a
 * callback, and keeps each answer on the line beside the code it was asked for, so that a later
 * call can skip unchanged lines.
 */
#include "requests/RequestMarks.h"

#include <QSet>

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace requests {

namespace {

// Values bound in one statement at most (well below every backend's limit).
constexpr int kCodesPerStatement = 400;

}  // namespace

QHash<QString, ItemMarks> ItemMarksOf(db::Connection& c, const QStringList& codes) {
    QHash<QString, ItemMarks> marks;
    QStringList unique;
    for (const QString& code : codes)
        if (!code.isEmpty() && !unique.contains(code)) unique.append(code);
    // The codes go out in portions, so 1000 distinct codes take three statements of 400, 400 and
    // 200. With no codes left after the blanks are dropped the loop does not run, and an empty IN
    // list is never sent.
    for (int first = 0; first < unique.size(); first += kCodesPerStatement) {
        const QStringList part = unique.mid(first, kCodesPerStatement);
        QStringList marksList;
        db::Params params;
        for (const QString& code : part) {
            marksList.append(QStringLiteral("?"));
            params.append(code);
        }
        db::Recordset rs = c.query(QStringLiteral("SELECT ItemID, MedicareType, AntiBioticClassID FROM "
                                                  "Inventory.tbInvMaster WHERE ItemID IN (%1)")
                                       .arg(marksList.join(QLatin1Char(','))),
                                   params);
        for (; !rs.eof(); rs.moveNext())
            marks.insert(rs.text(QStringLiteral("ItemID")),
                         {true, vb::Trim(rs.text(QStringLiteral("MedicareType"))),
                          vb::Trim(rs.text(QStringLiteral("AntiBioticClassID")))});
    }
    return marks;
}

bool IsMedicareType(bool found, const QString& medicareType) {
    const QString type = vb::Trim(medicareType);
    return found && !type.isEmpty() && type != QLatin1String("N");
}

void MarkFixedPrices(QList<RequestLine>& lines) {
    for (RequestLine& l : lines)
        if (l.hasFixedCharge()) l.fixedPriceMark = true;
}

bool MarkNonMedicare(QList<RequestLine>& lines,
                     const std::function<QSet<QString>(const QStringList& codes)>& covered) {
    QStringList ask;
    for (const RequestLine& l : lines)
        if (l.code != l.medicareCode && !l.code.isEmpty() && !ask.contains(l.code)) ask.append(l.code);
    const QSet<QString> coveredCodes = ask.isEmpty() ? QSet<QString>() : covered(ask);
    bool marked = false;
    for (RequestLine& l : lines) {
        if (l.code != l.medicareCode) {
            // The code is stored with its answer, and a changed code replaces both, so an old
            // answer is never applied to a new item.
            l.medicareCode = l.code;
            l.medicareItem = coveredCodes.contains(l.code);
        }
        // A line with no code matches its empty medicareCode and is not asked about; medicareItem
        // is still false, so it takes the colour.
        if (!l.medicareItem && !l.nonMedicareMark) {
            l.nonMedicareMark = true;
            marked = true;
        }
    }
    return marked;
}

}  // namespace requests
