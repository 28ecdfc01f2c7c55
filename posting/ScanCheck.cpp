#include "posting/ScanCheck.h"

#include "core/mdlMainLookup.h"
#include "core/mdlMainProcs.h"
#include "platform/base/VbValues.h"
#include "platform/ui/MsgBox.h"
#include "posting/ScanWalk.h"
#include "records/frmMessageBoxBarCode.h"

namespace posting {

QString ScanNotOnFileMessage(const QString& scanned) {
    const QString code = vb::Trim(scanned);
    if (code.isEmpty()) return QStringLiteral("Nothing was scanned.  The request was not changed.");
    return QStringLiteral("No item on file has the bar code or code %1.  The request was not changed.")
        .arg(code);
}

ScannedItem ItemOfScan(const QString& scanned) {
    using namespace mdlMain::detail;
    const QString code = vb::Trim(scanned);
    if (code.isEmpty()) return {};
    // A bar code first: a box is what is scanned.
    for (const QString& column : {QStringLiteral("Barcode"), QStringLiteral("ItemID")}) {
        const ScannedItem item = lookupAs(
            QStringLiteral("ScanCheck.ItemOfScan"),
            sql(QStringLiteral(
                    "SELECT ItemID, GenericID FROM Inventory.tbInvMaster WHERE %1 ORDER BY ItemID LIMIT 1")
                    .arg(db::codeEquals(column)),
                {code}),
            ScannedItem{}, [](const db::Recordset& rs) {
                return ScannedItem{db::storedCode(rs.field(QStringLiteral("ItemID"))),
                                   vb::Trim(text(rs, QStringLiteral("GenericID")))};
            });
        if (!item.code.isEmpty()) return item;
    }
    return {};
}

QString ItemOfPickedGeneric(const QString& generic) {
    const QString id = vb::Trim(generic);
    const QString item = mdlMain::GetItemIdByGeneric(id);
    if (!id.isEmpty() && item != id) return item;
    ui::MsgBox(kScanNoItemOfGeneric, ui::vbInformation, QStringLiteral("MESSAGE"));
    return QString();
}

ScanOutcome CheckScannedBox(const QString& scanned, const ScanSteps& steps) {
    const QString typed = vb::Trim(scanned);
    // The item the scan names.  Asked only where it counts: never when the
    // line's own box was scanned.
    bool asked = false;
    ScannedItem item;
    const auto scannedItem = [&]() -> const ScannedItem& {
        if (!asked) {
            item = ItemOfScan(typed);
            asked = true;
        }
        return item;
    };
    // The scanned item takes the line, its code as the catalogue keeps it;
    // one that cannot be put on the line leaves it to be scanned again, and
    // the pharmacist is told why.
    const auto putOnLine = [&](ChangeKind kind) {
        const QString code = scannedItem().code.isEmpty() ? typed : scannedItem().code;
        if (!code.isEmpty() && steps.otherLineHolds(code)) {
            ui::MsgBox(kScanDuplicate, ui::vbExclamation);
            return ScanOutcome::Retry;
        }
        switch (steps.changeItem(code, kind)) {
            case ChangeRefusal::None:
                return ScanOutcome::Changed;
            case ChangeRefusal::NotFound:
                ui::MsgBox(ScanNotOnFileMessage(typed), ui::vbExclamation);
                return ScanOutcome::Retry;
            case ChangeRefusal::Inactive:
                ui::MsgBox(kScanInactive, ui::vbOKOnly);
                return ScanOutcome::Retry;
        }
        return ScanOutcome::Retry;
    };

    const QString generic = vb::Trim(steps.lineGeneric);
    if (!generic.isEmpty()) {
        // A generic request is served by any item of its generic; nothing
        // else is its own.
        const ScannedItem& of = scannedItem();
        if (!of.code.isEmpty() && of.genericId.compare(generic, Qt::CaseInsensitive) == 0)
            return putOnLine(ChangeKind::OfTheGeneric);
    } else if (ScanIsLines(steps.lineBarcode, steps.lineCode, typed, [&] { return scannedItem().code; })) {
        const QString refused = steps.lineNotIssued ? steps.lineNotIssued() : QString();
        if (refused.isEmpty()) return ScanOutcome::Accepted;
        // Ticked, the line would only be refused at the save.
        ui::MsgBox(refused, ui::vbExclamation);
        return ScanOutcome::Retry;
    }

    switch (records::AskScanAnswer()) {
        case records::ScanAnswer::Retry:
            return ScanOutcome::Retry;
        case records::ScanAnswer::Cancel:
            // A cancellation not made leaves the line to be scanned again.
            return steps.cancelRequest() ? ScanOutcome::Cancelled : ScanOutcome::Retry;
        case records::ScanAnswer::Change:
            break;
    }
    return putOnLine(ChangeKind::Changed);
}

}  // namespace posting
