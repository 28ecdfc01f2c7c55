#include "posting/ScanCheck.h"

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

ScanOutcome CheckScannedBox(const QString& scanned, const ScanSteps& steps) {
    const QString typed = vb::Trim(scanned);
    // The item whose bar code was scanned; empty when it is no item's bar
    // code.  Asked only where it counts: never when the line's own box
    // was scanned.
    bool asked = false;
    QString itemOfScan;
    const auto scannedItem = [&] {
        if (!asked) {
            const QString byBarcode = mdlMain::GetItemIdByBarcode(typed);
            itemOfScan = byBarcode == typed ? QString() : byBarcode;
            asked = true;
        }
        return itemOfScan;
    };
    if (ScanIsLines(steps.lineBarcode, steps.lineCode, typed, scannedItem)) return ScanOutcome::Accepted;

    switch (records::AskScanAnswer()) {
        case records::ScanAnswer::Retry:
            return ScanOutcome::Retry;
        case records::ScanAnswer::Cancel:
            // A cancellation not made leaves the line to be scanned again.
            return steps.cancelRequest() ? ScanOutcome::Cancelled : ScanOutcome::Retry;
        case records::ScanAnswer::Change:
            break;
    }
    // The scanned item takes the requested one's place, its code as the
    // catalogue keeps it; a box that cannot be put on the line leaves it
    // to be scanned again, and the pharmacist is told why.
    const QString code = scannedItem().isEmpty() ? typed : scannedItem();
    if (!code.isEmpty() && steps.otherLineHolds(code)) {
        ui::MsgBox(kScanDuplicate, ui::vbExclamation);
        return ScanOutcome::Retry;
    }
    switch (steps.changeItem(code)) {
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
}

}  // namespace posting
