#pragma once

// How much room a report's text takes: measured at the resolution the PDF
// spool prints at and brought back to points, so that a text is as wide as
// it prints there (a font is set at a whole number of dots, a little
// narrower or wider than its size in points), and always as the painter
// that prints the text will set it (where it cuts a line too long for its
// box, where it breaks one that wraps).  The printer and the screen set the
// lines the layout made of a text that wraps as they are (see TextOp).

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>

namespace reports {

// Keeps the metrics of each font it is given, so measure with one object
// throughout a layout (not across threads).
class TextMeasure {
public:
    // The resolution of the measures: the PDF spool's.
    static constexpr int kDotsPerInch = 1200;
    static constexpr double kDotsPerPoint = kDotsPerInch / 72.0;

    TextMeasure();
    // Leaves what it measured of each font for the measures made after it.
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // The height of one line of text.
    double lineHeight(const QFont& f) const;
    // The height of `text` wrapped at `width` (one line at least).
    double textHeight(const QFont& f, double width, const QString& text) const;
    double width(const QFont& f, const QString& text) const;
    // The width of the widest of the words of `text` (between blanks).
    double widestWord(const QFont& f, const QString& text) const;
    // `text` set on one line, its line breaks as blanks: its width, and
    // (with `words`) the width of its widest word.  `tabled` when the width
    // was told from the table of advances and the text breaks no line: a
    // width that fitsOneLine can take.
    struct Line {
        double width = 0;
        double widestWord = 0;
        bool tabled = false;
    };
    Line line(const QFont& f, const QString& text, bool words) const;
    // Whether every text of a tabled Line no wider than `textWidth` takes
    // one line when wrapped at `width` (textHeight gives one line's height).
    bool fitsOneLine(const QFont& f, double width, double textWidth) const;
    // `text` cut to `width` with "…", or as it is when it fits.
    QString elide(const QFont& f, const QString& text, double width) const;
    // The lines `text` wraps into at `width`, broken where the painter
    // breaks them (without the blanks that end them).
    QStringList lines(const QFont& f, double width, const QString& text) const;

private:
    // A text whose every character is a Latin letter, figure or sign that
    // the font holds is as wide as its characters' advances added up (the
    // report fonts take no ligatures, and a font that sets pairs closer is
    // measured whole), so such a text is measured from a table of
    // advances; any other text, and any answer that lies within a hair of
    // its bound, is measured by Qt.  The table holds the printable
    // characters up to the end of Latin Extended-B, but the soft hyphen
    // (which prints only where a line breaks).
    static constexpr int kTable = 0x250;

    struct Face {
        Face(const QFont& f, const QPaintDevice* device) : font(f), metrics(f, device) {}
        QFont font;
        QFontMetricsF metrics;
        double lineHeight = 0;
        double overhang = 0;  // dots a last letter may reach past its advance
        bool additive = false;
        mutable std::array<double, kTable> advances;  // -1 until measured, -2 not in the font or not tabled
    };

    // The advance of character `c` (below kTable) in dots, measured into
    // the table on its first use; negative when it cannot be told from there.
    static double advance(const Face& face, char16_t c);

    const Face& face(const QFont& f) const;
    // What was measured of a font before, by a measure now gone: its
    // figures and the advances told so far.  Each report's layout (and
    // the lines read for it) makes a measure of its own, and a font's
    // figures take longer to tell than a short report takes to lay out.
    struct Known;
    static std::deque<Known>& knownFaces();
    static bool recall(Face& face);
    static void keep(const std::deque<Face>& faces);
    // The width of `text` in dots from the table, or -1 when it cannot be
    // told from there.
    double quickWidth(const Face& face, QStringView text) const;
    double width(const Face& face, const QString& text) const;

    QImage ref_;
    mutable std::deque<Face> faces_;
};

}  // namespace reports
