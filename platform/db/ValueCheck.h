#pragma once

// The checks every posting function makes of a document's values before it
// writes anything, so that a figure or a text that a column cannot hold, or
// that no screen lets through, is refused in the same words on SQLite and
// PostgreSQL.  SQLite would store a 300-character doctor code, NaN or an
// infinite quantity as they stand, and PostgreSQL would refuse them mid-save
// in its own words; the grids filter such input, but the posting functions
// must not rely on a screen.
//
// What a column holds comes from the schema's declarations (hospitaldb
// declares every column here when it registers its procedures), so a
// column's size is written in one place.  A check takes its table's
// declarations once, when it is made; each value is then checked without a
// lock or an allocation, so a check made once (a static) costs nothing a
// save can measure:
//
//     static const db::ValueCheck card(QStringLiteral("Inventory.tbInvStockcard"));
//     card.number(QStringLiteral("quantity"), QStringLiteral("Quantity"), line.quantity, kQuantity)
//         .text(QStringLiteral("doctor"), QStringLiteral("DoctorID"), line.doctorId);
//
// Each check throws AppError (no source, for the caller to set) with one
// message naming the field, e.g. "The quantity cannot be saved: it is below
// zero (-5).", "The discount cannot be saved: it is infinite (inf).", "The
// amount cannot be saved: it is not a number (NaN)."

#include <QHash>
#include <QString>
#include <QStringList>
#include <limits>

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
// The tables declared in one hospital database ("Inventory"), by name in
// small letters ("tbinvstockcard"): what a file of that database must hold.
QStringList declaredTables(const QString& database);

// Whether a figure may be below zero.
enum class Sign { NotNegative, Any };

// What a screen lets a figure be, beyond what its column holds: its size at
// least `least` (above zero: zero is refused too, unless `orZero`) and at
// most `most`.  With Sign::Any the bounds hold for the size of a figure of
// either sign (a line taken back is posted negated).
struct Bounds {
    double least = 0;
    double most = std::numeric_limits<double>::infinity();
    Sign sign = Sign::NotNegative;
    // Zero is taken too, as none (an amount of nothing, no discount).
    bool orZero = false;
};

// A figure that goes to no one column (or to a narrower one later): a
// finite number within `bounds`; throws AppError as ValueCheck does.
void checkFigure(const QString& field, double value, const Bounds& bounds);

class ValueCheck {
public:
    // Takes the declarations of `table`; throws AppError when it has none.
    explicit ValueCheck(const QString& table);

    // A figure for `column`: a finite number, not below zero unless `sign`
    // allows it, within what the column holds.  `field` names it for the
    // user ("quantity").
    const ValueCheck& number(const QString& field, const QString& column, double value,
                             Sign sign = Sign::NotNegative) const;
    // The same, also within what the screen lets through.
    const ValueCheck& number(const QString& field, const QString& column, double value,
                             const Bounds& bounds) const;
    // A text for `column`: no NUL character (refused as such, never
    // quoted), at most its declared size (blanks at the end aside, which are
    // not kept).
    const ValueCheck& text(const QString& field, const QString& column, const QString& value) const;

private:
    ColumnShape shape(const QString& column) const;

    QString table_;
    // The table's columns under their declared names and in small letters
    // (shared with the declarations, never copied).
    QHash<QString, ColumnShape> columns_;
};

}  // namespace db
