#pragma once

// The document a viewer shows: pages laid out as they are looked at.

#include <QList>
#include <QSizeF>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/db/Recordset.h"
#include "platform/reports/ReportDocument.h"

namespace reports {

// A report laid out page by page as it is looked at, for a viewer: its
// first page and size at once, the number of pages and the group tree
// counted meanwhile on a thread of the application's pool, a page's print
// made when it is first asked for and kept.  Each page is the page that
// layOut makes of the same input.  A document still being counted has more
// than one page (a report of one page is counted with its first).  The
// input is copied: the pages do not depend on the caller's definition or
// rows.  Throws AppError as layOut does.
//
// A long report's rows are copied by the count, once it is done, into
// memory of its own, and the pages lay out the copy from then on (the
// count is taken on the pages' thread): the memory the rows were read
// into is let go, so the next report read takes it again rather than
// fresh pages.  A caller that keeps the rows for its own layouts names
// where (`rows`, which input.data points to): it is given the copy too.
class PagedDocument {
public:
    explicit PagedDocument(const LayoutInput& input, std::shared_ptr<db::Recordset> rows = {});
    PagedDocument(const PagedDocument&) = delete;
    PagedDocument& operator=(const PagedDocument&) = delete;
    // Gives up a count still running, and returns once its thread has let
    // the count go.
    ~PagedDocument();

    // These wait for the count when it is not done, and throw the failure
    // of a count that failed.
    int pageCount() const;
    const QList<GroupTreeEntry>& groupTree() const;
    // Page `index` (from 0), made now when it was not yet.  The first page
    // waits only when it prints the number of pages.
    const Page& page(int index);
    void waitForCount() const;

    QSizeF pageSizePoints() const;
    // Whether the count is done (or has failed), without waiting.
    bool counted() const;
    // Has `told` called once, on the count's thread, when the count is done
    // or has failed; false (and `told` is dropped) when it is done already.
    // Each `owner` (a viewer) has one call at most: an empty function takes
    // back the one it gave, which is not called once this returns.
    bool whenCounted(const void* owner, std::function<void()> told);
    // How many passes over the lines were made for the pages: one for the
    // first page (two for a document whose sheets it numbers, unless its
    // lines alone are taller than a sheet), one for each page made after
    // it.  The count's pass is its own.
    int pagesMade() const;

    // For the tests: runs on the count's thread before it counts, given
    // the flag that says the count is given up (a hook that throws makes
    // the count fail).
    static void setCountHook(std::function<void(const std::atomic<bool>& givenUp)> hook);

    struct Private;  // the layout's own

private:
    std::unique_ptr<Private> d_;
};

}  // namespace reports
