#include "platform/reports/LineReader.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/reports/ReportLines.h"

namespace reports {

namespace {

// How long the helper waits before it looks for more cells, once it has
// made those that had come: the reader hands over a few hundred lines in
// that time, which leaves the helper little to make when the read ends.
constexpr std::chrono::microseconds kLookAgain(200);

}  // namespace

struct LineReader::Private {
    explicit Private(const ReportDefinition& def) : definition(def) {}

    // The lines of the rows whose `cells` (of `fieldCount` each) have come,
    // in `chunks`, from the next one not yet made.
    void makeRows(const std::vector<const QVariant*>& chunks, qsizetype cells) {
        const qsizetype rows = cells / fieldCount;
        for (qsizetype r = maker->rows(); r < rows && !stop; ++r) {
            const qsizetype base = r * fieldCount;
            maker->add([&](int f) -> const QVariant& {
                const qsizetype i = base + f;
                return chunks[size_t(i >> db::Recordset::kChunkBits)][i & (db::Recordset::kChunk - 1)];
            });
        }
    }

    // The helper thread: the lines of the cells come so far, looked for
    // again a while after it has made them all, until the last have come
    // or the read is given up.  The reading thread does not wake it for
    // each part it hands over (a wake-up costs the reader more than the
    // part takes to make): only at the end of the read.
    void work() {
        std::vector<const QVariant*> mine;
        qsizetype cells = 0;
        for (;;) {
            bool last = false;
            {
                std::unique_lock lock(mutex);
                making = false;
                if (given == cells && !ended) more.wait_for(lock, kLookAgain);
                if (stop) return;
                if (given == cells && !ended) continue;
                mine.insert(mine.end(), chunks.begin() + qsizetype(mine.size()), chunks.end());
                cells = given;
                last = ended;
                making = true;
            }
            try {
                makeRows(mine, cells);
            } catch (...) {
                // The layout makes the lines again, and says what it met.
                failed = true;
                return;
            }
            if (last) return;
        }
    }

    // Starts the helper on a thread of the application's pool, when one is
    // free now: a thread kept from one report to the next has the fonts
    // loaded (a thread's first measure loads them).  Called with the lock.
    void startHelper() {
        if (tried || !QCoreApplication::instance()) return;
        tried = true;
        running = true;
        running = QThreadPool::globalInstance()->tryStart([this] {
            work();
            // The last this touches: end() may let it go once it is told.
            std::lock_guard lock(mutex);
            running = false;
            done.notify_all();
        });
    }

    // No more cells come: the helper, when there is one, stops at its next
    // line, and the reader makes the rest itself.  A helper at work is
    // waited for only to end the line in hand, not to make all those left:
    // its processor may be shared with other work (one at a third of the
    // reader's speed made a report of 5,000 lines wait for it for several
    // milliseconds).  One waiting for more cells is not waited for to
    // wake, unless the read is given up (its lines then go).
    void end(bool giveUp) {
        std::unique_lock lock(mutex);
        ended = true;
        stop = true;
        more.notify_one();
        if (!giveUp && !making) return;
        done.wait(lock, [&] { return !running; });
    }

    const ReportDefinition& definition;
    std::optional<LineMaker> maker;  // none when the rows lack a column's field
    int fieldCount = 0;
    std::atomic<bool> failed = false;  // the read or the making of a line

    // What the reading thread hands over.
    std::mutex mutex;
    std::condition_variable more;
    std::vector<const QVariant*> chunks;  // where each chunk of kChunk cells begins
    qsizetype given = 0;                  // cells
    bool ended = false;
    std::atomic<bool> stop = false;
    bool tried = false;    // the helper was asked for
    bool running = false;  // the helper is at work
    bool making = false;   // the helper is making lines (not waiting for cells)
    std::condition_variable done;
};

LineReader::LineReader(const ReportDefinition& definition) : d_(std::make_unique<Private>(definition)) {}

LineReader::~LineReader() {
    d_->end(true);
}

void LineReader::begin(const QStringList& columns) {
    // The fields as the layout finds them (it makes the lines again when
    // it finds others).
    const ReportDefinition& def = d_->definition;
    const db::Recordset shape = db::Recordset::fromRows(columns, {});
    MadeLines fields;
    for (const Column& c : def.columns) fields.columnFields << shape.fieldIndex(c.field);
    for (const Group& g : def.groups) fields.groupFields << shape.fieldIndex(g.field);
    for (const QString& f : def.summedFields) fields.sumFields << shape.fieldIndex(f);
    d_->fieldCount = int(columns.size());
    if (def.columns.isEmpty() || fields.columnFields.contains(-1) || fields.groupFields.contains(-1) ||
        fields.sumFields.contains(-1))
        return;
    d_->maker.emplace(def, fields);
}

void LineReader::cells(const QVariant* first, qsizetype count) {
    Private& d = *d_;
    if (!d.maker) return;
    {
        std::lock_guard lock(d.mutex);
        // Cells come a part of a chunk at a time, never across two.
        if (d.given % db::Recordset::kChunk == 0) d.chunks.push_back(first);
        d.given += count;
        if (d.given >= qsizetype(kThreadFromLines) * d.fieldCount && !d.tried) {
            d.startHelper();
            threaded_ = d.running;
        }
    }
}

void LineReader::dropped() {
    d_->failed = true;
    d_->end(true);
}

std::shared_ptr<const MadeLines> LineReader::finish(const db::Recordset& rows) {
    Private& d = *d_;
    d.end(false);
    if (d.failed || !d.maker || d.maker->rows() > rows.recordCount() || rows.fieldCount() != d.fieldCount)
        return nullptr;
    // The last chunk's lines, here: the read is over.
    d.maker->reserve(rows.recordCount());
    for (int r = d.maker->rows(); r < rows.recordCount(); ++r)
        d.maker->add([&](int f) -> const QVariant& { return rows.value(r, f); });
    auto made = std::make_shared<const MadeLines>(d.maker->take());
    d.maker.reset();
    return made;
}

}  // namespace reports
