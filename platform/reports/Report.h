#pragma once

// The report runtime: opens a report file from the report folder, lets the
// program fill its parameter fields, reads the report's data through the
// session's connection, and prints it, exports it or hands it to a viewer.
//
// The members keep the names the program has always called them by
// (OpenReport, ParameterFields, SetCurrentValue, Database().Tables(),
// SetLogOnInfo, ExportOptions, Export, PrintOut), so the callers read as
// they always did.  Every failure throws AppError with an empty source, for
// the caller to name itself.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "platform/reports/LineReader.h"
#include "platform/reports/PagedDocument.h"
#include "platform/reports/ReportDefinition.h"
#include "platform/reports/ReportDocument.h"

namespace db {
class Connection;
}

namespace reports {

// One parameter field of an open report.
class ParameterField {
public:
    ParameterField(const ParameterDef& def) : def_(def), value_(def.defaultValue) {}

    QString ParameterFieldName() const { return def_.name; }
    ParamType type() const { return def_.type; }
    // Gives the field a value.  A value the field's type refuses throws
    // AppError and leaves the field as it was.
    void SetCurrentValue(const QVariant& value);
    // The field's value: the last one set, else the report file's default.
    QVariant CurrentValue() const { return value_; }
    bool hasCurrentValue() const { return set_; }

private:
    friend class Report;
    ParameterDef def_;
    QVariant value_;
    bool set_ = false;
    class Report* owner_ = nullptr;
};

// A table (or view, or procedure) the report reads, with the location and
// log-on the program gives it.  Reports read through the session's own
// connection, whatever these say: the location and the database are kept so
// the program (and its tests) can see where it pointed the report; the
// password is never kept.
class DatabaseTable {
public:
    explicit DatabaseTable(const QString& location) : location_(location) {}
    QString Location() const { return location_; }
    void setLocation(const QString& location) { location_ = location; }
    void SetLogOnInfo(const QString& server, const QString& database, const QString& user,
                      const QString& password);
    QString logOnServer() const { return server_; }
    QString logOnDatabase() const { return database_; }
    QString logOnUser() const { return user_; }

private:
    QString location_;
    QString server_, database_, user_;
};

// Destination and format numbers of an export.
inline constexpr int crEDTDiskFile = 1;
inline constexpr int crEFTExcel = 21;  // the spreadsheet format

struct ReportExportOptions {
    QString DiskFileName;
    int DestinationType = 0;
    int FormatType = 0;
    // Column headings on the sheet.
    bool ExcelTabHasColumnHeadings = false;
};

class Report {
public:
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    ~Report();

    // The file the report was opened from.
    QString filePath() const { return definition_.path; }
    const ReportDefinition& definition() const { return definition_; }

    // The parameter fields in the report's order.
    QList<ParameterField>& ParameterFields() { return parameters_; }
    // A parameter field by its exact name; throws AppError when the report
    // has none of that name.
    ParameterField& parameter(const QString& name);

    // The tables the report reads, in the report's order.
    QList<DatabaseTable>& Tables() { return tables_; }

    // The report's two header texts ({#TITLE} and {#COMMENTS} in the file).
    QString ReportTitle;
    QString ReportComments;

    // The runtime never asks for parameter values itself; the setting is
    // kept for the callers that clear it before printing.
    bool EnableParameterPrompting = true;

    ReportExportOptions& ExportOptions() { return exportOptions_; }

    // A statement as the parameter fields now stand: the query's parts
    // always read and its optional parts whose field holds a value (neither
    // Null nor empty text), and the values bound to them, in order.
    struct Statement {
        QString sql;
        QVariantList values;
    };
    // The statement that reads the lines (with `heading`, the heading row).
    Statement statement(bool heading = false) const;

    // Reads the data (once; again after a parameter changed) and lays the
    // whole report out (again after a header text changed).  Throws
    // AppError when the query fails or the layout names a field the data
    // lacks.
    const Document& document();
    // The report laid out page by page as a viewer shows it: its first page
    // at once, the others as they are asked for.  The same rows as
    // document() (read once until a parameter changes), the same pages.
    // Throws as document() does.
    std::shared_ptr<PagedDocument> pages();

    // Prints the whole report once, without a dialog: to a PDF file in the
    // spool folder when the installation names one, otherwise to the
    // default printer.  The report is laid out completely before anything
    // is written, so a failure prints nothing.
    void PrintOut();
    // The file the last PrintOut wrote to the spool folder (empty when it
    // went to a printer).
    QString lastSpoolFile() const { return lastSpoolFile_; }

    // The title a print job carries, so that a print queue says which slip
    // or report it is ("Charge slip 0012104"); the spooled PDF carries it
    // too.  The caller names what it knows (a slip's number, a period);
    // until it does, the job is named after the document.
    void setJobName(const QString& name) { jobName_ = name; }
    QString jobName() const;
    // What the document is: the report file's own title in ordinary case
    // ("CHARGE SLIP" is "Charge slip"), or the file's name without one.
    QString documentName() const;

    // Writes the report to ExportOptions().DiskFileName as a spreadsheet.
    // Only a disk file in the spreadsheet format is offered.  The file is
    // complete or absent: it is written under a temporary name first.
    void Export(bool prompt = false);

private:
    friend class Application;
    friend class ParameterField;
    Report(ReportDefinition definition, db::Connection& connection);
    void invalidate() {
        document_.reset();
        pages_.reset();
        rows_.reset();
    }
    // The lines, or the heading row; the lines' cells made by `lines` as
    // they are read, when given.
    db::Recordset readData(bool heading, LineReader* lines = nullptr);
    // What the report is laid out from, the rows read when they were not.
    LayoutInput layoutInput();
    // A parameter field's value as the statements bind it.
    QVariant boundValue(const QString& name, const QString& modifier) const;

    ReportDefinition definition_;
    db::Connection& connection_;
    QString jobName_;
    QList<ParameterField> parameters_;
    QList<DatabaseTable> tables_;
    ReportExportOptions exportOptions_;
    // The rows the report was read into, with the time it was read.
    struct Rows {
        // The lines, where the pages shown may put an equal copy of their
        // own (see PagedDocument).
        std::shared_ptr<db::Recordset> data;
        db::Recordset heading;
        std::shared_ptr<const MadeLines> lines;  // the cells of `data`'s lines
        QDateTime printDate;
    };
    std::optional<Rows> rows_;
    std::optional<Document> document_;
    QString renderedTitle_, renderedComments_;
    std::shared_ptr<PagedDocument> pages_;
    QString pagedTitle_, pagedComments_;
    QString lastSpoolFile_;
};

// The runtime's application object: opens reports on the session's
// connection.
class Application {
public:
    explicit Application(db::Connection& connection) : connection_(connection) {}

    // Opens a report file by its full path (a backslash counts as a folder
    // separator, as the program writes its paths).  The file is read
    // completely, so the report works on its own copy, whatever the open
    // method.  Throws AppError when the file is missing or not a valid
    // report.
    std::unique_ptr<Report> OpenReport(const QString& path, int openMethod = 0);

private:
    db::Connection& connection_;
};

// Folder paths as the program writes them ("C:\...\REPORTS" & "\X.rpt") in
// this system's form.
QString localPath(const QString& path);

}  // namespace reports
