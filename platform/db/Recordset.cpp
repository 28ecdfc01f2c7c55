#include "platform/db/Recordset.h"

#include "platform/base/AppError.h"

namespace db {

namespace {
// Low-level failures carry no source: the procedure that meets them names itself.
const QString kSource;
}  // namespace

Recordset::Recordset(QStringList columns, Chunks cells, int rowCount)
    : columns_(std::move(columns)), cells_(std::move(cells)), rowCount_(rowCount), open_(true) {}

Recordset Recordset::fromRows(const QStringList& columns, const QList<QVariantList>& rows) {
    const int n = int(columns.size());
    Chunks cells;
    int i = 0;
    for (const QVariantList& row : rows) {
        for (int c = 0; c < n; ++c, ++i) {
            if ((i >> kChunkBits) >= int(cells.size())) cells.emplace_back();
            cells.back().push_back(row.value(c));
        }
    }
    return Recordset(columns, std::move(cells), n == 0 ? 0 : int(rows.size()));
}

void Recordset::close() {
    open_ = false;
    cells_.clear();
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
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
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
    const QVariant v = field(name);
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

double Recordset::number(const QString& name) const {
    const QVariant v = field(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace db
