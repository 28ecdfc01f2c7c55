#pragma once

#include <QString>

namespace db {

// Where the statements being made now belong, as db::sourced names it
// ("mdlMain.DeleteCashPrint"): while a scope lives on a thread, the
// innermost one's source.  A statement a save sends later (db::Pipeline)
// keeps it, so that its failure is told as the same statement's run at
// once would be.
class SourceScope {
public:
    explicit SourceScope(const QString& source);
    ~SourceScope();
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;
    // Empty when no scope lives.
    static QString current();

private:
    const QString& source_;
    const SourceScope* outer_;
};

}  // namespace db
