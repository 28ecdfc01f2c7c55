/*
 * Turns an XML report file into a ReportDefinition, with its texts split into literal and
 * placeholder parts and its queries into SQL with positional parameters. ReportDefinition::load
 * reads the file's bytes and answers a remembered definition when neither they nor the shared row
 * sources used have changed; otherwise it runs a Reader over them. The Reader walks the XML once,
 * filling one definition as it goes, and then checks that the parameters used are declared.
 * Element order matters for a totals item, which needs the columns read before it. The remembered
 * definitions are shared by all callers behind a mutex.
 */
#include "platform/reports/ReportDefinition.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSizeF>
#include <QXmlStreamReader>

#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "platform/reports/ReportValues.h"

namespace reports {

QString paramTypeName(ParamType type) {
    switch (type) {
        case ParamType::Text:
            return QStringLiteral("text");
        case ParamType::Number:
            return QStringLiteral("number");
        case ParamType::Integer:
            return QStringLiteral("integer");
        case ParamType::Date:
            return QStringLiteral("date");
    }
    // Reached only for a value that is none of the enumerators.
    return QString();
}

bool Template::uses(TemplatePart::Kind kind) const {
    for (const TemplatePart& p : parts)
        if (p.kind == kind) return true;
    return false;
}

// Takes in the optional parts whether or not their parameter is filled, so derivedTables() also
// lists tables that a given run may leave out.
QString Query::wholeText() const {
    QStringList texts;
    for (const Part& p : parts) texts << p.sql;
    return texts.join(QLatin1Char('\n'));
}

// Looks for the current page number in the cells of the bands. The total number of pages alone
// does not make this true.
bool ReportDefinition::numbersPages() const {
    QList<const Band*> bands{&reportHeader, &pageHeader, &reportFooter, &pageFooter, &noData};
    for (const Group& g : groups) bands << &g.header << &g.footer;
    for (const Band* band : bands)
        for (const BandItem& item : band->items)
            for (const Cell& cell : item.cells)
                if (cell.text.uses(TemplatePart::Page)) return true;
    return false;
}

// Splits a text at its placeholders. "Total: {sum:Amount|0.00} {{x}}" becomes the literal "Total:
// ", a Sum of "Amount" with the format "0.00", and the literal " {x}". Doubled braces stand for
// one brace, and a single "}" outside a placeholder is plain text.
Template Template::parse(const QString& text) {
    Template t;
    QString literal;
    // Skips an empty literal, so two placeholders side by side get no empty part between them.
    auto flush = [&] {
        if (!literal.isEmpty()) t.parts.append({TemplatePart::Literal, literal, QString()});
        literal.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('{') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('}') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
            literal += c;
            ++i;
            continue;
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        // The first closing brace ends the placeholder: doubling has no effect inside one, so a
        // format cannot contain "}".
        const int end = text.indexOf(QLatin1Char('}'), i + 1);
        if (end < 0) throw AppError(QString(), QStringLiteral("an unclosed \"{\" in \"%1\"").arg(text));
        QString body = text.mid(i + 1, end - i - 1);
        i = end;
        TemplatePart part;
        // Only the first bar separates, so later bars belong to the format. The format is cut off
        // before the trimming below and keeps its spaces, while the name loses those around it.
        const int bar = body.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            part.format = body.mid(bar + 1);
            body = body.left(bar);
        }
        body = body.trimmed();
        // The special forms are tried before the plain field name, so a data field called "count"
        // cannot be shown by that placeholder.
        if (body.startsWith(QLatin1Char('?'))) {
            part.kind = TemplatePart::Parameter;
            part.text = body.mid(1);
        } else if (body.startsWith(QLatin1String("sum:"), Qt::CaseInsensitive)) {
            part.kind = TemplatePart::Sum;
            part.text = body.mid(4).trimmed();
        } else if (body.compare(QLatin1String("count"), Qt::CaseInsensitive) == 0) {
            part.kind = TemplatePart::Count;
        } else if (body.startsWith(QLatin1Char('#'))) {
            const QString special = body.mid(1).toUpper();
            if (special == QLatin1String("PAGE"))
                part.kind = TemplatePart::Page;
            else if (special == QLatin1String("PAGES"))
                part.kind = TemplatePart::Pages;
            else if (special == QLatin1String("TITLE"))
                part.kind = TemplatePart::Title;
            else if (special == QLatin1String("COMMENTS"))
                part.kind = TemplatePart::Comments;
            else if (special == QLatin1String("PRINTDATE"))
                part.kind = TemplatePart::PrintDate;
            else
                throw AppError(QString(), QStringLiteral("an unknown special field \"{%1}\"").arg(body));
        } else {
            part.kind = TemplatePart::Field;
            part.text = body;
        }
        // The other kinds carry no name, so an empty text is normal for them.
        const bool named = part.kind == TemplatePart::Parameter || part.kind == TemplatePart::Field ||
                           part.kind == TemplatePart::Sum;
        if (named && part.text.isEmpty())
            throw AppError(QString(), QStringLiteral("an empty placeholder in \"%1\"").arg(text));
        // The literal gathered so far stands before this placeholder and has to be appended first.
        flush();
        t.parts.append(part);
    }
    flush();
    return t;
}

// Compares names exactly, including case. The answer -1 tells the Reader that a name is still free
// or undeclared; Report::boundValue uses the index without testing for it.
int ReportDefinition::parameterIndex(const QString& name) const {
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return i;
    return -1;
}

namespace {

// The hospital databases, as report locations spell them.
const QStringList& databases() {
    // Serves derivedTables() both as the alternatives of its pattern and as the spelling a match
    // is brought to. The names go into the regular expression unescaped, so a new one must hold no
    // character with a special meaning there.
    static const QStringList names{QStringLiteral("Inventory"), QStringLiteral("Patient_Data"),
                                   QStringLiteral("Billing"),   QStringLiteral("Build_File"),
                                   QStringLiteral("Station"),   QStringLiteral("password")};
    return names;
}

// Good for one file and one call of read(), since the stream is used up. Each method that reads an
// element is entered on its start tag and must leave the stream on its end tag; otherwise the
// caller's loop would lose its place. Attributes belong to the current start tag only, so they are
// read before the stream moves on.
class Reader {
public:
    Reader(const QString& path, QIODevice* device) : path_(path), xml_(device) {}

    // The shared row sources the file's queries read, with the statement
    // each had when the file was read.
    const QList<QPair<QString, QString>>& rowSources() const { return rowSources_; }

    ReportDefinition read() {
        def_.path = path_;
        if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("report"))
            fail(QStringLiteral("the file does not start with <report>"));
        def_.title = attr(QStringLiteral("title"));
        // Groups gather in file order, whereas a second band of the same kind replaces the first.
        while (xml_.readNextStartElement()) {
            const auto n = xml_.name();
            if (n == QLatin1String("page"))
                readPage();
            else if (n == QLatin1String("font"))
                readFont();
            else if (n == QLatin1String("parameters"))
                readParameters();
            else if (n == QLatin1String("data"))
                readData();
            else if (n == QLatin1String("reportHeader"))
                def_.reportHeader = readBand();
            else if (n == QLatin1String("pageHeader"))
                def_.pageHeader = readBand();
            else if (n == QLatin1String("columns"))
                readColumns();
            else if (n == QLatin1String("group"))
                readGroup();
            else if (n == QLatin1String("reportFooter"))
                def_.reportFooter = readBand();
            else if (n == QLatin1String("pageFooter"))
                def_.pageFooter = readBand();
            else if (n == QLatin1String("noData"))
                def_.noData = readBand();
            else
                fail(QStringLiteral("unknown element <%1>").arg(n.toString()));
        }
        // The loop also ends when the XML is broken. Asking for the stream's error first makes the
        // message name that fault and not a missing data element which was merely never reached.
        if (xml_.hasError()) fail(xml_.errorString());
        if (def_.data.isEmpty()) fail(QStringLiteral("the report has no <data>"));
        check();
        return def_;
    }

private:
    // Being noreturn lets flag() and align() end in this call without returning a value. The line
    // given is where the parser stands, which can be past the start of the faulty element.
    [[noreturn]] void fail(const QString& why) const {
        throw AppError(QString(),
                       QStringLiteral("The report file \"%1\" is not a valid report: %2 (line %3).")
                           .arg(path_, why)
                           .arg(xml_.lineNumber()));
    }

    // An absent attribute and an empty one both come back as empty text; has() tells them apart
    // where that matters.
    QString attr(const QString& name) const { return xml_.attributes().value(name).toString(); }
    bool has(const QString& name) const { return xml_.attributes().hasAttribute(name); }

    // The fallback is used only when the attribute is absent: an empty, unreadable or negative one
    // is refused. The number is returned as written, and callers that want a length pass it
    // through mm().
    double number(const QString& name, double fallback) const {
        if (!has(name)) return fallback;
        bool ok = false;
        const double v = attr(name).trimmed().toDouble(&ok);
        if (!ok || v < 0) fail(QStringLiteral("\"%1\" is not a valid %2").arg(attr(name), name));
        return v;
    }

    // As with number(), an attribute that is present but empty is an error and does not mean the
    // fallback.
    bool flag(const QString& name, bool fallback = false) const {
        if (!has(name)) return fallback;
        const QString v = attr(name).trimmed().toLower();
        if (v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("1")) return true;
        if (v == QLatin1String("false") || v == QLatin1String("no") || v == QLatin1String("0")) return false;
        fail(QStringLiteral("\"%1\" is not yes or no (%2)").arg(attr(name), name));
    }

    Align align(Align fallback = Align::Left) const {
        if (!has(QStringLiteral("align"))) return fallback;
        const QString v = attr(QStringLiteral("align")).trimmed().toLower();
        if (v == QLatin1String("left")) return Align::Left;
        if (v == QLatin1String("center") || v == QLatin1String("centre")) return Align::Center;
        if (v == QLatin1String("right")) return Align::Right;
        fail(QStringLiteral("\"%1\" is not an alignment").arg(v));
    }

    TextStyle style() const {
        TextStyle s;
        s.size = number(QStringLiteral("size"), 0);
        s.bold = flag(QStringLiteral("bold"));
        s.italic = flag(QStringLiteral("italic"));
        return s;
    }

    // Template::parse knows only the text, so its complaint is caught here and thrown again with
    // the file and line.
    Template templ(const QString& text) const {
        try {
            return Template::parse(text);
        } catch (const AppError& e) {
            fail(e.description());
        }
    }

    void readPage() {
        const QString size = attr(QStringLiteral("size")).trimmed().toLower();
        // Explicit measures win over a named size, and one without the other is refused, because
        // the missing one reads as 0.
        if (has(QStringLiteral("width")) || has(QStringLiteral("height"))) {
            const double w = number(QStringLiteral("width"), 0), h = number(QStringLiteral("height"), 0);
            if (w <= 0 || h <= 0) fail(QStringLiteral("a page needs both width and height"));
            // ExactMatch keeps a size that is merely close to a standard one from being taken for
            // it.
            def_.pageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        } else if (size.isEmpty() || size == QLatin1String("a4")) {
            def_.pageSize = QPageSize(QPageSize::A4);
        } else if (size == QLatin1String("letter")) {
            def_.pageSize = QPageSize(QPageSize::Letter);
        } else if (size == QLatin1String("legal")) {
            def_.pageSize = QPageSize(QPageSize::Legal);
        } else if (size == QLatin1String("a5")) {
            def_.pageSize = QPageSize(QPageSize::A5);
        } else if (size == QLatin1String("a6")) {
            def_.pageSize = QPageSize(QPageSize::A6);
        } else {
            fail(QStringLiteral("unknown page size \"%1\"").arg(size));
        }
        const QString o = attr(QStringLiteral("orientation")).trimmed().toLower();
        if (o == QLatin1String("landscape"))
            def_.orientation = QPageLayout::Landscape;
        else if (o.isEmpty() || o == QLatin1String("portrait"))
            def_.orientation = QPageLayout::Portrait;
        else
            fail(QStringLiteral("unknown orientation \"%1\"").arg(o));
        // "margin" is the fallback for each side: margin 8 with marginLeft 20 gives 20 on the left
        // and 8 on the other three.
        const double m = number(QStringLiteral("margin"), 10);
        def_.marginLeft = mm(number(QStringLiteral("marginLeft"), m));
        def_.marginTop = mm(number(QStringLiteral("marginTop"), m));
        def_.marginRight = mm(number(QStringLiteral("marginRight"), m));
        def_.marginBottom = mm(number(QStringLiteral("marginBottom"), m));
        xml_.skipCurrentElement();
    }

    void readFont() {
        if (has(QStringLiteral("family"))) def_.fontFamily = attr(QStringLiteral("family"));
        def_.fontSize = number(QStringLiteral("size"), def_.fontSize);
        // number() lets 0 through, so it has to be ruled out here.
        if (def_.fontSize <= 0) fail(QStringLiteral("a font size must be above 0"));
        xml_.skipCurrentElement();
    }

    void readParameters() {
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("parameter"))
                fail(QStringLiteral("<parameters> holds <parameter>s"));
            ParameterDef p;
            p.name = attr(QStringLiteral("name"));
            if (p.name.isEmpty()) fail(QStringLiteral("a parameter without a name"));
            // A second parameter of the same name could never be reached, since parameterIndex()
            // stops at the first.
            if (def_.parameterIndex(p.name) >= 0)
                fail(QStringLiteral("the parameter \"%1\" twice").arg(p.name));
            const QString type = attr(QStringLiteral("type")).trimmed().toLower();
            if (type.isEmpty() || type == QLatin1String("text"))
                p.type = ParamType::Text;
            else if (type == QLatin1String("number"))
                p.type = ParamType::Number;
            else if (type == QLatin1String("integer"))
                p.type = ParamType::Integer;
            else if (type == QLatin1String("date"))
                p.type = ParamType::Date;
            else
                fail(QStringLiteral("unknown parameter type \"%1\"").arg(type));
            if (has(QStringLiteral("default"))) {
                QString why;
                // The same conversion as ParameterField::SetCurrentValue, so a default of the
                // wrong type is reported when the file is loaded and not when the report is run.
                p.defaultValue = toParameterValue(p.type, attr(QStringLiteral("default")), &why);
                if (!why.isEmpty()) fail(QStringLiteral("the default of \"%1\": %2").arg(p.name, why));
            } else {
                p.defaultValue = emptyParameterValue(p.type);
            }
            p.blank = attr(QStringLiteral("blank"));
            def_.parameters.append(p);
            xml_.skipCurrentElement();
        }
    }

    void readData() {
        while (xml_.readNextStartElement()) {
            const auto n = xml_.name();
            if (n == QLatin1String("query")) {
                def_.data.query = readQuery();
            } else if (n == QLatin1String("heading")) {
                def_.data.heading = readQuery();
            } else if (n == QLatin1String("procedure")) {
                def_.data.procedure = attr(QStringLiteral("name")).trimmed();
                if (def_.data.procedure.isEmpty()) fail(QStringLiteral("a procedure without a name"));
                while (xml_.readNextStartElement()) {
                    if (xml_.name() != QLatin1String("argument"))
                        fail(QStringLiteral("<procedure> holds <argument>s"));
                    // Arguments are positional: Report::readData passes them in this order. One
                    // that names no parameter leaves an empty name here, which check() refuses
                    // because no declared parameter can have it.
                    def_.data.procedureArguments << attr(QStringLiteral("parameter"));
                    xml_.skipCurrentElement();
                }
            } else if (n == QLatin1String("table")) {
                def_.data.tables << attr(QStringLiteral("location")).trimmed();
                xml_.skipCurrentElement();
            } else {
                fail(QStringLiteral("unknown element <%1> in <data>").arg(n.toString()));
            }
        }
        // Only the lines are limited to one source; a heading query may go with either.
        if (!def_.data.query.isEmpty() && !def_.data.procedure.isEmpty())
            fail(QStringLiteral("a report reads either a query or a procedure"));
        // Done after the whole data element, because the query and the heading may come in either
        // order. Tables named in the file are taken as they stand and nothing is derived.
        if (def_.data.tables.isEmpty()) def_.data.tables = derivedTables();
    }

    // A query's text, with its optional parts (<optional parameter="X">)
    // between the parts always read, and the shared row sources it reads
    // (<rows name="X"/>) written in.
    Query readQuery() {
        Query query;
        QString text;
        // Blank text is dropped, so a query that begins or ends with an optional part gets no
        // empty part beside it. Each part is translated by itself, so a quotation cannot run from
        // one part into the next.
        auto add = [&](const QString& sql, const QString& whenFilled) {
            if (sql.trimmed().isEmpty()) return;
            Query::Part part;
            part.whenFilled = whenFilled;
            readQueryText(sql, &part.sql, &part.parameters);
            query.parts.append(part);
        };
        // Steps through single tokens because the text between the child elements is the query
        // itself. The parser may deliver that text in several pieces, hence the appending.
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isCharacters()) {
                text += xml_.text();
            } else if (xml_.isStartElement() && xml_.name() == QLatin1String("rows")) {
                // A shared row source, read as a table in parentheses.
                const QString name = attr(QStringLiteral("name")).trimmed();
                if (!db::RowSourceRegistry::contains(name))
                    fail(QStringLiteral("unknown row source \"%1\"").arg(name));
                const QString sql = db::RowSourceRegistry::sql(name);
                // The statement is noted along with the name, so that load() can tell later
                // whether a remembered definition still matches it.
                rowSources_.append({name, sql});
                // Written into the text before the parameters are looked for, so parameters inside
                // a row source are bound like those of the query around it.
                text += QLatin1Char('(') + sql + QLatin1Char(')');
                xml_.skipCurrentElement();
            } else if (xml_.isStartElement()) {
                if (xml_.name() != QLatin1String("optional"))
                    fail(QStringLiteral("unknown element <%1> in a query").arg(xml_.name().toString()));
                const QString parameter = attr(QStringLiteral("parameter")).trimmed();
                if (parameter.isEmpty()) fail(QStringLiteral("an <optional> part names no parameter"));
                // The text gathered so far is closed as a part of its own, which keeps the parts
                // in file order. "WHERE a = {?A}", an optional "AND b = {?B}" and "ORDER BY c"
                // make three parts, and only the middle one has whenFilled set, to its parameter.
                add(text, QString());
                text.clear();
                // Accepts plain text only. A row source inside an optional part puts the stream
                // into error, and the file is refused.
                const QString optional = xml_.readElementText();
                if (optional.trimmed().isEmpty()) fail(QStringLiteral("an empty <optional> part"));
                add(optional, parameter);
            } else if (xml_.isEndElement()) {
                // This is the query's own end tag, since the child elements above have consumed
                // theirs.
                break;
            }
        }
        if (xml_.hasError()) fail(xml_.errorString());
        add(text, QString());
        if (query.parts.isEmpty()) fail(QStringLiteral("an empty query"));
        return query;
    }

    // Named parameters become '?' placeholders in order; quoted text and
    // quoted names are left alone.
    void readQueryText(const QString& text, QString* target, QList<QPair<QString, QString>>* parameters) {
        // "d >= {?From|day} AND n = '{?X}'" becomes "d >= ? AND n = '{?X}'" with the single pair
        // From and "day".
        QString sql;
        QChar quote;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (!quote.isNull()) {
                sql += c;
                // A doubled quote inside quoted text closes it and opens it again at once, so
                // 'O''Hara' is copied through unharmed.
                if (c == quote) quote = QChar();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
                sql += c;
                continue;
            }
            if (c == QLatin1Char('{') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('?')) {
                const int end = text.indexOf(QLatin1Char('}'), i);
                if (end < 0) fail(QStringLiteral("an unclosed parameter in the query"));
                QString body = text.mid(i + 2, end - i - 2).trimmed();
                QString modifier;
                const int bar = body.indexOf(QLatin1Char('|'));
                if (bar >= 0) {
                    modifier = body.mid(bar + 1).trimmed().toLower();
                    body = body.left(bar).trimmed();
                    // These are the modifiers Report::boundValue acts on. It ignores others
                    // silently, so an unknown one has to be stopped here.
                    if (modifier != QLatin1String("day") && modifier != QLatin1String("nextday"))
                        fail(QStringLiteral("unknown modifier \"%1\" in the query").arg(modifier));
                }
                // One pair for each placeholder, even when a parameter is used twice, because the
                // values are bound by position.
                parameters->append({body, modifier});
                sql += QLatin1Char('?');
                i = end;
                continue;
            }
            sql += c;
        }
        *target = sql.trimmed();
    }

    // The objects a query reads, as "Database.dbo.Name", in order of first
    // mention; a procedure is its own location.
    QStringList derivedTables() const {
        QStringList out;
        if (!def_.data.procedure.isEmpty()) {
            const QStringList parts = def_.data.procedure.split(QLatin1Char('.'), Qt::SkipEmptyParts);
            // Empty pieces are skipped, so "Billing..ListCharges" and "Billing.dbo.ListCharges"
            // both give "Billing.dbo.ListCharges". A name without a dot is kept as it is.
            out << (parts.size() >= 2 ? parts.first() + QStringLiteral(".dbo.") + parts.last()
                                      : def_.data.procedure);
            return out;
        }
        // The "dbo." is optional and case is ignored, so "billing.Charges" is found and listed as
        // "Billing.dbo.Charges". The word boundary keeps a longer name that merely ends in a
        // database name from matching.
        static const QRegularExpression qualified(
            QStringLiteral("\\b(%1)\\.(?:dbo\\.)?([A-Za-z_][A-Za-z0-9_]*)")
                .arg(databases().join(QLatin1Char('|'))),
            QRegularExpression::CaseInsensitiveOption);
        auto it = qualified.globalMatch(def_.data.query.wholeText() + QLatin1Char('\n') +
                                        def_.data.heading.wholeText());
        while (it.hasNext()) {
            const auto m = it.next();
            QString db = m.captured(1);
            for (const QString& canonical : databases())
                if (canonical.compare(db, Qt::CaseInsensitive) == 0) db = canonical;
            const QString location = db + QStringLiteral(".dbo.") + m.captured(2);
            bool seen = false;
            // Compared without regard to case, so a table spelled two ways is listed once, in its
            // first spelling.
            for (const QString& l : out) seen = seen || l.compare(location, Qt::CaseInsensitive) == 0;
            if (!seen) out << location;
        }
        return out;
    }

    // textItem only decides the default for wrapping: a text item wraps unless told otherwise, a
    // cell of a row does not.
    Cell readCell(bool textItem) {
        Cell c;
        c.align = align();
        c.style = style();
        c.wrap = flag(QStringLiteral("wrap"), textItem);
        const QString w = attr(QStringLiteral("width")).trimmed();
        // "25%" sets percent to 25 and leaves width alone; "40" sets width from 40 millimetres; no
        // width at all leaves it at 0.
        if (w.endsWith(QLatin1Char('%'))) {
            bool ok = false;
            c.percent = w.chopped(1).toDouble(&ok);
            if (!ok || c.percent <= 0) fail(QStringLiteral("\"%1\" is not a valid width").arg(w));
        } else {
            c.width = mm(number(QStringLiteral("width"), 0));
        }
        // Has to come last, since reading the text moves the stream off the start tag and its
        // attributes.
        c.text = templ(xml_.readElementText());
        return c;
    }

    Band readBand() {
        Band band;
        while (xml_.readNextStartElement()) {
            const auto n = xml_.name();
            BandItem item;
            if (n == QLatin1String("text")) {
                item.kind = BandItem::Text;
                item.cells << readCell(true);
            } else if (n == QLatin1String("row")) {
                item.kind = BandItem::Row;
                while (xml_.readNextStartElement()) {
                    if (xml_.name() != QLatin1String("cell")) fail(QStringLiteral("<row> holds <cell>s"));
                    item.cells << readCell(false);
                }
            } else if (n == QLatin1String("rule")) {
                item.kind = BandItem::Rule;
                // The weight is kept as written, unlike the heights below, which go through mm().
                item.height = number(QStringLiteral("weight"), 0.5);
                xml_.skipCurrentElement();
            } else if (n == QLatin1String("space")) {
                item.kind = BandItem::Space;
                item.height = mm(number(QStringLiteral("height"), 3));
                xml_.skipCurrentElement();
            } else if (n == QLatin1String("picture")) {
                item.kind = BandItem::Picture;
                item.file = attr(QStringLiteral("file"));
                if (item.file.isEmpty()) fail(QStringLiteral("<picture> needs a file"));
                item.height = mm(number(QStringLiteral("height"), 15));
                item.width = mm(number(QStringLiteral("width"), 0));
                item.align = align();
                xml_.skipCurrentElement();
            } else if (n == QLatin1String("barcode")) {
                item.kind = BandItem::Barcode;
                item.value = templ(attr(QStringLiteral("value")));
                item.height = mm(number(QStringLiteral("height"), 10));
                item.align = align();
                xml_.skipCurrentElement();
            } else if (n == QLatin1String("totals")) {
                // Columns are known only once the stream has passed them, so a band with totals
                // has to follow them in the file.
                if (def_.columns.isEmpty())
                    fail(QStringLiteral("<totals> needs the <columns> declared before it"));
                item.kind = BandItem::Totals;
                item.style = style();
                // style() reads an absent "bold" as false. Totals are bold by default, and only an
                // explicit "no" turns that off.
                if (!has(QStringLiteral("bold"))) item.style.bold = true;
                item.label = templ(attr(QStringLiteral("label")));
                xml_.skipCurrentElement();
            } else {
                fail(QStringLiteral("unknown element <%1> in a band").arg(n.toString()));
            }
            band.items << item;
        }
        return band;
    }

    void readColumns() {
        // Headings are shown unless the file says no. A second columns element would add to the
        // same list but replace this setting and the continued line.
        def_.columnHeadings = flag(QStringLiteral("headings"), true);
        def_.continuedLine = templ(attr(QStringLiteral("continued")));
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("column")) fail(QStringLiteral("<columns> holds <column>s"));
            Column c;
            c.field = attr(QStringLiteral("field")).trimmed();
            if (c.field.isEmpty()) fail(QStringLiteral("a column without a field"));
            c.heading = attr(QStringLiteral("heading"));
            c.width = mm(number(QStringLiteral("width"), 0));
            c.align = align();
            c.format = attr(QStringLiteral("format"));
            c.sum = flag(QStringLiteral("sum"));
            c.wrap = flag(QStringLiteral("wrap"));
            def_.columns << c;
            xml_.skipCurrentElement();
        }
        if (def_.columns.isEmpty()) fail(QStringLiteral("<columns> without a column"));
    }

    void readGroup() {
        Group g;
        g.field = attr(QStringLiteral("field")).trimmed();
        if (g.field.isEmpty()) fail(QStringLiteral("a group without a field"));
        // Without a text of its own the tree shows the group's value: the field "Ward" gives the
        // template "{Ward}".
        g.tree = templ(has(QStringLiteral("tree")) ? attr(QStringLiteral("tree"))
                                                   : QStringLiteral("{%1}").arg(g.field));
        g.repeat = flag(QStringLiteral("repeat"));
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("header"))
                g.header = readBand();
            else if (xml_.name() == QLatin1String("footer"))
                g.footer = readBand();
            else
                fail(QStringLiteral("unknown element <%1> in <group>").arg(xml_.name().toString()));
        }
        def_.groups << g;
    }

    // Every parameter the query, the procedure or the layout names must be
    // declared; the summed fields are gathered here.
    void check() {
        // Throws directly and not through fail(), because the stream is at its end by now and a
        // line number would point nowhere useful.
        auto requireParam = [&](const QString& name) {
            if (def_.parameterIndex(name) < 0)
                throw AppError(
                    QString(),
                    QStringLiteral("The report file \"%1\" uses the parameter field \"%2\", which it "
                                   "does not declare.")
                        .arg(path_, name));
        };
        // Names are lowered so that "Amount" in a band and "amount" on a column count as one sum.
        QSet<QString> sums;
        auto visit = [&](const Template& t) {
            for (const TemplatePart& p : t.parts) {
                if (p.kind == TemplatePart::Parameter) requireParam(p.text);
                if (p.kind == TemplatePart::Sum) sums.insert(p.text.toLower());
            }
        };
        auto visitBand = [&](const Band& b) {
            for (const BandItem& item : b.items) {
                for (const Cell& c : item.cells) visit(c.text);
                visit(item.label);
            }
        };
        for (const Query* q : {&def_.data.query, &def_.data.heading})
            for (const Query::Part& part : q->parts) {
                for (const auto& p : part.parameters) requireParam(p.first);
                // Report::statement looks this parameter up to decide on the part, even when the
                // part's own text does not use it.
                if (!part.whenFilled.isEmpty()) requireParam(part.whenFilled);
            }
        for (const QString& a : def_.data.procedureArguments) requireParam(a);
        for (const Band* b :
             {&def_.reportHeader, &def_.pageHeader, &def_.reportFooter, &def_.pageFooter, &def_.noData})
            visitBand(*b);
        for (const Group& g : def_.groups) {
            visit(g.tree);
            visitBand(g.header);
            visitBand(g.footer);
        }
        for (const Column& c : def_.columns)
            if (c.sum) sums.insert(c.field.toLower());
        // A QSet has no dependable order; sorting gives the same list for the same file every
        // time.
        def_.summedFields = QStringList(sums.begin(), sums.end());
        def_.summedFields.sort();
    }

    QString path_;
    // A row source used twice is listed twice, which only means that load() compares it twice.
    QList<QPair<QString, QString>> rowSources_;
    // Reads from the caller's device, which has to stay open for as long as the Reader works.
    QXmlStreamReader xml_;
    ReportDefinition def_;
};

}  // namespace

ReportDefinition ReportDefinition::load(const QString& path) {
    QFile file(path);
    // Opened first: whether it is there is asked only when it cannot be
    // opened (a folder is not opened either).
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo(path).isFile())
            throw AppError(QString(), QStringLiteral("The report file \"%1\" does not exist.").arg(path));
        throw AppError(
            QString(),
            QStringLiteral("The report file \"%1\" cannot be read: %2").arg(path, file.errorString()));
    }
    const QByteArray content = file.readAll();
    // readAll() returns whatever it got before a failure, so only the error state shows that the
    // content is incomplete.
    if (file.error() != QFileDevice::NoError)
        throw AppError(
            QString(),
            QStringLiteral("The report file \"%1\" cannot be read: %2").arg(path, file.errorString()));

    // A file is read every time it is opened, and read through again only
    // when it holds something else than the last time: the same report is
    // opened over and over, and its definition is the same as long as its
    // file is (and the shared row sources it reads are).
    struct Read {
        // The whole content is kept and compared byte for byte, so an edit counts even when the
        // file's size or time stays the same.
        QByteArray content;
        QList<QPair<QString, QString>> rowSources;
        ReportDefinition definition;
    };
    static QMutex mutex;
    // Keyed by the path as given, so two spellings of one path make two entries.
    static QHash<QString, Read> read;
    {
        // Held through the comparison and the copying of the definition, because another thread's
        // insert or clear would invalidate the iterator.
        const QMutexLocker lock(&mutex);
        const auto known = read.constFind(path);
        // The registry is asked whether the name still exists before its statement is fetched, so
        // a row source that has gone simply leads to a fresh read.
        const auto unchanged = [](const Read& r) {
            for (const auto& [name, sql] : r.rowSources)
                if (!db::RowSourceRegistry::contains(name) || db::RowSourceRegistry::sql(name) != sql)
                    return false;
            return true;
        };
        if (known != read.constEnd() && known->content == content && unchanged(*known))
            return known->definition;
    }
    // The lock is released while parsing. Two threads may then read the same file at the same
    // time, and the later insert replaces the earlier one. A file that is refused throws from here
    // and is not remembered.
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    Reader reader(path, &buffer);
    ReportDefinition definition = reader.read();
    const QMutexLocker lock(&mutex);
    // Keeps the memory bounded by forgetting everything at 256 entries; the cost is only that each
    // report is parsed once more.
    if (read.size() >= 256) read.clear();
    // The row sources are stored as the Reader saw them, so a change made during the parsing is
    // noticed on the next load.
    read.insert(path, Read{content, reader.rowSources(), definition});
    return definition;
}

}  // namespace reports
