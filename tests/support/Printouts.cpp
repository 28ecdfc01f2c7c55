/*
 * Reads printed PDFs back for the tests by running command-line tools on them and checks the text
 * that comes out. The slip functions work on strings alone, normally what pdfText returned, and
 * slipFaults joins the findings of blankFields and missingAmounts into one message. A tool that
 * fails does not stop the test: the caller gets a marker such as -1 or a text in angle brackets.
 */
#include "tests/support/Printouts.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtGlobal>

namespace testsupport {

// Sorted by file name, which need not be the order of printing; a folder that does not exist gives
// an empty list.
QStringList spooledPdfs(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

QString pdfText(const QString& path) {
    QProcess p;
    // The "-layout" option keeps the gaps between cells, which blankFields and slipField need to
    // tell where a value ends; "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {

// One field of what pdfinfo says of a PDF ("Pages", "Title"); null when it
// says nothing of it.
QString pdfInfo(const QString& path, const QString& field) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    const QString prefix = field + QLatin1Char(':');
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed();
    return QString();
}

}  // namespace

int pdfPages(const QString& path) {
    const QString pages = pdfInfo(path, QStringLiteral("Pages"));
    // Null means pdfinfo gave no such line, or failed, so -1 stays apart from a real count.
    return pages.isNull() ? -1 : pages.toInt();
}

QString pdfTitle(const QString& path) {
    return pdfInfo(path, QStringLiteral("Title"));
}

int pdfPictures(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    // Trimming drops the final line break, which would otherwise count as a line: three pictures
    // give five lines, and 5 - 2 = 3.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
    // Two heading lines, then one line per picture.
    return int(QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).size()) - 2;
}

QString onlySpooledText(const QString& folder) {
    const QStringList files = spooledPdfs(folder);
    if (files.size() != 1) {
        qWarning("expected one spooled PDF in %s, found %d", qPrintable(folder), int(files.size()));
        return QString();
    }
    return pdfText(QDir(folder).filePath(files.first()));
}

// "Station:      Date: 5 May" gives "Station:" alone, since one space after a colon means that a
// value follows. The lookahead leaves the gap unread, so that the next label can still match with
// it in front.
QStringList blankFields(const QString& text, const QStringList& mayBeEmpty) {
    // A label: words starting with a letter, then a colon, then the end of
    // the line or the gap pdftotext leaves before the next cell.
    static const QRegularExpression label(
        QStringLiteral("(?:^|[ \\t]{2,})[ \\t]*([A-Za-z][A-Za-z./#() ]*?:)(?=[ \\t]*$|[ \\t]{2,}\\S)"),
        QRegularExpression::MultilineOption);
    QStringList out;
    for (auto it = label.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured(1).trimmed();
        // A label left blank in several places is reported once.
        if (!mayBeEmpty.contains(found) && !out.contains(found)) out << found;
    }
    return out;
}

// Amounts of 1000 and 234.5 are sought as "1,000.00" and "234.50", then their sum as "1,234.50". A
// single amount that is not printed is therefore listed twice, the second time as the total.
QStringList missingAmounts(const QString& text, const QList<double>& amounts) {
    const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    auto money = [&grouped](double v) { return grouped.toString(v, 'f', 2); };
    QStringList out;
    double total = 0;
    for (double a : amounts) {
        total += a;
        if (!text.contains(money(a))) out << money(a);
    }
    if (!text.contains(money(total))) out << QStringLiteral("total ") + money(total);
    return out;
}

QString slipFaults(const QString& text, const QList<double>& amounts, const QStringList& leftEmpty) {
    QStringList faults;
    const QStringList blank = blankFields(text, leftEmpty);
    if (!blank.isEmpty()) faults << QStringLiteral("blank: ") + blank.join(QStringLiteral(", "));
    // The check goes on with an empty list, so missingAmounts then still looks for a total of
    // "0.00".
    if (amounts.isEmpty()) faults << QStringLiteral("no amount charged");
    const QStringList missing = missingAmounts(text, amounts);
    if (!missing.isEmpty()) faults << QStringLiteral("not printed: ") + missing.join(QStringLiteral(", "));
    // The slip's whole text follows the faults, so that a failed comparison shows what was
    // printed.
    return faults.isEmpty() ? QString() : faults.join(QStringLiteral("; ")) + QStringLiteral(" in:\n") + text;
}

// The label is escaped because it may hold a dot or brackets. Words parted by single spaces belong
// to the value: "Station: 4 West   Date:" gives "4 West". A label with a wider gap after it gives
// an empty text, and the first match in the text counts.
QString slipField(const QString& text, const QString& label) {
    const QRegularExpression field(QRegularExpression::escape(label) +
                                   QStringLiteral("[ \\t]?(\\S+(?: \\S+)*)?"));
    const QRegularExpressionMatch m = field.match(text);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
}

QString scannedBarcode(const QString& pdfPath) {
    QTemporaryDir dir;
    QProcess render;
    // With "-singlefile" only one page is rendered and its name gets no page number, so the scan
    // below can rely on "page.png".
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdfPath, dir.filePath(QStringLiteral("page"))});
    if (!render.waitForFinished(60000) || render.exitCode() != 0) return QStringLiteral("<pdftoppm failed>");
    QProcess scan;
    scan.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--raw"), QStringLiteral("-q"), dir.filePath(QStringLiteral("page.png"))});
    // Checked apart from the wait below, to tell a tool that cannot start from one that hangs. The
    // exit code is not looked at, so a page without a code gives an empty text.
    if (!scan.waitForStarted(30000)) return QStringLiteral("<zbarimg missing: install zbar-tools>");
    if (!scan.waitForFinished(60000)) return QStringLiteral("<zbarimg failed>");
    return QString::fromUtf8(scan.readAllStandardOutput()).trimmed();
}

QString writeTextFile(const QString& folder, const QString& name, const QString& text) {
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    // Replaces an existing file. The file is closed on return, so the caller finds the text
    // complete.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    f.write(text.toUtf8());
    return path;
}

}  // namespace testsupport
