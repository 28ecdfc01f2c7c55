#pragma once

// Output of a laid-out report: PDF files, the printer and the spreadsheet.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace reports {

class Document;

// Writes `document` as a PDF to `path`, complete or not at all.
void writePdf(const Document& document, const QString& path, const QString& title);

// Prints `document` once on the program's printer (see PrinterSetup),
// without a dialog, as a job titled `jobName`.
void printToDefaultPrinter(const Document& document, const QString& jobName);

// The printer set-up of the main window's Options menu: the print dialog,
// on the program's printer.  The printer chosen there becomes the
// program's printer for every direct print; until one is chosen it is the
// system's default printer.  The choice is kept in the workstation's
// settings file (see keepPrinterChoiceIn), so that it holds when the
// program starts again.  False when the dialog was cancelled (nothing
// changes then).  A settings file that cannot be written throws AppError,
// the choice holding for the session.
bool PrinterSetup(QWidget* parent);
// The printer chosen in the set-up; empty while the system's default
// printer is the program's.
QString programPrinterName();
void setProgramPrinterName(const QString& name);
// Where the set-up keeps its choice: the program's settings file (empty:
// nowhere, the choice lasts the session).  The start-up names it after
// taking the printer the file holds.
void keepPrinterChoiceIn(const QString& settingsFile);

// Test seam: while installed, the handler is the print dialog.  It is given
// the printers there are and the program's printer, and answers the chosen
// printer's name, or nothing for Cancel.
using PrintDialogHandler =
    std::function<std::optional<QString>(const QStringList& printers, const QString& current)>;
void setPrintDialogHandler(PrintDialogHandler handler);

// A new file name in `folder` for a print job of `baseName`:
// "<baseName>.<yyyyMMdd.HHmmss>.<n>.pdf" with the first free n.
QString spoolFileName(const QString& folder, const QString& baseName, const QDateTime& when);

// Writes the document's sheet rows as a spreadsheet (XLSX) to `path`,
// complete or not at all.
void writeSpreadsheet(const Document& document, const QString& path, bool columnHeadings);

}  // namespace reports
