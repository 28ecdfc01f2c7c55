#pragma once

#include <QString>
#include <QStringList>

// What the program printed: the spool folder receives one PDF per print job
// when the settings name one (the tests' settings do).
namespace testsupport {

// The PDF files in the spool folder, by name.
QStringList spooledPdfs(const QString& folder);
// The text of a PDF as pdftotext lays it out.
QString pdfText(const QString& path);
int pdfPages(const QString& path);
// The title a spooled PDF carries: the print job's name.
QString pdfTitle(const QString& path);
// The pictures of a PDF (a signature, a logo); -1 when pdfimages fails.
int pdfPictures(const QString& path);
// The text of the only PDF in the folder ("" and a warning when there is
// not exactly one).
QString onlySpooledText(const QString& folder);

// The labels of a printed slip that nothing follows: "Station:" at the end of
// a line or before the next field's label, as pdftotext lays the slip out.
// Labels in `mayBeEmpty` (written as printed, colon included) are left out.
QStringList blankFields(const QString& text, const QStringList& mayBeEmpty = {});
// The amounts (in "#,##0.00") a slip should print that its text lacks:
// each of `amounts` and their total.
QStringList missingAmounts(const QString& text, const QList<double>& amounts);

// What is wrong with a printed slip, "" when nothing: the labels left
// blank but for `leftEmpty`, and the amounts charged (`amounts`, with their
// total) that it does not print.
QString slipFaults(const QString& text, const QList<double>& amounts, const QStringList& leftEmpty = {});

// The value a slip prints after `label` (given with its colon, "Station:"):
// the rest of its line up to the gap before the next cell; "<none>" when
// the label is not printed.
QString slipField(const QString& text, const QString& label);

// What a bar-code reader (zbarimg, of Debian's zbar-tools) reads on the
// first page of a PDF rendered at 300 dots per inch; a text in angle
// brackets when it cannot be read at all.
QString scannedBarcode(const QString& pdfPath);

// Writes a text file (a report file under test, a settings file) and returns
// its path.
QString writeTextFile(const QString& folder, const QString& name, const QString& text);

}  // namespace testsupport
