// The registered discount cards: one card read for the counter and for its
// registration window, and the registration itself.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb::procs {

namespace {

// The card as the lists name its holder.
const QString kCardSelect = QStringLiteral(
    "SELECT m.CardNum AS \"CardNum\", m.LastName AS \"LastName\", m.FirstName AS \"FirstName\", "
    "m.MiddleName AS \"MiddleName\", COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || "
    "COALESCE(m.MiddleName, '') AS \"CardHolder\", m.CardTypeID AS \"CardTypeID\", t.CardTypeName AS "
    "\"CardTypeName\", t.CardTypeName AS \"CardType\", m.ExpiryDate AS \"ExpiryDate\" FROM "
    "Inventory.tbPharmaCardMaster m LEFT JOIN Inventory.tbPharmaCardType t ON t.CardTypeID = m.CardTypeID "
    "WHERE ");

}  // namespace

void registerCardProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The card registered under the number and type: CardNum, CardHolder,
    // CardTypeID, CardTypeName; no row when there is none.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_LoadCardInfo"), [](ProcCall& call) {
        int type = 0;
        if (!cardType(call, 1, &type)) return;
        call.result = call.db.query(kCardSelect + db::codeEquals(QStringLiteral("m.CardNum")) +
                                        QStringLiteral(" AND m.CardTypeID = ?"),
                                    {key(call, 0), type});
    });

    // The card registered under the number, for its registration window:
    // CardNum, the holder's names, CardTypeID, CardType (the type's name)
    // and ExpiryDate; the first type when the number has several.
    ProcedureRegistry::add(QStringLiteral("Inventory.sp_Pharma_LoadCardMaster"), [](ProcCall& call) {
        call.result = call.db.query(kCardSelect + db::codeEquals(QStringLiteral("m.CardNum")) +
                                        QStringLiteral(" ORDER BY m.CardTypeID LIMIT 1"),
                                    {key(call, 0)});
    });

    // Registers a card: number, last, first and middle name, card type,
    // expiry ("mm/dd/yyyy").  A card already registered under that number
    // and type keeps its number as registered and takes the new holder and
    // expiry.  Names are kept without surrounding blanks, so the search by
    // the last name finds them.
    ProcedureRegistry::add(QStringLiteral("Inventory.sp_Pharma_SaveCardMaster"), [](ProcCall& call) {
        const QString number = key(call, 0);
        int type = 0;
        if (number.isEmpty()) throw AppError(QString(), QStringLiteral("A card needs a number."));
        if (!cardType(call, 4, &type))
            throw AppError(QString(),
                           QStringLiteral("%1 is no card type.").arg(quoteTyped(vb::Trim(call.text(4)))));
        const QDateTime expiry(dayArgument(call, 5), QTime(0, 0));
        const db::Params holder{key(call, 1), key(call, 2), key(call, 3), expiry};
        const int replaced = call.db.execute(
            QStringLiteral(
                "UPDATE Inventory.tbPharmaCardMaster SET LastName = ?, FirstName = ?, MiddleName = ?, "
                "ExpiryDate = ? WHERE %1 AND CardTypeID = ?")
                .arg(db::codeEquals(QStringLiteral("CardNum"))),
            holder + db::Params{number, type});
        if (replaced == 0)
            call.db.execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaCardMaster (LastName, FirstName, "
                               "MiddleName, ExpiryDate, CardNum, CardTypeID) VALUES (?, ?, ?, ?, ?, ?)"),
                holder + db::Params{number, type});
    });
}

}  // namespace hospitaldb::procs
