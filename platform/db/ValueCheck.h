#pragma once

// The checks every posting function makes of a document's values before it
// writes anything, so that a figure or a text that a column cannot hold is
// refused in the same words on SQLite and PostgreSQL.  SQLite would store a
// 300-character doctor code, NaN or an infinite quantity as they stand, and
// PostgreSQL would refuse them mid-save in its own words; the grids filter
// such input, but the posting functions must not rely on a screen.
//
// What a column holds comes from the schema's declarations (hospitaldb
// declares every column here when it registers its procedures), so a
// column's size is written in one place.
//
//     db::ValueCheck card(QStringLiteral("Inventory.tbInvStockcard"));
//     card.number(QStringLiteral("quantity"), QStringLiteral("Quantity"), line.quantity)
//         .text(QStringLiteral("doctor"), QStringLiteral("DoctorID"), line.doctorId);
//
// Each check throws AppError (no source, for the caller to set) with one
// message naming the field, e.g. "The quantity cannot be saved: it is below
// zero (-5)."

#include <QString>
#include <utility>

namespace db {

// What a column holds, as far as the checks care.
enum class ColumnKind {
    Text,      // at most `size` characters (0: any length)
    Integer,   // 32-bit
    SmallInt,  // 16-bit
    BigInt,
    Double,  // any finite number
    Money,   // NUMERIC(19,4): below 10^15 either way
    Other,   // dates, flags, identities, blobs: not checked here
};

struct ColumnShape {
    ColumnKind kind = ColumnKind::Other;
    int size = 0;
};

// The declared columns, by table ("Inventory.tbInvStockcard") and column,
// letter case aside.  Declared once at start-up, before any connection is
// used; read from any thread afterwards.
void declareColumn(const QString& table, const QString& column, ColumnShape shape);
// Throws AppError for a column nobody declared (a fault of the program).
ColumnShape declaredColumn(const QString& table, const QString& column);

// Whether a figure may be below zero.
enum class Sign { NotNegative, Any };

class ValueCheck {
public:
    explicit ValueCheck(QString table) : table_(std::move(table)) {}

    // A figure for `column`: a finite number, not below zero unless `sign`
    // allows it, within what the column holds.  `field` names it for the
    // user ("quantity").
    const ValueCheck& number(const QString& field, const QString& column, double value,
                             Sign sign = Sign::NotNegative) const;
    // A text for `column`, at most its declared size (blanks at the end
    // aside, which are not kept).
    const ValueCheck& text(const QString& field, const QString& column, const QString& value) const;

private:
    QString table_;
};

}  // namespace db
