/*
 * Turns a report definition and its parameter values into rows, and the rows into a printed job, a
 * spooled PDF, a spreadsheet or pages for a viewer. The rows are read once into rows_ and shared
 * by document() and pages(), which each keep their own laid-out result. Setting a parameter drops
 * the rows and both results, while a changed header text is noticed on the next call and costs
 * only a new layout. A reference from document() is therefore good only until a parameter is set
 * or the report is laid out again.
 */
#include "platform/reports/Report.h"

#include <QDir>
#include <QFileInfo>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/reports/Printing.h"
#include "platform/reports/ReportValues.h"

namespace reports {

// Backslashes are turned first so that mixed separators collapse too: "C:\REPORTS\" & "\X.rpt"
// becomes "C:/REPORTS/X.rpt". The collapsing repeats because one pass over four slashes still
// leaves two.
QString localPath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "folder" & "\name" of a folder that already ends in a separator.
    while (p.contains(QStringLiteral("//"))) p.replace(QStringLiteral("//"), QStringLiteral("/"));
    return p;
}

// ---------------------------------------------------------------------------

void ParameterField::SetCurrentValue(const QVariant& value) {
    // Stays empty when the value is accepted. The check runs before any member is assigned, which
    // is what leaves the field untouched on a refusal.
    QString why;
    const QVariant v = toParameterValue(def_.type, value, &why);
    if (!why.isEmpty())
        throw AppError(QString(),
                       QStringLiteral("The value %1 cannot be given to the parameter field \"%2\": it is %3.")
                           .arg(quoteTyped(value.toString()), def_.name, why));
    value_ = v;
    set_ = true;
    // Even an equal value drops the rows, so the next document() or pages() queries again.
    if (owner_) owner_->invalidate();
}

void DatabaseTable::SetLogOnInfo(const QString& server, const QString& database, const QString& user,
                                 const QString& password) {
    // Reports read through the session's connection; the log-on is noted,
    // and the password is not kept anywhere.
    Q_UNUSED(password);
    // Nothing is invalidated here, since no statement is built from these members.
    server_ = server;
    database_ = database;
    user_ = user;
}

// ---------------------------------------------------------------------------

Report::Report(ReportDefinition definition, db::Connection& connection)
    : ReportTitle(definition.title), definition_(std::move(definition)), connection_(connection) {
    // The argument has been moved from by now, so definition_ is read instead. The fields keep a
    // pointer to this report, which stays valid because a report cannot be copied.
    for (const ParameterDef& p : definition_.parameters) parameters_.append(ParameterField(p));
    for (ParameterField& p : parameters_) p.owner_ = this;
    for (const QString& t : definition_.data.tables) tables_.append(DatabaseTable(t));
}

Report::~Report() = default;

ParameterField& Report::parameter(const QString& name) {
    for (ParameterField& p : parameters_)
        if (p.ParameterFieldName() == name) return p;
    throw AppError(QString(), QStringLiteral("The report \"%1\" has no parameter field \"%2\".")
                                  .arg(QFileInfo(definition_.path).fileName(), name));
}

// The index is used unchecked: loading refuses a file whose queries or procedure name an
// undeclared parameter, and parameters_ has to keep the definition's order and length.
QVariant Report::boundValue(const QString& name, const QString& modifier) const {
    const ParameterField& p = parameters_.at(definition_.parameterIndex(name));
    const QVariant v = p.CurrentValue();
    switch (p.type()) {
        case ParamType::Date: {
            if (v.isNull()) return QVariant(QMetaType(QMetaType::QDateTime));
            QDateTime dt = v.toDateTime();
            // With 5 March 14:30, "day" gives 5 March 00:00 and "nextday" 6 March 00:00, so a
            // query can take whole days as "from day, before nextday". Without a modifier the time
            // stays.
            if (modifier == QLatin1String("day")) dt = QDateTime(dt.date(), QTime(0, 0));
            if (modifier == QLatin1String("nextday")) dt = QDateTime(dt.date().addDays(1), QTime(0, 0));
            return dt;
        }
        case ParamType::Integer:
            return int(v.value<qint16>());
        case ParamType::Number:
            return v.toDouble();
        case ParamType::Text:
            return v.toString();
    }
    return v;
}

Report::Statement Report::statement(bool heading) const {
    // What "COALESCE(?, '') <> ''" would call a value.
    const auto holdsValue = [](const QVariant& v) {
        // A Number or Integer field comes out of boundValue() as a plain number, so it counts as
        // holding a value even at 0.
        return !v.isNull() && (v.typeId() != QMetaType::QString || !v.toString().isEmpty());
    };
    Statement out;
    QStringList sql;
    for (const Query::Part& part : (heading ? definition_.data.heading : definition_.data.query).parts) {
        // A part left out adds neither text nor values, which keeps the placeholders and the
        // values in step.
        if (!part.whenFilled.isEmpty() && !holdsValue(boundValue(part.whenFilled, QString()))) continue;
        sql << part.sql;
        for (const auto& [name, modifier] : part.parameters) out.values << boundValue(name, modifier);
    }
    // The parts were trimmed when the file was read; the line break keeps the last word of one
    // from running into the first of the next.
    out.sql = sql.join(QLatin1Char('\n'));
    return out;
}

db::Recordset Report::readData(bool heading, LineReader* lines) {
    // Only the lines can come from a procedure; the heading row is always a query.
    if (!heading && !definition_.data.procedure.isEmpty()) {
        db::Params params;
        for (const QString& a : definition_.data.procedureArguments) params << boundValue(a, QString());
        return connection_.call(definition_.data.procedure, params);
    }
    const Statement s = statement(heading);
    return connection_.query(s.sql, s.values, lines);
}

LayoutInput Report::layoutInput() {
    if (!rows_) {
        // Filled as a local and moved into rows_ at the end, so a query that throws leaves rows_
        // empty and the next call starts afresh.
        Rows rows;
        LineReader lines(definition_);
        rows.data = std::make_shared<db::Recordset>(readData(false, &lines));
        rows.lines = lines.finish(*rows.data);
        if (!definition_.data.heading.isEmpty()) rows.heading = readData(true);
        // Taken once with the rows, so that the document and the viewer's pages carry the same
        // time.
        rows.printDate = connection_.serverNow();
        rows_ = std::move(rows);
    }
    LayoutInput in;
    in.definition = &definition_;
    for (const ParameterField& p : parameters_) in.parameterValues << p.CurrentValue();
    in.title = ReportTitle;
    in.comments = ReportComments;
    in.printDate = rows_->printDate;
    in.data = rows_->data.get();
    in.heading = definition_.data.heading.isEmpty() ? nullptr : &rows_->heading;
    in.lines = rows_->lines;
    return in;
}

const Document& Report::document() {
    if (document_ && renderedTitle_ == ReportTitle && renderedComments_ == ReportComments) return *document_;
    // Dropped before the layout, so that a layout that throws leaves no document with the old
    // header texts.
    document_.reset();
    document_ = layOut(layoutInput());
    renderedTitle_ = ReportTitle;
    renderedComments_ = ReportComments;
    return *document_;
}

std::shared_ptr<PagedDocument> Report::pages() {
    if (pages_ && pagedTitle_ == ReportTitle && pagedComments_ == ReportComments) return pages_;
    pages_.reset();
    // Has to come before the next line, because layoutInput() is what fills rows_.
    const LayoutInput in = layoutInput();
    pages_ = std::make_shared<PagedDocument>(in, rows_->data);
    pagedTitle_ = ReportTitle;
    pagedComments_ = ReportComments;
    return pages_;
}

QString Report::documentName() const {
    // Uses the file's own title, so a ReportTitle changed by the program does not rename the
    // document.
    const QString title = definition_.title.simplified();
    if (title.isEmpty()) return QFileInfo(definition_.path).completeBaseName();
    return title.left(1).toUpper() + title.mid(1).toLower();
}

QString Report::jobName() const {
    return jobName_.trimmed().isEmpty() ? documentName() : jobName_.trimmed();
}

void Report::PrintOut() {
    const Document& doc = document();
    const QString base = QFileInfo(definition_.path).completeBaseName();
    const QString spool = connection_.settings().spoolFolder;
    // Cleared before anything can fail and set again only once the PDF is written, so it never
    // names a file of an earlier print.
    lastSpoolFile_.clear();
    if (spool.isEmpty()) {
        printToDefaultPrinter(doc, jobName());
        return;
    }
    if (!QDir().mkpath(spool))
        throw AppError(QString(), QStringLiteral("The spool folder \"%1\" cannot be created.").arg(spool));
    const QString file = spoolFileName(spool, base, QDateTime::currentDateTime());
    writePdf(doc, file, jobName());
    lastSpoolFile_ = file;
}

void Report::Export(bool prompt) {
    Q_UNUSED(prompt);  // the runtime never prompts
    const ReportExportOptions& o = exportOptions_;
    // Both numbers start at 0, so a caller that leaves either unset is refused here, before any
    // data is read.
    if (o.DestinationType != crEDTDiskFile || o.FormatType != crEFTExcel)
        throw AppError(QString(), QStringLiteral("Only a spreadsheet file on disk can be exported."));
    if (o.DiskFileName.trimmed().isEmpty())
        throw AppError(QString(), QStringLiteral("No file was named for the export."));
    const QString path = localPath(o.DiskFileName);
    const Document& doc = document();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw AppError(QString(), QStringLiteral("The folder \"%1\" cannot be created.").arg(folder));
    writeSpreadsheet(doc, path, o.ExcelTabHasColumnHeadings);
}

// ---------------------------------------------------------------------------

std::unique_ptr<Report> Application::OpenReport(const QString& path, int openMethod) {
    Q_UNUSED(openMethod);  // the file is always read whole, as a private copy
    // The constructor is private and open to this class as a friend, which std::make_unique could
    // not use. The report keeps a reference to the connection, which must outlive it.
    return std::unique_ptr<Report>(new Report(ReportDefinition::load(localPath(path)), connection_));
}

}  // namespace reports
