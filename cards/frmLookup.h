#pragma once

#include <QString>

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class FlexGrid;
}

// The look-up window of the card and business-class records: a search box
// over a list of card types (LookupType 1), registered cards (2) or
// business classes (3).  The records drive it (modLookup::Lookup): loading
// searches SearchString at once; a search that finds exactly one row is
// taken without showing the window; otherwise the pharmacist searches again
// as often as wanted and picks a row with Select, whose key goes back in
// modLookup::gLookupResult (and, for a card, its type in CardTypeID).
class frmLookup : public ui::SingleForm<frmLookup> {
public:
    QString formName() const override { return QStringLiteral("frmLookup"); }

    // Set by the record before each loading; kept from one look-up to the
    // next.
    qint16 LookupType = 0;
    // The text searched when the window loads; after a search that found
    // one row, that row's key.
    QString SearchString;
    // The card type of the card chosen (or found alone) in a card look-up.
    QString CardTypeID;
    // The last search found exactly one row.
    bool blnExactMatch = false;

    // The rows the grid shows.
    const db::Recordset& rows() const { return rs_; }

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyDown(QKeyEvent* event) override;

private:
    // Searches `text` and shows what it found; false when nothing was found
    // (or the search failed, which is reported).
    bool Search(const QString& text);
    // Sizes the columns so that they all show whole, the first (the name)
    // taking what room the others leave, up to its usual width.
    void fitColumns();
    void cmdSearch_Click();
    void cmdSelect_Click();
    void cmdCancel_Click();
    bool txtSearch_KeyDown(QKeyEvent* event);
    bool grdLookup_KeyDown(QKeyEvent* event);

    db::Recordset rs_;
    // The search text the list shows the rows of.
    QString listedFor_;
    QLabel* lblSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    ui::FlexGrid* grdLookup = nullptr;
    QPushButton* cmdSelect = nullptr;  // cmdOptions(1)
    QPushButton* cmdCancel = nullptr;  // cmdOptions(0)
};
