#include <QDateTime>

#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// The discount cards the counter looks up besides the two of the reports'
// demo (Mrs Salonga's Diabetes Care Card, with her purchase this month, and
// Mr Tan's Heart Care Card): a third programme and a retired one, and
// holders who share a last name or hold one number under two programmes.
void fillCards(db::Connection& c, const Options&) {
    const QDateTime now = c.serverNow();

    const QString typeSql = QStringLiteral(
        "INSERT INTO Inventory.tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES (?, ?, ?)");
    c.execute(typeSql, {3, QStringLiteral("Respiratory Care Card"), QStringLiteral("A")});
    // The loyalty programme ended; its cards are no longer honoured.
    c.execute(typeSql, {4, QStringLiteral("Senior Loyalty Card"), QStringLiteral("I")});

    struct Card {
        const char* number;
        const char* last;
        const char* first;
        const char* middle;
        int type;
        int monthsLeft;
    };
    // Juan Dela Cruz is in both the diabetes and the heart programme under
    // one number; Ricardo Salonga shares his last name with Perla Salonga.
    const Card cards[] = {
        {"10023456", "Dela Cruz", "Juan", "Santos", 1, 18},
        {"10023456", "Dela Cruz", "Juan", "Santos", 2, 6},
        {"10078901", "Salonga", "Ricardo", "Mendoza", 2, 12},
        {"20004567", "Aquino", "Teresa", "", 3, 9},
    };
    for (const Card& k : cards)
        c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCardMaster (CardNum, LastName, FirstName, "
                                 "MiddleName, CardTypeID, ExpiryDate) VALUES (?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(k.number), QString::fromLatin1(k.last), QString::fromLatin1(k.first),
                   QString::fromLatin1(k.middle), k.type,
                   QDateTime(now.date().addMonths(k.monthsLeft), QTime(0, 0))});

    // The respiratory programme's nebules.
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCardItem (CardTypeID, ItemID, Discount, "
                             "MonthlyLimit) VALUES (?, ?, ?, ?)"),
              {3, QStringLiteral("SALB25"), 20.0, 60.0});
}

}  // namespace hospitaldb::demo
