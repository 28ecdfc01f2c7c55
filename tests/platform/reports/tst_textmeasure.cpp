// The report's text measure against Qt's own: the width of a text, where a
// text too long for its box is cut and how many lines a wrapping text
// takes, for every box width around the text's own (in 64ths of a point),
// whatever the text's letters and the font.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/reports/TextMeasure.h"

namespace {

// A font as the reports set theirs: no hinting, no ligatures.
QFont reportFont(double size, bool bold, bool italic, bool shaped = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    if (!shaped) f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Qt's own measures of `font` at the resolution the layout measures at.
QFontMetricsF qtMetrics(const QFont& font) {
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(qRound(reports::TextMeasure::kDotsPerInch / 0.0254));
    device.setDotsPerMeterY(qRound(reports::TextMeasure::kDotsPerInch / 0.0254));
    return QFontMetricsF(font, &device);
}

}  // namespace

class TestTextMeasure : public QObject {
    Q_OBJECT

private slots:
    void measuresAsQtDoes_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("text");
        const QList<std::pair<const char*, QFont>> fonts = {
            {"8 pt", reportFont(8, false, false)},
            {"8 pt bold", reportFont(8, true, false)},
            {"8 pt italic", reportFont(8, false, true)},
            {"11 pt bold italic", reportFont(11, true, true)},
            {"6 pt", reportFont(6, false, false)},
            // A font that sets pairs closer: no letter-by-letter sums.
            {"8 pt with kerning", reportFont(8, false, false, true)},
        };
        const QList<std::pair<const char*, QString>> texts = {
            {"plain words", QStringLiteral("Paracetamol 500 mg tablet")},
            {"figures", QStringLiteral("1,234,567.89")},
            {"pairs set closer", QStringLiteral("AVATAR Toy WAVY LT. P.Yo")},
            {"ending in a letter that reaches past its width", QStringLiteral("Dela Cruz, Jeff")},
            {"ending in a blank", QStringLiteral("Santos, Ma. ")},
            {"one letter", QStringLiteral("W")},
            {"soft hyphen", QStringLiteral("Amoxi\u00ADcillin tri\u00ADhydrate")},
            {"Latin beyond ASCII", QStringLiteral("Niño Señora Çağrı Őrült ŧŋ")},
            {"Greek", QStringLiteral("Αμοξικιλλίνη 500")},
            {"Chinese", QStringLiteral("阿莫西林 500 mg")},
            {"tab", QStringLiteral("Jose\tMaria")},
            {"combining accent", QStringLiteral("Jose\u0301 Mari\u0301a")},
            {"no-break space", QStringLiteral("500\u00A0mg 10\u00A0mL")},
        };
        for (const auto& [fontName, font] : fonts)
            for (const auto& [textName, text] : texts)
                QTest::newRow(qPrintable(
                    QStringLiteral("%1, %2").arg(QLatin1String(textName), QLatin1String(fontName))))
                    << font << text;
    }
    void measuresAsQtDoes() {
        QFETCH(QFont, font);
        QFETCH(QString, text);
        const QFontMetricsF qt = qtMetrics(font);
        const reports::TextMeasure measure;

        const double width = qt.horizontalAdvance(text) / reports::TextMeasure::kDotsPerPoint;
        QCOMPARE(measure.width(font, text), width);
        double widest = 0;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, qt.horizontalAdvance(word) / reports::TextMeasure::kDotsPerPoint);
        QCOMPARE(measure.widestWord(font, text), widest);
        // Set on one line, its width and widest word the same, measured
        // afresh and again from what the first measure learnt.
        for (int time = 0; time < 2; ++time) {
            const reports::TextMeasure::Line line = measure.line(font, text, true);
            QCOMPARE(line.width, width);
            QCOMPARE(line.widestWord, widest);
        }

        // Every box from 3 points narrower than the text to 3 points wider.
        for (int step = -192; step <= 192; ++step) {
            const double box = width + step / 64.0;
            const QString cut =
                qt.elidedText(text, Qt::ElideRight, std::max(box, 1.0) * reports::TextMeasure::kDotsPerPoint);
            QVERIFY2(measure.elide(font, text, box) == cut,
                     qPrintable(QStringLiteral("in %1 points: \"%2\", not \"%3\"")
                                    .arg(box)
                                    .arg(measure.elide(font, text, box), cut)));
            const double lines =
                qt.boundingRect(QRectF(0, 0, std::max(box, 1.0) * reports::TextMeasure::kDotsPerPoint, 1e8),
                                Qt::TextWordWrap, text)
                    .height() /
                reports::TextMeasure::kDotsPerPoint;
            const double height = std::max(lines, qt.height() / reports::TextMeasure::kDotsPerPoint);
            // A column of such texts is taken for one line without
            // measuring each: never where Qt wraps one.
            const reports::TextMeasure::Line line = measure.line(font, text, false);
            QVERIFY2(!line.tabled || !measure.fitsOneLine(font, box, line.width) ||
                         height == qt.height() / reports::TextMeasure::kDotsPerPoint,
                     qPrintable(QStringLiteral("in %1 points: taken for one line").arg(box)));
            QVERIFY2(measure.textHeight(font, box, text) == height,
                     qPrintable(QStringLiteral("in %1 points: %2 high, not %3")
                                    .arg(box)
                                    .arg(measure.textHeight(font, box, text))
                                    .arg(height)));
        }
    }

    // A text of several lines set on one, its breaks as blanks: as wide as
    // Qt sets it so, and never taken for one line where it wraps.
    void lineBreaksReadAsBlanks_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("two lines") << QStringLiteral("Paracetamol\n500 mg tablet");
        QTest::newRow("a break and a letter past the table") << QStringLiteral("Amoxicillin\nÇağrı 250 mg");
        QTest::newRow("ending in a break") << QStringLiteral("Ward 3\n");
    }
    void lineBreaksReadAsBlanks() {
        QFETCH(QString, text);
        const QFont font = reportFont(8, false, false);
        const QFontMetricsF qt = qtMetrics(font);
        const QString flat = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        double widest = 0;
        for (const QString& word : flat.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, qt.horizontalAdvance(word) / reports::TextMeasure::kDotsPerPoint);
        const reports::TextMeasure measure;
        const reports::TextMeasure::Line line = measure.line(font, text, true);
        QCOMPARE(line.width, qt.horizontalAdvance(flat) / reports::TextMeasure::kDotsPerPoint);
        QCOMPARE(line.widestWord, widest);
        QVERIFY(!line.tabled);
    }

    // Each layout has a measure of its own, on the viewer's thread and on
    // the count's: what one measure learnt of a font serves the next, and
    // never for another font (one a little bolder, larger, slanted or set
    // with its pairs closer), whichever thread measured it first.
    void measuresLearnFromTheOnesBefore() {
        const QList<QFont> fonts = {reportFont(9, false, false), reportFont(9, true, false),
                                    reportFont(9, false, true), reportFont(9.5, false, false),
                                    reportFont(9, false, false, true)};
        const QString text = QStringLiteral("AVATAR Toy Wa P.Yo 1,234.50 Dela Cruz, Jeff");
        QList<double> widths, words;
        for (const QFont& font : fonts) {
            const QFontMetricsF qt = qtMetrics(font);
            widths << qt.horizontalAdvance(text) / reports::TextMeasure::kDotsPerPoint;
            double widest = 0;
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                widest = std::max(widest, qt.horizontalAdvance(word) / reports::TextMeasure::kDotsPerPoint);
            words << widest;
        }
        std::atomic<int> wrong = 0;
        const auto measureAll = [&](int first) {
            for (int round = 0; round < 20; ++round) {
                const reports::TextMeasure measure;
                for (int i = 0; i < fonts.size(); ++i) {
                    const int f = int((first + round + i) % fonts.size());
                    const reports::TextMeasure::Line line = measure.line(fonts[f], text, true);
                    if (line.width != widths[f] || line.widestWord != words[f] ||
                        measure.width(fonts[f], text) != widths[f])
                        ++wrong;
                }
            }
        };
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) threads.emplace_back(measureAll, t);
        measureAll(0);
        for (std::thread& t : threads) t.join();
        QCOMPARE(wrong.load(), 0);
    }
};

QTEST_MAIN(TestTextMeasure)
#include "tst_textmeasure.moc"
