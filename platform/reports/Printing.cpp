/*
 * Turns a laid-out report into a PDF file, a print job or a spreadsheet, and keeps the choice of
 * printer. PDF and print share one painting loop, which scales pages from points to the device's
 * dots; the spreadsheet is built from the document's sheet rows instead of its pages. The printer
 * choice is one object shared by the whole process: the set-up writes it, and each print job looks
 * it up afresh.
 */
#include "platform/reports/Printing.h"

#include <xlsxwriter.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <memory>

#include "platform/base/AppError.h"
#include "platform/base/SystemLibrary.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/TextMeasure.h"

namespace reports {

namespace {

// No margins here: paintPage gets the whole sheet as its target, so margins set on the device as
// well would shift the print.
QPageLayout pageLayout(const Document& d) {
    return QPageLayout(d.pageSize, d.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// The device must already have its page layout and an active painter. At 600 dots per inch
// dotsPerPoint is 600 / 72 = 8.33, so a page 595 points wide is painted about 4958 dots wide.
void paintAll(const Document& d, QPainter& painter, QPagedPaintDevice& device, double dotsPerPoint) {
    const QRectF target(0, 0, d.pageSizePoints.width() * dotsPerPoint,
                        d.pageSizePoints.height() * dotsPerPoint);
    for (int i = 0; i < d.pageCount(); ++i) {
        // Beginning the painter has already opened the first sheet, so a new one is asked for only
        // from the second page on; otherwise a blank sheet would come out first.
        if (i > 0) device.newPage();
        d.paintPage(painter, i, target);
    }
}

struct PrinterChoice {
    QString name;
    PrintDialogHandler handler;
    QString settingsFile;  // where the choice is kept
};

// Made at the first call and kept until the program ends. No lock guards it, so its users belong
// on one thread.
PrinterChoice& printerChoice() {
    static PrinterChoice c;
    return c;
}

// The program's printer: the one chosen in the set-up while it is still
// installed, else the system's default.
QPrinterInfo programPrinter() {
    const QString chosen = printerChoice().name;
    if (!chosen.isEmpty()) {
        // A printer that has since been removed gives a null info, and the system's default is
        // used without the stored name being changed.
        const QPrinterInfo info = QPrinterInfo::printerInfo(chosen);
        if (!info.isNull()) return info;
    }
    return QPrinterInfo::defaultPrinter();
}

}  // namespace

// The name as chosen, which may be empty or that of a printer no longer installed; the fallback to
// the default is not reflected here.
QString programPrinterName() {
    return printerChoice().name;
}

// Changes the choice in memory only; choose() is what also saves it.
void setProgramPrinterName(const QString& name) {
    printerChoice().name = name;
}

// Only notes where later choices go: nothing is read from the file here, and with an empty path
// choices are not saved.
void keepPrinterChoiceIn(const QString& settingsFile) {
    printerChoice().settingsFile = settingsFile;
}

namespace {

// The choice made: the program's printer from now on, and when the program
// starts again.
void choose(const QString& name) {
    setProgramPrinterName(name);
    const QString file = printerChoice().settingsFile;
    if (!file.isEmpty()) db::ConnectionSettings::savePrinter(file, name);
}

}  // namespace

void setPrintDialogHandler(PrintDialogHandler handler) {
    printerChoice().handler = std::move(handler);
}

bool PrinterSetup(QWidget* parent) {
    const QPrinterInfo current = programPrinter();
    // A handler, when set, stands in for the system dialog. No value from it means cancelled and
    // leaves the choice alone; an empty name is accepted and leads back to the system's default
    // printer.
    if (const PrintDialogHandler handler = printerChoice().handler) {
        const std::optional<QString> chosen =
            handler(QPrinterInfo::availablePrinterNames(), current.printerName());
        if (!chosen) return false;
        choose(*chosen);
        return true;
    }
    QPrinter printer(current, QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // The system's own printer dialog, shown over the main window.
    if (dialog.exec() != QDialog::Accepted) return false;
    // Only the printer's name is kept. Whatever else was set in the dialog goes with the local
    // QPrinter.
    choose(printer.printerName());
    return true;
}

void writePdf(const Document& document, const QString& path, const QString& title) {
    // QSaveFile writes to a temporary file and replaces the target only at commit(), so a throw
    // before that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QString(),
                       QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, file.errorString()));
    {
        // The inner block ends the painter and the writer before commit(), so that the whole PDF
        // has reached the file by then.
        QPdfWriter writer(&file);
        // The resolution the text is measured at: every text prints as wide
        // as the layout measured it.
        writer.setResolution(TextMeasure::kDotsPerInch);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Pharmacy Dispensing"));
        writer.setPageLayout(pageLayout(document));
        QPainter painter;
        if (!painter.begin(&writer))
            throw AppError(QString(), QStringLiteral("The file \"%1\" cannot be written.").arg(path));
        paintAll(document, painter, writer, writer.resolution() / 72.0);
        painter.end();
    }
    if (!file.commit())
        throw AppError(QString(),
                       QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, file.errorString()));
}

void printToDefaultPrinter(const Document& document, const QString& jobName) {
    const QPrinterInfo info = programPrinter();
    if (info.isNull()) throw AppError(QString(), QStringLiteral("There is no default printer."));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    // Puts the origin at the paper's corner rather than at that of the printable area, to match
    // the zero margins of pageLayout().
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setPageLayout(pageLayout(document));
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QString(),
                       QStringLiteral("The printer \"%1\" cannot be used.").arg(info.printerName()));
    paintAll(document, painter, printer, printer.resolution() / 72.0);
    painter.end();
}

// Counts up from 1 until a name is free: with stem.1.pdf present it gives stem.2.pdf. The file is
// not created, so the same name comes back until something is written under it.
QString spoolFileName(const QString& folder, const QString& baseName, const QDateTime& when) {
    const QString stem = baseName + QLatin1Char('.') + when.toString(QStringLiteral("yyyyMMdd.HHmmss"));
    for (int n = 1;; ++n) {
        const QString path = QDir(folder).filePath(QStringLiteral("%1.%2.pdf").arg(stem).arg(n));
        if (!QFileInfo::exists(path)) return path;
    }
}

namespace {

// libxlsxwriter, loaded at the first export rather than at start (with the
// zip and crypto libraries it brings).
struct XlsxWriter {
    // decltype takes only the type from the header, so the program needs no link to the library
    // for these.
    decltype(&workbook_new) workbookNew;
    decltype(&workbook_add_worksheet) addWorksheet;
    decltype(&workbook_add_format) addFormat;
    decltype(&format_set_bold) setBold;
    decltype(&format_set_num_format) setNumFormat;
    decltype(&worksheet_set_column) setColumn;
    decltype(&worksheet_write_number) writeNumber;
    decltype(&worksheet_write_string) writeString;
    decltype(&workbook_close) close;
    decltype(&lxw_strerror) strerror;
    std::shared_ptr<SystemLibrary> library;

    static const XlsxWriter& get() {
        // Filled once, at the first call; the library object is held beside the pointers for as
        // long as they can be used.
        static const XlsxWriter x = [] {
            XlsxWriter f{};
            f.library = std::make_shared<SystemLibrary>(QStringLiteral("xlsxwriter"), 4,
                                                        QStringLiteral("libxlsxwriter4"));
            SystemLibrary& lib = *f.library;
            lib.resolve(f.workbookNew, "workbook_new");
            lib.resolve(f.addWorksheet, "workbook_add_worksheet");
            lib.resolve(f.addFormat, "workbook_add_format");
            lib.resolve(f.setBold, "format_set_bold");
            lib.resolve(f.setNumFormat, "format_set_num_format");
            lib.resolve(f.setColumn, "worksheet_set_column");
            lib.resolve(f.writeNumber, "worksheet_write_number");
            lib.resolve(f.writeString, "worksheet_write_string");
            lib.resolve(f.close, "workbook_close");
            lib.resolve(f.strerror, "lxw_strerror");
            return f;
        }();
        x.library->check();
        return x;
    }
};

}  // namespace

void writeSpreadsheet(const Document& document, const QString& path, bool columnHeadings) {
    const XlsxWriter& x = XlsxWriter::get();
    // The workbook is built under a name beside the target, which stays untouched until the new
    // file is complete.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    lxw_workbook* book = x.workbookNew(QFile::encodeName(partial).constData());
    if (!book) throw AppError(QString(), QStringLiteral("The file \"%1\" cannot be written.").arg(path));
    lxw_worksheet* sheet = x.addWorksheet(book, nullptr);
    lxw_format* bold = x.addFormat(book);
    x.setBold(bold);
    QHash<QString, lxw_format*> numberFormats;
    // Makes one format for each pattern and weight and reuses it across cells; the bold key has an
    // extra character at its end to keep the two weights apart. An empty pattern needs no format
    // of its own: the shared bold one, or null for the default. The workbook owns the formats.
    auto numberFormat = [&](const QString& pattern, bool isBold) -> lxw_format* {
        const QString key = pattern + (isBold ? QStringLiteral("\x01b") : QString());
        if (pattern.isEmpty()) return isBold ? bold : nullptr;
        if (!numberFormats.contains(key)) {
            lxw_format* f = x.addFormat(book);
            x.setNumFormat(f, pattern.toUtf8().constData());
            if (isBold) x.setBold(f);
            numberFormats.insert(key, f);
        }
        return numberFormats.value(key);
    };

    // A width of 110 becomes 110 / 5.5 = 20 characters; one of 22 would give 4 and is raised to 6.
    for (int c = 0; c < document.sheetColumnWidths.size(); ++c)
        x.setColumn(sheet, lxw_col_t(c), lxw_col_t(c), std::max(document.sheetColumnWidths[c] / 5.5, 6.0),
                    nullptr);
    lxw_row_t row = 0;
    for (const SheetRow& s : document.sheet) {
        // Skipped before the row number advances, so left-out headings leave no blank row.
        if (s.kind == SheetRow::Headings && !columnHeadings) continue;
        const bool isBold = s.kind == SheetRow::Headings || s.kind == SheetRow::Totals;
        for (int c = 0; c < s.cells.size(); ++c) {
            const QVariant& v = s.cells[c];
            // Only doubles become numeric cells; other types, integers included, are written as
            // their text. A cell without a pattern gets an empty one, which numberFormat handles.
            if (v.typeId() == QMetaType::Double) {
                x.writeNumber(sheet, row, lxw_col_t(c), v.toDouble(),
                              numberFormat(s.formats.value(c), isBold));
            } else {
                const QString text = v.toString();
                if (!text.isEmpty())
                    x.writeString(sheet, row, lxw_col_t(c), text.toUtf8().constData(),
                                  isBold ? bold : nullptr);
            }
        }
        ++row;
    }
    // The file is written here, so most write errors show up only now. Closing also frees the
    // workbook with its sheet and formats, even when it fails.
    const lxw_error err = x.close(book);
    if (err != LXW_NO_ERROR) {
        QFile::remove(partial);
        throw AppError(QString(), QStringLiteral("The file \"%1\" cannot be written: %2")
                                      .arg(path, QString::fromUtf8(x.strerror(err))));
    }
    // QFile::rename does not overwrite, so the old file has to go first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw AppError(QString(), QStringLiteral("The file \"%1\" cannot be written.").arg(path));
    }
}

}  // namespace reports
