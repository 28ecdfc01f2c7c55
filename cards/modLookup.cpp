/*
 * Passes a search to the one look-up window through its fields and reads the chosen key back, for
 * the records and for dialogs with a card-type box.
 */
#include "cards/modLookup.h"

#include <QLineEdit>
#include <QPointer>

#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "cards/clsCardType.h"
#include "cards/frmLookup.h"

namespace modLookup {

QString gLookupResult;

QString Lookup(qint16 lookupType, const QString& searchText, QString* cardTypeId) {
    frmLookup& lookup = frmLookup::instance();
    // Both fields must be set before Load, which empties gLookupResult and searches at once; a
    // cancelled window therefore answers an empty key.
    lookup.SearchString = searchText;
    lookup.LookupType = lookupType;
    lookup.Load();
    if (lookup.blnExactMatch) {
        gLookupResult = lookup.SearchString;
        lookup.Unload();
    } else {
        ui::ShowModal(lookup);
    }
    if (cardTypeId) *cardTypeId = lookup.CardTypeID;
    return gLookupResult;
}

bool LookUpCardType(QLineEdit* typeId, QLineEdit* typeName) {
    clsCardType cardType;
    cardType.ActiveConnection = &mdlMain::Db();
    // The look-up window is modal: the dialog may have closed meanwhile.
    const QPointer<QLineEdit> id(typeId), name(typeName);
    // The operand order matters: the box is read before the window opens, and the pointers are
    // tested after it closes.
    if (!cardType.SearchCardType(vb::Trim(typeId->text())) || !id || !name) return false;
    id->setText(QString::number(cardType.Code));
    name->setText(cardType.Description);
    return true;
}

}  // namespace modLookup
