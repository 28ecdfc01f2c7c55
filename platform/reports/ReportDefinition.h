#pragma once

// A report file as the runtime reads it: its parameter fields, the data it
// reads and its layout.  The format is described in REPORTS/README.md.

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace reports {

// The kinds of value a parameter field takes.
enum class ParamType {
    Text,     // any text; a number is taken as its text
    Number,   // double
    Integer,  // 16-bit integer
    Date,     // "mm/dd/yyyy" text (a time may follow) or a date value
};
QString paramTypeName(ParamType type);

struct ParameterDef {
    QString name;  // as the file has it ("@STRIDNUM", "HospitalName")
    ParamType type = ParamType::Text;
    QVariant defaultValue;  // already of the parameter's type
    // What the field prints as when its value shows as nothing (an empty
    // shift prints "All shifts"); what the query receives is unchanged.
    QString blank;
};

// A piece of text with placeholders ("{?@STRIDNUM}", "{RefNum|mm/dd/yyyy}",
// "{sum:Amount|#,##0.00}", "{#PAGE}"), parsed once when the file is read.
struct TemplatePart {
    enum Kind { Literal, Parameter, Field, Sum, Count, Page, Pages, Title, Comments, PrintDate };
    Kind kind = Literal;
    QString text;    // the literal, or the name of the parameter / field
    QString format;  // VB format pattern, or for dates in SQL "day" / "nextday"
};
struct Template {
    QList<TemplatePart> parts;
    bool isEmpty() const { return parts.isEmpty(); }
    bool uses(TemplatePart::Kind kind) const;
    static Template parse(const QString& text);  // throws AppError on a malformed placeholder
};

enum class Align { Left, Center, Right };

struct TextStyle {
    double size = 0;  // points; 0 = the report's size
    bool bold = false;
    bool italic = false;
};

struct Cell {
    Template text;
    double width = 0;    // points; 0 = a share of what the other cells leave
    double percent = 0;  // a share of the line's width instead
    Align align = Align::Left;
    TextStyle style;
    bool wrap = false;
};

// One element of a band, laid out top to bottom.
struct BandItem {
    enum Kind { Text, Row, Rule, Space, Totals, Picture, Barcode };
    Kind kind = Text;
    QList<Cell> cells;  // Text: one cell across the width; Row: the cells
    double height = 0;  // Space, Picture: points; Rule: line weight
    Template label;     // Totals: text under the first columns
    TextStyle style;    // Totals
    // Picture: an image file beside the report file, read when the report is
    // laid out (a missing or unreadable file leaves the space blank), shown
    // `height` high and `width` wide (0: as the picture's proportions give).
    QString file;
    double width = 0;
    Align align = Align::Left;
    // Barcode: the value printed as a Code 128 bar code `height` high, its
    // text in small print below.
    Template value;
};

struct Band {
    QList<BandItem> items;
    bool isEmpty() const { return items.isEmpty(); }
};

struct Column {
    QString field;
    QString heading;
    double width = 0;  // points; 0 = a share of what is left
    Align align = Align::Left;
    QString format;
    bool sum = false;
    bool wrap = false;
};

struct Group {
    QString field;
    Template tree;  // the entry in the viewer's group tree
    Band header;
    Band footer;
    // The header printed again, marked "(continued)", at the top of every
    // page the group continues on.
    bool repeat = false;
    // Whether the repeated header says "(continued)": a slip's own header,
    // repeated with the sheet's number, needs no mark.
    bool markContinued = true;
};

// Portable SQL with named parameters, in parts.  Each part holds its SQL
// with '?' in place of its parameters and, in the same order, the
// parameter each binds with its modifier.  An optional part is read only
// while its parameter field holds a value: a filter left empty then costs
// the statement nothing, and one given is a plain condition that an index
// can serve (a condition such as "? = '' OR x = ?" serves no index).
struct Query {
    struct Part {
        QString sql;
        QList<QPair<QString, QString>> parameters;  // (parameter, modifier)
        QString whenFilled;                         // the parameter an optional part waits for
    };
    QList<Part> parts;
    bool isEmpty() const { return parts.isEmpty(); }
    // Every part's SQL, the optional ones included.
    QString wholeText() const;
};

// Where the report's data comes from: a query, or a stored procedure of the
// registry with parameters as its arguments.
struct DataSource {
    Query query;
    QString procedure;
    QStringList procedureArguments;  // parameter names
    QStringList tables;              // the table locations the report declares
    // A query of one row read beside the lines: its fields serve the bands
    // wherever the lines have no field of that name, also when there are no
    // lines (the hospital's name, a person's name looked up for a code).
    Query heading;
    bool isEmpty() const { return query.isEmpty() && procedure.isEmpty(); }
};

struct ReportDefinition {
    QString path;
    QString title;  // the report's title text, until the program sets it
    QList<ParameterDef> parameters;
    DataSource data;

    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;  // points
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;

    Band reportHeader, pageHeader, reportFooter, pageFooter;
    // Printed instead of the column headings, the lines and the report
    // footer when the data has no rows (a report with columns and no band of
    // its own says "There is nothing to print.").
    Band noData;
    QList<Column> columns;
    bool columnHeadings = true;
    // What a page says above the rest of a line that runs over from the page
    // before (the line's own row, e.g. who it is about); empty: "(continued)"
    // where no group heading repeated says so.
    Template continuedLine;
    QList<Group> groups;

    // Fields summed anywhere in the layout (columns with sum, {sum:X}).
    QStringList summedFields;

    int parameterIndex(const QString& name) const;  // exact name; -1 when absent
    // Whether some band prints the page's number ({#PAGE}).
    bool numbersPages() const;

    // Reads and checks a report file.  Throws AppError (no source) when the
    // file is missing, unreadable or not a valid report, or when its query or
    // layout names a parameter the file does not declare.
    static ReportDefinition load(const QString& path);
};

// Millimetres to points.
constexpr double mm(double millimetres) {
    return millimetres * 72.0 / 25.4;
}

}  // namespace reports
