#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QTableWidget;

// The list the family's pickers show: a search box over a list whose first
// column is the code handed back.  Typing narrows the list; Enter, a
// double-click or OK chooses the current row; Esc, Cancel or the close box
// choose nothing.
//
// Every column shows without scrolling sideways, the last one (what the
// pharmacist picks by: the stock, the quantity issued, the name) above all:
// the window widens to its columns as far as the screen allows, and beyond
// that the widest text column gives up room, its texts ended with "…" and
// shown whole in their tool tips.
class PickListDialog : public ui::Form {
public:
    using Finder = std::function<db::Recordset(const QString&)>;
    PickListDialog(QString formName, QString caption, Finder search);
    ~PickListDialog() override;

    QString formName() const override { return formName_; }

    // The text the list starts with (set before showing).
    QString Search;
    // The form of each column's values, first column first (see
    // ui::FlexGrid::setColFormat); "" or none shows a value as it is.
    QStringList Formats;
    // The code chosen at the last showing; "" when nothing was chosen.
    QString Chosen;
    // Every cell of the chosen row, first column first (empty when nothing
    // was chosen), for pickers that hand back more than the code.
    QStringList ChosenRow;

    // Shows the list modally and returns Chosen.
    QString pick();

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* event) override;

private:
    void fill(const QString& text);
    void showRows(const db::Recordset& rs);
    void fitColumns();
    void choose();

    QString formName_;
    QString caption_;
    Finder search_;
    QLineEdit* txtSearch = nullptr;
    QTableWidget* flexList = nullptr;
};
