#pragma once

#include <array>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Verification": the reference number of a billing document, checked
// against the billing database when the box is left, and the document
// shown through the report the opener chose (ReportType; the main window
// asks for the verification report, 18).  Esc closes it.
class frmVerification : public ui::SingleForm<frmVerification> {
public:
    QString formName() const override { return QStringLiteral("frmVerification"); }

    // The report number to show; kept while the program runs.
    qint16 ReportType = 0;

    // Checks the reference box's text (trimmed) against the billing
    // database; tells the user and puts the focus back in the box when the
    // document is unknown or the check fails.  True when it exists.
    bool txtRefNum_Validate();
    // index 0 OK, 1 Cancel.
    void optOptions_Click(int index);

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuse(const QString& prompt, int style, const QString& title);

    // The reference the last check found, and whether leaving the box has
    // asked for a check that has not run yet.
    QString verified_;
    bool checkPending_ = false;

    QLabel* lblRefNum = nullptr;
    QLineEdit* txtRefNum = nullptr;
    QLabel* lblHint = nullptr;
    std::array<QPushButton*, 2> optOptions{};
};
