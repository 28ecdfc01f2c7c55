#pragma once

// Output of a laid-out report: PDF files, the printer and the spreadsheet.

#include <QDateTime>
#include <QString>

namespace reports {

class Document;

// Writes `document` as a PDF to `path`, complete or not at all.
void writePdf(const Document& document, const QString& path, const QString& title);

// Prints `document` once on the default printer, without a dialog.
void printToDefaultPrinter(const Document& document, const QString& jobName);

// A new file name in `folder` for a print job of `baseName`:
// "<baseName>.<yyyyMMdd.HHmmss>.<n>.pdf" with the first free n.
QString spoolFileName(const QString& folder, const QString& baseName, const QDateTime& when);

// Writes the document's sheet rows as a spreadsheet (XLSX) to `path`,
// complete or not at all.
void writeSpreadsheet(const Document& document, const QString& path, bool columnHeadings);

}  // namespace reports
