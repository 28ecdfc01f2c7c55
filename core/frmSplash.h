#pragma once

#include "platform/ui/Form.h"

class QProgressBar;

// The window shown while the program starts: a picture, "Loading..." and the
// bar `pb`, which counts the family libraries connected (21 in all); its
// status bar `sbrSplash` says when the start-up waits for the server.
class frmSplash : public ui::SingleForm<frmSplash> {
public:
    QString formName() const override { return QStringLiteral("frmSplash"); }

    // The bar, while the window is loaded.
    QProgressBar* pb() const;

protected:
    void createControls(QWidget* window) override;
    void Form_Load() override;
};
