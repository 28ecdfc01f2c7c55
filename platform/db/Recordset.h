#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

// A cell as text: Null as "", a double with up to 15 significant digits,
// anything else as Qt converts it.
QString cellText(const QVariant& value);

// A client-side result: every row is fetched when the recordset is filled, so
// it can be walked, counted and bound to a grid after the statement is done.
// Fields are found by name without regard to case; the column names are kept
// as the statement gave them, for grid headings.
//
// Copies share their cells (a list bound to a grid and kept by its window is
// held once); a copy that is written to gets cells of its own first.
class Recordset {
public:
    Recordset() = default;
    // Cells row by row, in chunks of kChunk (filled by Connection::query).
    static constexpr int kChunkBits = 12;
    static constexpr int kChunk = 1 << kChunkBits;
    using Chunks = std::vector<std::vector<QVariant>>;
    Recordset(QStringList columns, Chunks cells, int rowCount);
    // A result built row by row in code (procedures that compose their
    // answer); a missing value reads as Null.
    static Recordset fromRows(const QStringList& columns, const QList<QVariantList>& rows);

    bool isOpen() const { return open_; }
    void close();

    bool eof() const { return !open_ || pos_ >= rowCount_; }
    bool bof() const { return !open_ || pos_ < 0 || rowCount_ == 0; }
    void moveNext();
    void movePrevious();
    void moveFirst() { pos_ = 0; }
    void moveLast() { pos_ = rowCount_ > 0 ? rowCount_ - 1 : 0; }
    int position() const { return pos_; }
    void setPosition(int row) { pos_ = row; }
    int recordCount() const { return rowCount_; }

    int fieldCount() const { return int(columns_.size()); }
    const QStringList& fieldNames() const { return columns_; }
    QString fieldName(int column) const { return columns_.value(column); }
    // -1 when there is no such column.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // The current row's value.  Throws AppError as the original data layer
    // did: an unknown name ("Item cannot be found ...") or no current row
    // ("Either BOF or EOF is True ...").
    QVariant field(const QString& name) const;
    QVariant field(int column) const;
    // Convenience for the common reads; Null gives "" / 0.
    QString text(const QString& name) const;
    double number(const QString& name) const;
    bool isNull(const QString& name) const { return field(name).isNull(); }

    // Any row, for grids.
    const QVariant& value(int row, int column) const { return cell(row * int(columns_.size()) + column); }
    void setValue(int row, int column, const QVariant& v);

private:
    int checkedIndex(const QString& name) const;
    void requireCurrentRow() const;

    const QVariant& cell(int i) const { return (*cells_)[size_t(i >> kChunkBits)][size_t(i & (kChunk - 1))]; }

    QStringList columns_;
    // Row-major cells in fixed chunks: a large result grows without moving
    // what it already holds.
    std::shared_ptr<Chunks> cells_;
    int rowCount_ = 0;
    int pos_ = 0;
    bool open_ = false;
};

// Takes a result's cells as they are read, some at a time, on the thread
// that reads them (Connection::query): a reader that works on the rows
// while the rest are still coming.  The cells given stay where they are,
// unchanged, for as long as the result is kept; those of one call lie in
// one of the result's chunks.
class CellSink {
public:
    virtual ~CellSink() = default;
    // The result's columns, before its first cell.
    virtual void begin(const QStringList& columns) = 0;
    // The next `count` cells, row by row, following those given before (a
    // row may be split between two calls).
    virtual void cells(const QVariant* first, qsizetype count) = 0;
    // The cells given are let go without a result (the statement failed):
    // nothing may read them once this returns.
    virtual void dropped() = 0;
};

// Builds a result cell by cell, straight into the recordset's chunks, for
// procedures that compose their rows from a statement as it is read.
class RecordsetBuilder {
public:
    // `rows`: how many rows will come, when the reader knows or guesses it
    // (-1: no idea); the first chunk is then given room for them at once.
    // Room left over by a guess too large is let go at finish().
    explicit RecordsetBuilder(QStringList columns, CellSink* sink = nullptr, qsizetype rows = -1)
        : columns_(std::move(columns)), sink_(sink), rows_(rows) {
        if (sink_) sink_->begin(columns_);
    }
    RecordsetBuilder(const RecordsetBuilder&) = delete;
    RecordsetBuilder& operator=(const RecordsetBuilder&) = delete;
    ~RecordsetBuilder() {
        if (sink_) sink_->dropped();
    }
    // The next cell of the current row; rows follow one another.
    RecordsetBuilder& operator<<(QVariant value) {
        if (room_ == 0) makeRoom();
        --room_;
        cells_.back().push_back(std::move(value));
        ++count_;
        // A sink is given the first chunk once it is full (its cells move
        // while it grows), then the cells a few at a time.
        if (sink_ && count_ % kSinkCells == 0 && count_ >= Recordset::kChunk) handOver();
        return *this;
    }
    // The rows given so far; a last row left short reads Null in the rest.
    // The sink is given the cells it has not had.
    Recordset finish();

private:
    // Rows the first chunk has room for before it grows, when how many
    // will come is not known.
    static constexpr qsizetype kFirstRows = 8;
    // Room for the next cell: the last chunk grown (never past a whole
    // chunk), or a new chunk begun once it is full.
    void makeRoom();
    // The cells a sink is given at a time (a chunk holds a whole number of
    // them).
    static constexpr qsizetype kSinkCells = 512;
    static_assert(Recordset::kChunk % kSinkCells == 0);
    // The cells not yet given to the sink, all in the last chunk.
    void handOver();

    QStringList columns_;
    CellSink* sink_ = nullptr;
    qsizetype rows_ = -1;   // the rows to come, known or guessed
    qsizetype handed_ = 0;  // cells given to the sink
    Recordset::Chunks cells_;
    qsizetype count_ = 0;
    qsizetype room_ = 0;  // cells the last chunk takes without growing
};

}  // namespace db
