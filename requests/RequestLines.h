#pragma once

// The request lines of a screen as its grid shows them, the grid's layout,
// and the row checks the editing, the closing and the save ask.

#include <QString>
#include <functional>
#include <optional>

#include "posting/EntryLayout.h"
#include "posting/EntryLines.h"
#include "requests/RequestLine.h"

namespace requests {

// The request grid of a screen: headings (client ZOKWEB's in-patient grid
// says "Qty Requested" and "Qty Issued"), widths (U = grid width / 16 on
// the out-patient screen, / 19 on the in-patient screen; V = width / 16 +
// 300), the columns the editor never opens on, the editors (look-up button
// on Code and Dosage Frq., spinner on Issued) and the Dosage Frq. limit of 8
// characters.  The editor moves up to Issued; Space on the grid runs the
// double-click; Esc has no handling of the grid's own.
posting::EntryLayout RequestLayout(RequestScreen screen, const QString& clientName);

// The columns the cell editor never opens on (ExcemptCol): out-patient 0,
// 2, 4, 6 to 10, 12 to 21; in-patient 0, 2, 4, 6 to 10, 12 to 20 and 25.
// Beyond them the layout also keeps the editor off column 11 (the discount
// toggle) and the columns past the tables (bar code and scan flag).
bool IsReadOnlyColumn(RequestScreen screen, int col);

class RequestLines : public posting::LineTable<RequestLine> {
public:
    explicit RequestLines(RequestScreen screen);

    RequestScreen screen() const { return screen_; }
    // Bar-code checking (gCheckBarCode): a line may be saved only once its
    // scan was accepted.
    bool checkBarCode = false;

    // A line is complete with an issued quantity and an amount above 0, a
    // dosage, a code, no generic request still to be replaced and, with
    // bar-code checking, an accepted scan; a cancelled or delayed line never
    // blocks saving.  A blank line never passes.  (CanSaveRow)
    bool lineComplete(const RequestLine& line) const;
    bool CanSaveRow(int row) const override;
    // True while no line holds anything, or every line passes CanSaveRow.
    bool CanSave() const override;
    // True while a line with a code is neither cancelled, delayed nor
    // posted.
    bool CheckUnPrinted() const;
    // The first open line whose item is not on file (it cannot be posted
    // until it is given an item, cancelled or delayed); 0 when none.
    int FirstUnavailableLine() const;

    // The sum of the amounts (cancelled and delayed lines count 0).
    double amountTotal() const;
    // The total as the load and the marks show it: a blank and
    // TotalCharges, the same form as after an entry.
    QString totalText() const;
    // The total of the Amount column, "###0.00" (TotalCharges).
    QString TotalCharges() const;

private:
    RequestScreen screen_;
};

// The marks of a line: red text up to column 22 on an item with a fixed
// charge; the code and description bold in the colour of the antibiotic
// class; the back colour of columns 1 to 19 on an item Medicare does not
// cover.
inline constexpr quint32 kFixedPriceColour = 0xFF;
inline constexpr quint32 kNonMedicareColour = 0xC0E0FF;
posting::CellLook RequestLineLook(const RequestLine& line, int col);

// The first line (from 1) that may be saved, is not cancelled, and whose
// item the catalogue reports inactive; 0 when there is none.  `inactive`
// searches an item code and answers nothing when it is not found.
int InactiveDrugs(const RequestLines& lines,
                  const std::function<std::optional<bool>(const QString&)>& inactive);

// Whether the pharmacist changed what the lines of `loaded` (the requests
// as the screen loaded them) were to post: a line's item, dosage, quantity
// issued, price or amount, its senior-citizen discount, its state, or its
// scan.  Lines are matched by their request; a request the screen did not
// load changes nothing, nor do the marks the screen draws.
bool EntryChanged(const QList<RequestLine>& loaded, const QList<RequestLine>& now);

// What a save or print says of a line whose item is not on file, naming
// the line and the item.
QString UnavailableLineMessage(int row, const QString& itemCode);

}  // namespace requests
