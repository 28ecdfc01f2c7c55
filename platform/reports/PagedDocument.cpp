#include "platform/reports/PagedDocument.h"

#include <QRunnable>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>

#include "platform/reports/ReportLayout.h"

namespace reports {

namespace {

// The lines from which the count copies the rows it laid out (see
// PagedDocument): a result of a few pages takes little memory.
constexpr int kOwnRowsFrom = kThreadFromLines;

}  // namespace

// The number of pages and the group tree, as a pass over every line on a
// pool thread finds them, shared by the document and the thread.
struct PageCount {
    std::mutex mutex;
    std::condition_variable came;
    bool started = false;  // the thread has taken it up
    bool done = false;     // counted, failed or given up
    int pages = 0;
    QList<GroupTreeEntry> groupTree;
    std::exception_ptr failure;
    QList<std::pair<const void*, std::function<void()>>> told;  // see PagedDocument::whenCounted
    std::atomic<bool> giveUp = false;
    // The lines' rows copied into memory of the count's own (see
    // PagedDocument), when the count made a copy.
    db::Recordset rows;
};

// What the count lays out: its own copy, made on the viewer's thread (the
// copy shares the rows, which neither side changes).
struct CountInput {
    ReportDefinition definition;
    db::Recordset data, heading;
    LayoutInput input;
};

namespace {

// A report's layout with its own copy of what it lays out: the pages and
// the count of a PagedDocument each have one (a layout is used on one
// thread at a time).
class Paging {
public:
    explicit Paging(const LayoutInput& input)
        : definition_(*input.definition),
          data_(*input.data),
          heading_(input.heading ? *input.heading : db::Recordset()) {
        input_ = input;
        input_.definition = &definition_;
        input_.data = &data_;
        input_.heading = input.heading ? &heading_ : nullptr;
        layout_.emplace(input_);
        layout_->prepare();
    }

    // The sheets numbered, for a document that runs onto more than one
    // without numbering them (see withSheetNumbers).
    void numberSheets() {
        layout_.reset();
        definition_ = withSheetNumbers(definition_);
        layout_.emplace(input_);
        layout_->prepare();
    }
    bool numbersPages() const { return definition_.numbersPages(); }
    const ReportDefinition& definition() const { return definition_; }

    Document run(const Layout::Pass& pass) { return layout_->run(pass); }
    // The same rows as those laid out (an equal copy), used from now on.
    void useRows(const db::Recordset& rows) { data_ = rows; }

private:
    ReportDefinition definition_;
    db::Recordset data_, heading_;
    LayoutInput input_;
    std::optional<Layout> layout_;
};

std::function<void(const std::atomic<bool>&)> countHook;

// `rows` with texts of their own: the copy holds none of the memory the
// rows were read into.
db::Recordset ownCopy(const db::Recordset& rows) {
    const int fields = rows.fieldCount();
    db::RecordsetBuilder out(rows.fieldNames(), nullptr, rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r)
        for (int f = 0; f < fields; ++f) {
            const QVariant& v = rows.value(r, f);
            const QString* text =
                v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData()) : nullptr;
            if (text && !text->isEmpty())
                out << QVariant(QString(text->constData(), text->size()));
            else
                out << v;
        }
    return out.finish();
}

// The number of pages of `in`'s report, in `count`; then the rows `in`
// holds are let go.
void countPages(CountInput& in, PageCount& count) {
    {
        std::lock_guard lock(count.mutex);
        count.started = true;
    }
    int pages = 0;
    QList<GroupTreeEntry> tree;
    std::exception_ptr failure;
    db::Recordset rows;
    if (!count.giveUp) {
        try {
            if (countHook) countHook(count.giveUp);
            Paging paging(in.input);
            Layout::Pass p;
            p.keep = std::numeric_limits<int>::max();  // no page's print
            p.sheet = false;
            p.giveUp = &count.giveUp;
            Document whole = paging.run(p);
            pages = whole.pageCount();
            tree = std::move(whole.groupTree);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Without a copy (one that cannot be made), the rows read are kept.
    if (!failure && !count.giveUp && in.data.recordCount() >= kOwnRowsFrom) {
        try {
            rows = ownCopy(in.data);
        } catch (...) {
            rows = db::Recordset();
        }
    }
    in.data = db::Recordset();
    in.heading = db::Recordset();
    std::lock_guard lock(count.mutex);
    count.pages = pages;
    count.groupTree = std::move(tree);
    count.failure = failure;
    count.rows = std::move(rows);
    count.done = true;
    count.came.notify_all();
    // Told under the lock, so that whoever takes the call back can rely on
    // it not coming afterwards.
    if (!count.giveUp)
        for (const auto& [owner, told] : count.told) told();
    count.told.clear();
}

// Puts the number of pages in where a page prints it.
void fillPageCount(Page& page, int pages) {
    const QString total = QString::number(pages);
    for (TextOp& t : page.texts)
        if (t.text.contains(kPagesMarker)) t.text.replace(kPagesMarker, total);
}

bool printsPageCount(const Page& page) {
    return std::any_of(page.texts.begin(), page.texts.end(),
                       [](const TextOp& t) { return t.text.contains(kPagesMarker); });
}

}  // namespace

struct PagedDocument::Private {
    virtual ~Private() = default;
    // A pass over the lines that keeps page `index` (and stops after it
    // when `stop`), the number of pages given when known (see Layout::Pass).
    virtual Document run(int index, bool stop, int pageCount) = 0;

    QList<Page> pages;  // once counted; until then the first alone
    QList<bool> made;
    QSizeF pageSizePoints;
    QList<GroupTreeEntry> groupTree;
    int passes = 0;
    bool firstHasCount = false;  // the first page prints the number of pages

    std::shared_ptr<PageCount> count;  // none when the first pass counted them
    QRunnable* counting = nullptr;     // the count's job, until the thread takes it up
    bool countTaken = false;           // its figures are in `pages` and `groupTree`
    // Where the caller keeps the rows laid out, when it said so.
    std::shared_ptr<db::Recordset> callersRows;
    // The pages' layout takes the rows the count copied.
    virtual void useRows(const db::Recordset& rows) = 0;

    Document pass(int index, bool stop, int pageCount) {
        ++passes;
        return run(index, stop, pageCount);
    }

    // Waits for the count and takes its figures; rethrows its failure.
    void takeCount() {
        if (countTaken) return;
        std::unique_lock lock(count->mutex);
        count->came.wait(lock, [&] { return count->done; });
        if (count->failure) std::rethrow_exception(count->failure);
        groupTree = count->groupTree;
        if (count->rows.isOpen()) {
            // The pages, and the caller, keep the count's copy of the rows
            // from now on: the memory the rows were read into is let go,
            // for the next rows read to take.
            useRows(count->rows);
            if (callersRows) *callersRows = count->rows;
            count->rows = db::Recordset();
        }
        const Page first = pages.value(0);
        pages = QList<Page>(count->pages);
        made = QList<bool>(count->pages, false);
        if (!pages.isEmpty()) {
            pages[0] = first;
            made[0] = true;
            if (firstHasCount) fillPageCount(pages[0], count->pages);
        }
        countTaken = true;
    }
};

namespace {

// The pages' own layout, used on the viewer's thread.
class PagesLaidOut final : public PagedDocument::Private {
public:
    explicit PagesLaidOut(const LayoutInput& input) : paging(input) {}
    Document run(int index, bool stop, int pageCount) override {
        Layout::Pass p;
        p.keep = index;
        p.sheet = false;
        p.stop = stop;
        p.pageCount = pageCount;
        return paging.run(p);
    }
    void useRows(const db::Recordset& rows) override { paging.useRows(rows); }
    Paging paging;
};

// Whether `in`'s lines alone are taller than a sheet's room between its
// margins, so that the report surely runs onto more sheets than one: each
// line takes one line of its report's text at least.
bool linesOverflowSheet(const LayoutInput& in) {
    const ReportDefinition& def = *in.definition;
    if (def.columns.isEmpty() || in.data->recordCount() == 0) return false;
    const QSizeF portrait = def.pageSize.size(QPageSize::Point);
    const double height = def.orientation == QPageLayout::Landscape ? portrait.width() : portrait.height();
    const double room = height - def.marginTop - def.marginBottom;
    const double line = TextMeasure().lineHeight(styledFont(def, def.fontSize, false, false)) + 1.0;
    return in.data->recordCount() * line > room;
}

}  // namespace

PagedDocument::PagedDocument(const LayoutInput& input, std::shared_ptr<db::Recordset> rows) {
    // A report that surely runs onto more sheets than one is laid out with
    // its sheets numbered from the start, rather than once without them to
    // find that it does.
    std::optional<ReportDefinition> numbered;
    if (!input.definition->numbersPages() && linesOverflowSheet(input))
        numbered = withSheetNumbers(*input.definition);
    LayoutInput own = input;
    if (numbered) own.definition = &*numbered;
    d_ = std::make_unique<PagesLaidOut>(own);
    Paging& paging = static_cast<PagesLaidOut&>(*d_).paging;
    Private& d = *d_;
    d.callersRows = std::move(rows);
    // The first page alone; a second page begun shows there are more.
    Document first = d.pass(0, true, -1);
    if (first.pageCount() > 1 && !paging.numbersPages()) {
        paging.numberSheets();
        first = d.pass(0, true, -1);
    }
    d.pageSizePoints = first.pageSizePoints;
    d.firstHasCount = printsPageCount(first.pages.first());
    if (first.pageCount() == 1) {
        // The pass went through every line: it counted them.
        d.groupTree = first.groupTree;
        d.pages = first.pages;
        d.made = {true};
        fillPageCount(d.pages[0], 1);
        d.countTaken = true;
        return;
    }
    d.pages = {first.pages.first()};
    d.made = {true};

    // The rest are counted on a thread of the pool, with a layout of their
    // own (the pages' is used here meanwhile).  The job holds what it
    // reads; the document takes it back, or waits for it, when it goes.
    auto in = std::make_shared<CountInput>();
    in->definition = paging.definition();
    in->data = *input.data;
    if (input.heading) in->heading = *input.heading;
    in->input = input;
    in->input.definition = &in->definition;
    in->input.data = &in->data;
    in->input.heading = input.heading ? &in->heading : nullptr;
    d.count = std::make_shared<PageCount>();
    d.counting = QRunnable::create([in, count = d.count] { countPages(*in, *count); });
    QThreadPool::globalInstance()->start(d.counting);
}

PagedDocument::~PagedDocument() {
    if (!d_->count) return;
    PageCount& count = *d_->count;
    std::unique_lock lock(count.mutex);
    count.giveUp = true;
    count.told.clear();
    // A job the pool has not begun is taken back (it holds the lock to
    // begin, so it cannot have ended, and its pointer is still good);
    // one at work ends at its next line.
    if (!count.started && QThreadPool::globalInstance()->tryTake(d_->counting)) {
        delete d_->counting;
        return;
    }
    count.came.wait(lock, [&] { return count.done; });
}

bool PagedDocument::counted() const {
    if (d_->countTaken) return true;
    std::lock_guard lock(d_->count->mutex);
    return d_->count->done;
}

bool PagedDocument::whenCounted(const void* owner, std::function<void()> told) {
    if (d_->countTaken) return false;
    std::lock_guard lock(d_->count->mutex);
    auto& calls = d_->count->told;
    calls.removeIf([&](const auto& call) { return call.first == owner; });
    if (d_->count->done || !told) return false;
    calls.append({owner, std::move(told)});
    return true;
}

void PagedDocument::waitForCount() const {
    d_->takeCount();
}

int PagedDocument::pageCount() const {
    d_->takeCount();
    return int(d_->pages.size());
}

QSizeF PagedDocument::pageSizePoints() const {
    return d_->pageSizePoints;
}

const QList<GroupTreeEntry>& PagedDocument::groupTree() const {
    d_->takeCount();
    return d_->groupTree;
}

const Page& PagedDocument::page(int index) {
    static const Page none;
    Private& d = *d_;
    // The first page is drawn at once, unless it prints the number of
    // pages: it waits for the count then, and never shows its marker.
    if (index != 0 || d.firstHasCount) d.takeCount();
    if (index < 0 || index >= d.pages.size()) return none;
    if (!d.made.at(index)) {
        d.pages[index] = d.pass(index, true, int(d.pages.size())).pages.value(index);
        d.made[index] = true;
    }
    return d.pages.at(index);
}

int PagedDocument::pagesMade() const {
    return d_->passes;
}

void PagedDocument::setCountHook(std::function<void(const std::atomic<bool>&)> hook) {
    countHook = std::move(hook);
}

}  // namespace reports
