#include "platform/db/Recordset.h"

#include "platform/base/AppError.h"

#include <malloc.h>
#include <algorithm>

namespace db {

namespace {
// Low-level failures carry no source: the procedure that meets them names itself.
const QString kSource;

// A long result is read again and again (a work queue refreshed, a list
// sorted anew), each time while the last one is still shown: by default
// the C library hands the memory of the one let go back to the system, and
// the next takes it again page by page, faulting each one in.  Once the
// program reads a result of more than a chunk, that memory is kept for the
// next result instead (up to kKeptBytes free at the top of the heap), and
// the blocks of a chunk or more stay in the heap rather than each being
// mapped and unmapped on its own.
constexpr int kKeptBytes = 256 << 20;
constexpr int kMappedFrom = 32 << 20;
void keepMemoryForLongResults() {
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, kMappedFrom);
        mallopt(M_TRIM_THRESHOLD, kKeptBytes);
        return true;
    }();
    Q_UNUSED(kept);
}
}  // namespace

QString cellText(const QVariant& v) {
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

Recordset::Recordset(QStringList columns, Chunks cells, int rowCount)
    : columns_(std::move(columns)),
      cells_(std::make_shared<Chunks>(std::move(cells))),
      rowCount_(rowCount),
      open_(true) {}

Recordset Recordset::fromRows(const QStringList& columns, const QList<QVariantList>& rows) {
    RecordsetBuilder out(columns);
    for (const QVariantList& row : rows)
        for (int c = 0; c < columns.size(); ++c) out << row.value(c);
    return out.finish();
}

void RecordsetBuilder::makeRoom() {
    constexpr size_t whole = size_t(Recordset::kChunk);
    if (!cells_.empty() && cells_.back().size() < whole) {
        // The first chunk grows as the rows come, twice as large each
        // time, up to a whole chunk and no further.
        std::vector<QVariant>& last = cells_.back();
        last.reserve(std::min(last.capacity() * 2, whole));
        room_ = qsizetype(std::min(last.capacity(), whole) - last.size());
        return;
    }
    // The first chunk has room for a few rows at once (most results are a
    // row or a few), or for the rows to come when there are more; the next
    // ones are taken whole.
    size_t size = whole;
    if (cells_.empty()) {
        const qsizetype first = std::max(rows_, kFirstRows) * columns_.size();
        size = size_t(qBound(qsizetype(1), first, qsizetype(whole)));
    } else {
        keepMemoryForLongResults();
    }
    cells_.emplace_back();
    cells_.back().reserve(size);
    room_ = qsizetype(std::min(cells_.back().capacity(), whole));
}

void RecordsetBuilder::handOver() {
    const std::vector<QVariant>& last = cells_.back();
    const qsizetype n = count_ - handed_;
    sink_->cells(last.data() + (qsizetype(last.size()) - n), n);
    handed_ = count_;
}

Recordset RecordsetBuilder::finish() {
    const qsizetype n = columns_.size();
    const int rows = n == 0 ? 0 : int((count_ + n - 1) / n);
    while (count_ < qsizetype(rows) * n) *this << QVariant();
    // Room given for more rows than came (the rows to come were guessed)
    // is let go, unless the cells were handed over where they lie.
    if (cells_.size() == 1 && handed_ == 0) {
        std::vector<QVariant>& only = cells_.front();
        if (only.capacity() > 2 * std::max(only.size(), size_t(kFirstRows * n))) only.shrink_to_fit();
    }
    if (sink_ && count_ > handed_) handOver();
    sink_ = nullptr;
    count_ = 0;
    handed_ = 0;
    room_ = 0;
    return Recordset(std::move(columns_), std::move(cells_), rows);
}

void Recordset::setValue(int row, int column, const QVariant& v) {
    // Another copy may be showing these cells: write into cells of our own.
    if (cells_.use_count() > 1) cells_ = std::make_shared<Chunks>(*cells_);
    const int i = row * int(columns_.size()) + column;
    (*cells_)[size_t(i >> kChunkBits)][size_t(i & (kChunk - 1))] = v;
}

void Recordset::close() {
    open_ = false;
    cells_.reset();
    rowCount_ = 0;
    pos_ = 0;
}

void Recordset::moveNext() {
    if (pos_ < rowCount_) ++pos_;
}

void Recordset::movePrevious() {
    if (pos_ >= 0) --pos_;
}

int Recordset::fieldIndex(const QString& name) const {
    // Procedures read their rows field by field by name: a name of another
    // length is no match (letter case is folded character for character),
    // and the name as the statement wrote it is told without folding.
    for (int i = 0; i < columns_.size(); ++i) {
        const QString& column = columns_.at(i);
        if (column.size() != name.size()) continue;
        if (column == name || column.compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int Recordset::checkedIndex(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw AppError(kSource,
                       QStringLiteral("Item cannot be found in the collection corresponding to the "
                                      "requested name or ordinal. (%1)")
                           .arg(name),
                       3265);
    return i;
}

void Recordset::requireCurrentRow() const {
    if (!open_)
        throw AppError(kSource, QStringLiteral("Operation is not allowed when the object is closed."), 3704);
    if (pos_ < 0 || pos_ >= rowCount_)
        throw AppError(kSource,
                       QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                      "Requested operation requires a current record."),
                       3021);
}

QVariant Recordset::field(const QString& name) const {
    const int i = checkedIndex(name);
    requireCurrentRow();
    return cell(pos_ * int(columns_.size()) + i);
}

QVariant Recordset::field(int column) const {
    if (column < 0 || column >= columns_.size()) checkedIndex(QString::number(column));
    requireCurrentRow();
    return cell(pos_ * int(columns_.size()) + column);
}

QString Recordset::text(const QString& name) const {
    return cellText(field(name));
}

double Recordset::number(const QString& name) const {
    const QVariant v = field(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace db
