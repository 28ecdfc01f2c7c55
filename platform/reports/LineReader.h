#pragma once

// The reading of a report's rows: their lines made as they come.

#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/db/Recordset.h"
#include "platform/reports/ReportDefinition.h"
#include "platform/reports/ReportDocument.h"

namespace reports {

// Makes the cells of a report's lines while its rows are read
// (db::Connection::query gives it the cells some at a time): a long
// report's lines are formatted and measured on a thread of their own while
// the rest are still coming, so that little is left when the last row is
// read.  A report of a few pages is made in one go by finish(), on the
// thread that reads it, as the layout would.
class LineReader final : public db::CellSink {
public:
    explicit LineReader(const ReportDefinition& definition);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader() override;

    void begin(const QStringList& columns) override;
    void cells(const QVariant* first, qsizetype count) override;
    void dropped() override;

    // Once the rows are read, the cells of all of them; none when they
    // cannot be made here (a column whose field the rows lack: the layout
    // says so) or when the read failed.
    std::shared_ptr<const MadeLines> finish(const db::Recordset& rows);
    // Whether a thread of its own made the lines (for the tests).
    bool threaded() const { return threaded_; }

    struct Private;

private:
    std::unique_ptr<Private> d_;
    bool threaded_ = false;
};

// Lays the report out.  Throws AppError (no source) when the layout names a
// field that the data does not have.
Document layOut(const LayoutInput& input);

}  // namespace reports
