#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

// "CODE NOT ACCEPTED": a scanned code differs from the barcode of the
// request line being filled.  The answer lies in the session's flags:
// Retry Scan sets gBarcodeRetryScan, Cancel Request gBarcodeCancelRequest,
// Change Request neither.  The close box answers Retry Scan: closing the
// prompt never puts the scanned item on the line nor cancels the request.
class frmMessageBoxBarCode : public ui::SingleForm<frmMessageBoxBarCode> {
public:
    QString formName() const override { return QStringLiteral("frmMessageBoxBarCode"); }

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

private:
    bool answered_ = false;
    QLabel* Label1 = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdRetry = nullptr;
};

namespace records {

// What the pharmacist chose in "CODE NOT ACCEPTED".
enum class ScanAnswer { Retry, Cancel, Change };
// Shows the box modally and answers the choice made, read from the
// session's flags: Retry Scan first, then Cancel Request, otherwise Change
// Request.
ScanAnswer AskScanAnswer();

}  // namespace records
