#pragma once

// The cells of a report's lines as its columns print them, made once for
// every pass of the layout (and, for a long report, while its rows are
// still being read: see LineReader), with the groups the lines start and
// the sums of each group's run of lines.  Shared by the layout and the
// reading of a report's rows; not part of the runtime's interface.

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/VbValues.h"
#include "platform/reports/ReportDefinition.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportValues.h"
#include "platform/reports/TextMeasure.h"

namespace reports {

// The lines after which a report's lines are made on a thread of their
// own: the thread saves nothing when it starts near the end of the read
// (reports of a few hundred lines were shown more slowly so).
inline constexpr int kThreadFromLines = 1000;

// The lines of a group's run, or of the report, and their sums.
struct Scope {
    QList<double> sums;  // by ReportDefinition::summedFields
    int count = 0;
};

// The report's font in a style.
QFont styledFont(const ReportDefinition& def, double size, bool bold, bool italic);

struct MadeLines {
    struct Column {
        double width = 0;    // the widest value set on one line
        double word = 0;     // the widest word of a wrapping column's values
        bool tabled = true;  // every value's width told from the table of advances
    };
    // The places in the rows of the fields they were made from: by column,
    // by group and by summed field.
    QList<int> columnFields, groupFields, sumFields;
    int rows = 0;
    // How each line's value in each column prints: a text the column made
    // once (its place in `texts`), the value's own text, or the value made
    // again when it is printed (a date, which is rarely seen twice: a
    // long report keeps no text of its own for each).  Kept in chunks of
    // kChunk, so that a long report's lines never move as they grow.
    static constexpr qint32 kAsIs = -1;
    static constexpr qint32 kRemade = -2;
    static constexpr int kChunkBits = 12;
    static constexpr qsizetype kChunk = qsizetype(1) << kChunkBits;
    std::vector<std::vector<qint32>> prints;  // by line and column
    QList<QStringList> texts;                 // by column: the texts it made
    QList<Column> values;                     // by column: its values' measures
    // The groups and their sums.
    QList<int> breaks;                // by line: the outermost group it starts
    QList<QList<Scope>> groupScopes;  // by group: each of its runs of lines
    QList<QList<int>> groupIndex;     // by group and line: the run it is in
    Scope grand;
};

inline qint32 printOf(const MadeLines& made, qsizetype cell) {
    return made.prints[size_t(cell >> MadeLines::kChunkBits)][size_t(cell & (MadeLines::kChunk - 1))];
}

inline void addPrint(MadeLines& made, qint32 print) {
    if (made.prints.empty() || qsizetype(made.prints.back().size()) == MadeLines::kChunk) {
        made.prints.emplace_back();
        made.prints.back().reserve(size_t(MadeLines::kChunk));
    }
    made.prints.back().push_back(print);
}

// Makes the lines' values as the columns print them, line after line, and
// measures them as they are made: once for the columns' widths, the lines'
// heights and their print.  A column's amounts and quantities repeat from
// line to line: each figure (given as a number or as the text of one) is
// formatted and measured once; a value that repeats the line above it (a
// name, a date, a figure) is taken from there, its measure already
// counted.  The values read must stay where they are while lines are made.
// Used by one thread at a time.
class LineMaker {
public:
    // `fields`: the places of the columns', the groups' and the summed
    // fields in the rows (as MadeLines keeps them).
    LineMaker(const ReportDefinition& def, const MadeLines& fields)
        : plain_(styledFont(def, def.fontSize, false, false)), columns_(def.columns.size()) {
        for (int i = 0; i < columns_.size(); ++i) {
            columns_[i].format = def.columns[i].format;
            columns_[i].words = def.columns[i].wrap;
        }
        made_.columnFields = fields.columnFields;
        made_.groupFields = fields.groupFields;
        made_.sumFields = fields.sumFields;
        made_.values = QList<MadeLines::Column>(def.columns.size());
        made_.texts = QList<QStringList>(def.columns.size());
        made_.groupScopes.resize(made_.groupFields.size());
        made_.groupIndex.resize(made_.groupFields.size());
        made_.grand.sums = QList<double>(made_.sumFields.size(), 0.0);
        above_.resize(made_.groupFields.size());
    }

    void reserve(int rows) {
        made_.breaks.reserve(rows);
        for (QList<int>& index : made_.groupIndex) index.reserve(rows);
    }

    // The next line, its field `f` read by `at(f)`.
    template <class At>
    void add(At&& at) {
        for (int i = 0; i < columns_.size(); ++i)
            addPrint(made_, columns_[i].read(at(made_.columnFields[i]), made_.texts[i], made_.values[i],
                                             measure_, plain_));
        addScopes(at);
        ++made_.rows;
    }

    int rows() const { return made_.rows; }
    MadeLines take() { return std::move(made_); }

private:
    // The groups the line starts, and its figures added to the sums of the
    // groups it is in and of the report.
    template <class At>
    void addScopes(At&& at) {
        const int levels = int(made_.groupFields.size());
        int brk = 0;
        if (made_.rows > 0) {
            for (; brk < levels; ++brk) {
                const QVariant &now = at(made_.groupFields[brk]), &before = *above_[brk];
                // Texts (the usual group field) compared as texts, as
                // QVariant would, without its look-up of how to compare them.
                if (now.typeId() == QMetaType::QString && before.typeId() == QMetaType::QString) {
                    if (*static_cast<const QString*>(now.constData()) !=
                        *static_cast<const QString*>(before.constData()))
                        break;
                } else if (now != before) {
                    break;
                }
            }
        }
        for (int level = 0; level < levels; ++level) above_[level] = &at(made_.groupFields[level]);
        made_.breaks << brk;
        const int n = int(made_.sumFields.size());
        for (int level = 0; level < levels; ++level) {
            QList<Scope>& scopes = made_.groupScopes[level];
            if (level >= brk) scopes.append(Scope{QList<double>(n, 0.0), 0});
            made_.groupIndex[level] << int(scopes.size()) - 1;
        }
        for (int i = 0; i < n; ++i) {
            const double v = numberOf(at(made_.sumFields[i]));
            made_.grand.sums[i] += v;
            for (int level = 0; level < levels; ++level) made_.groupScopes[level].last().sums[i] += v;
        }
        ++made_.grand.count;
        for (int level = 0; level < levels; ++level) ++made_.groupScopes[level].last().count;
    }

    // A value made: how it prints (see MadeLines::prints) and its measure.
    struct Made {
        qint32 print = MadeLines::kRemade;
        TextMeasure::Line line;
    };
    struct ColumnState {
        QString format;
        bool words = false;
        QHash<double, Made> figures;
        QHash<QString, Made> known;  // texts of a format that are no figure
        Made date;                   // the last date made
        Made nought;                 // the last nought made
        // The value of the line above, when the same value on this line
        // prints the same, and how it printed.
        const QVariant* above = nullptr;
        int aboveType = 0;
        qint32 abovePrint = MadeLines::kAsIs;

        // How `v` prints (see MadeLines::prints), a text made once added to
        // `texts`; its measure taken into `widest`.
        qint32 read(const QVariant& v, QStringList& texts, MadeLines::Column& widest,
                    const TextMeasure& measure, const QFont& plain) {
            const int type = v.typeId();
            // A value as the line above has it was measured there: it
            // widens nothing.
            if (above && type == aboveType && sameAsAbove(v, type) && !v.isNull()) return abovePrint;
            above = nullptr;
            const Made* made = nullptr;
            if (type == QMetaType::QString && !v.isNull()) {
                const QString& raw = *static_cast<const QString*>(v.constData());
                const bool isDate = looksLikeDate(raw);
                double d = 0;
                if (format.isEmpty() && !isDate) {
                    // A text that is no date prints as it is.
                    take(measure.line(plain, raw, words), widest);
                    setAbove(v, type, MadeLines::kAsIs);
                    return MadeLines::kAsIs;
                }
                if (isDate) {
                    made = &makeDate(v, measure, plain);
                } else if (plainDecimal(raw, &d)) {
                    // A figure the database gives as text prints as the
                    // figure.
                    made = &figure(d, v, texts, measure, plain);
                } else if (const auto it = known.constFind(raw); it != known.constEnd()) {
                    made = &*it;
                } else {
                    made = &*known.insert(raw, madeOnce(v, texts, measure, plain));
                }
                setAbove(v, type, made->print);
            } else if (type == QMetaType::QDateTime && !v.isNull()) {
                made = &makeDate(v, measure, plain);
                setAbove(v, type, made->print);
            } else if (type != QMetaType::QString && type != QMetaType::Short && vb::IsNumberValue(v)) {
                const double d = v.toDouble();
                made = &figure(d, v, texts, measure, plain);
                // Nought (or no value) is made again on each line.
                if (d != 0) setAbove(v, type, made->print);
            } else {
                take(measure.line(plain, displayText(v, format), words), widest);
                return MadeLines::kRemade;
            }
            take(made->line, widest);
            return made->print;
        }

        void setAbove(const QVariant& v, int type, qint32 print) {
            above = &v;
            aboveType = type;
            abovePrint = print;
        }

        // A value whose text is made again whenever it prints.
        const Made& makeDate(const QVariant& v, const TextMeasure& measure, const QFont& plain) {
            date.line = measure.line(plain, displayText(v, format), words);
            return date;
        }

        // A value whose text is made now, once, and kept in `texts`.
        Made madeOnce(const QVariant& v, QStringList& texts, const TextMeasure& measure, const QFont& plain) {
            texts << displayText(v, format);
            return Made{qint32(texts.size() - 1), measure.line(plain, texts.last(), words)};
        }

        // Figure `d` (value `v`) as the column prints it: each is made once
        // (but for nought, which may be -0 and print so).
        const Made& figure(double d, const QVariant& v, QStringList& texts, const TextMeasure& measure,
                           const QFont& plain) {
            if (d == 0) {
                nought.line = measure.line(plain, displayText(v, format), words);
                return nought;
            }
            if (const auto it = figures.constFind(d); it != figures.constEnd()) return *it;
            return *figures.insert(d, madeOnce(v, texts, measure, plain));
        }

        // Whether `v`, of the type of the value above, holds the same value
        // (a null value may hold what another holds).
        bool sameAsAbove(const QVariant& v, int type) const {
            switch (type) {
                case QMetaType::QString: {
                    const auto& now = *static_cast<const QString*>(v.constData());
                    const auto& before = *static_cast<const QString*>(above->constData());
                    return now.isSharedWith(before) || now == before;
                }
                case QMetaType::QDateTime: {
                    // A date prints its day and time as it holds them,
                    // whatever its time zone.
                    const auto& now = *static_cast<const QDateTime*>(v.constData());
                    const auto& before = *static_cast<const QDateTime*>(above->constData());
                    return now.date() == before.date() && now.time() == before.time();
                }
                case QMetaType::Double:
                    // Alike to the bit (a NaN is no figure equal to itself).
                    return std::memcmp(v.constData(), above->constData(), sizeof(double)) == 0;
                case QMetaType::LongLong:
                    return *static_cast<const qlonglong*>(v.constData()) ==
                           *static_cast<const qlonglong*>(above->constData());
                case QMetaType::Int:
                    return *static_cast<const int*>(v.constData()) ==
                           *static_cast<const int*>(above->constData());
                default:
                    return false;
            }
        }

        static void take(const TextMeasure::Line& line, MadeLines::Column& widest) {
            widest.width = std::max(widest.width, line.width);
            widest.word = std::max(widest.word, line.widestWord);
            widest.tabled = widest.tabled && line.tabled;
        }

        // A stored date: each is formatted as it comes, rarely seen twice.  A
        // text that does not look like one is never shown as a date.
        static bool looksLikeDate(const QString& text) { return text.size() >= 10 && text.at(4) == u'-'; }
    };

    QFont plain_;
    TextMeasure measure_;
    QList<ColumnState> columns_;
    QList<const QVariant*> above_;  // by group: its field's value on the line above
    MadeLines made_;
};

}  // namespace reports
