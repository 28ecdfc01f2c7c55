/*
 * Works out how wide and high report text is and where it is cut or broken, taking and giving
 * sizes in points but comparing them in dots. A call first finds or builds the font's entry in
 * faces_, then tries to answer by adding up letter advances, and falls back on Qt's slower
 * measuring when the sum can't be told or lies too near the bound. Letter advances are filled in
 * as texts need them. A mutex guards the store shared between objects, which is read when an
 * object first meets a font and written when the object is destroyed.
 */
#include "platform/reports/TextMeasure.h"

#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace reports {

namespace {

// A line break is below 0x20 and so has no advance here: quickWidth gives up on a text that holds
// one, and Qt measures it.
bool tabled(char16_t c, int table) {
    return c >= 0x20 && c < table && !(c >= 0x7f && c <= 0x9f) && c != 0xad;
}

// Dots by which a quick answer stays clear of its bound before it is
// trusted.
constexpr double kHair = 0.5;

// A width as Qt compares it: in 64ths, cut.
double fixedBound(double dots) {
    // For a width of 10 points the room is 166.667 dots; times 64 that is 10666.67, cut to 10666,
    // which gives 166.65625.
    return std::trunc(dots * 64.0) / 64.0;
}

}  // namespace

// The image is never drawn on; it only gives the fonts and layouts their resolution.
TextMeasure::TextMeasure() : ref_(1, 1, QImage::Format_ARGB32) {
    // Dots per metre, as near as a whole number gives kDotsPerInch.
    ref_.setDotsPerMeterX(qRound(kDotsPerInch / 0.0254));
    ref_.setDotsPerMeterY(qRound(kDotsPerInch / 0.0254));
}

TextMeasure::~TextMeasure() {
    keep(faces_);
}

// A Face without its metrics, which are made for one object's own ref_ and so are not shared.
struct TextMeasure::Known {
    QFont font;
    double lineHeight = 0;
    double overhang = 0;
    bool additive = false;
    std::array<double, kTable> advances;
};

namespace {

// The fonts measured so far are shared by the measures of every thread.  A
// report uses a few fonts; a program that sets many keeps the latest.
std::mutex knownMutex;
constexpr size_t kKnownFonts = 64;

}  // namespace

// The caller must hold knownMutex for as long as it uses the deque, as recall and keep do.
std::deque<TextMeasure::Known>& TextMeasure::knownFaces() {
    static std::deque<Known> known;
    return known;
}

// Copies the figures out under the lock, so the face can go on filling its own table without it.
bool TextMeasure::recall(Face& face) {
    const std::lock_guard lock(knownMutex);
    for (const Known& k : knownFaces())
        if (k.font == face.font) {
            face.lineHeight = k.lineHeight;
            face.overhang = k.overhang;
            face.additive = k.additive;
            face.advances = k.advances;
            return true;
        }
    return false;
}

void TextMeasure::keep(const std::deque<Face>& faces) {
    if (faces.empty()) return;
    const std::lock_guard lock(knownMutex);
    std::deque<Known>& known = knownFaces();
    for (const Face& f : faces) {
        auto k = std::find_if(known.begin(), known.end(), [&](const Known& k) { return k.font == f.font; });
        if (k == known.end()) {
            // The entry dropped is the one added first, however recently it was used: finding a
            // font again does not move it.
            if (known.size() >= kKnownFonts) known.pop_front();
            known.push_back(Known{f.font, f.lineHeight, f.overhang, f.additive, f.advances});
            continue;
        }
        // The advances this one told that the kept ones lack.
        for (int c = 0; c < kTable; ++c)
            if (k->advances[c] == -1) k->advances[c] = f.advances[c];
    }
}

double TextMeasure::lineHeight(const QFont& f) const {
    return face(f).lineHeight;
}

double TextMeasure::textHeight(const QFont& f, double width, const QString& text) const {
    const Face& face = this->face(f);
    if (text.isEmpty()) return face.lineHeight;
    const double room = std::max(width, 1.0) * kDotsPerPoint;
    // One line: the text and the overhang of its last letter fit.
    const double quick = quickWidth(face, text);
    // With 100 dots of text and an overhang of 2, 102.5 must fit: a width of 6.2 points (about
    // 103.33 dots) answers here, one of 6.1 (about 101.67) goes to Qt.
    if (quick >= 0 && quick + face.overhang + kHair <= fixedBound(room)) return face.lineHeight;
    // The height of 1e8 leaves the text free to wrap into as many lines as it needs.
    const QRectF r = face.metrics.boundingRect(QRectF(0, 0, room, 1e8), Qt::TextWordWrap, text);
    return std::max(r.height() / kDotsPerPoint, face.lineHeight);
}

double TextMeasure::width(const QFont& f, const QString& text) const {
    return width(face(f), text);
}

// Only the blank parts words here, so line() turns line breaks into blanks before calling it. A
// text of blanks alone gives 0.
double TextMeasure::widestWord(const QFont& f, const QString& text) const {
    const Face& face = this->face(f);
    double w = 0;
    for (const QStringView word : QStringView(text).tokenize(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const double quick = quickWidth(face, word);
        w = std::max(w, quick >= 0 ? quick / kDotsPerPoint
                                   : face.metrics.horizontalAdvance(word.toString()) / kDotsPerPoint);
    }
    return w;
}

// For "ab c" with advances 10, 11, 5 and 9 the total is 35 dots; the blank closes a word of 21,
// the last word is 9, so the widest is 21.
TextMeasure::Line TextMeasure::line(const QFont& f, const QString& text, bool words) const {
    const Face& face = this->face(f);
    Line out;
    if (face.additive) {
        // Added up in locals: the table is written as it fills, and the
        // sums would otherwise go through memory letter by letter.
        double total = 0, widest = 0, word = 0;
        bool quick = true, breaks = false;
        for (const QChar ch : text) {
            char16_t c = ch.unicode();
            if (c == u'\n') {
                breaks = true;
                c = u' ';
            }
            if (c >= kTable) {
                quick = false;
                break;
            }
            double a = face.advances[c];
            if (a < 0 && (a = advance(face, c)) < 0) {
                quick = false;
                break;
            }
            total += a;
            if (c == u' ') {
                widest = std::max(widest, word);
                word = 0;
            } else {
                word += a;
            }
        }
        if (quick) {
            // A text with line breaks has a width as if set on one line, yet wraps into several,
            // so fitsOneLine must not be asked about it.
            out.tabled = !breaks;
            out.width = total / kDotsPerPoint;
            // The last word has no blank after it to enter it in `widest`.
            out.widestWord = std::max(widest, word) / kDotsPerPoint;
            return out;
        }
    }
    // Starts again from the whole text, dropping the partial sums; the replacement works on a
    // copy.
    const QString flat =
        text.contains(QLatin1Char('\n')) ? QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) : text;
    out.width = width(face, flat);
    out.widestWord = words ? widestWord(f, flat) : 0;
    return out;
}

// Must stay the same test as the quick one in textHeight, or the two would disagree on what takes
// one line.
bool TextMeasure::fitsOneLine(const QFont& f, double width, double textWidth) const {
    const Face& face = this->face(f);
    return textWidth * kDotsPerPoint + face.overhang + kHair <=
           fixedBound(std::max(width, 1.0) * kDotsPerPoint);
}

// The overhang is not counted here, unlike in textHeight: the advances alone are held against the
// room.
QString TextMeasure::elide(const QFont& f, const QString& text, double width) const {
    const Face& face = this->face(f);
    const double room = std::max(width, 1.0) * kDotsPerPoint;
    const double quick = quickWidth(face, text);
    if (quick >= 0 && quick + kHair <= fixedBound(room)) return text;
    return face.metrics.elidedText(text, Qt::ElideRight, room);
}

QStringList TextMeasure::lines(const QFont& f, double width, const QString& text) const {
    QString t = text;
    // QTextLayout breaks a line at the line separator, not at '\n'. One character replaces one, so
    // positions in `t` match those in `text`.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, f, &ref_);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList out;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the next createLine, which starts where this line ends.
        line.setLineWidth(std::max(width, 1.0) * kDotsPerPoint);
        QString piece = t.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
        out << piece;
    }
    layout.endLayout();
    // The caller gets at least one line, if an empty one.
    if (out.isEmpty()) out << QString();
    return out;
}

const TextMeasure::Face& TextMeasure::face(const QFont& f) const {
    // A layout sets a few fonts over and over, each a copy of one it made.
    for (const Face& k : faces_)
        if (k.font.isCopyOf(f)) return k;
    // isCopyOf is the cheap test; equal fonts that were made separately are found only by this
    // full comparison.
    for (const Face& k : faces_)
        if (k.font == f) return k;
    // Growing a deque at its end leaves references to its elements valid, so faces handed out
    // earlier stay usable.
    Face& k = faces_.emplace_back(f, &ref_);
    if (recall(k)) return k;
    k.lineHeight = k.metrics.height() / kDotsPerPoint;
    // A negative right bearing means ink past the advance: -3 gives an overhang of 3, while 2
    // gives 0.
    k.overhang = std::max(0.0, -k.metrics.minRightBearing());
    k.advances.fill(-1);
    // A font that sets pairs of letters closer is not as wide as its
    // letters.
    k.additive = true;
    // These pairs stand for the whole font: if "A" and "V" are 20 dots each but "AV" is 37,
    // quickWidth refuses every text in it.
    for (const char* pair : {"AV", "To", "Ty", "LT", "Wa", "P.", "Yo", "r.", "ff", "fi"}) {
        const QString p = QString::fromLatin1(pair);
        if (k.metrics.horizontalAdvance(p) !=
            k.metrics.horizontalAdvance(p.at(0)) + k.metrics.horizontalAdvance(p.at(1)))
            k.additive = false;
    }
    return k;
}

// An empty text is 0 wide, a valid answer, so callers test for >= 0.
double TextMeasure::quickWidth(const Face& face, QStringView text) const {
    if (!face.additive) return -1;
    double w = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= kTable) return -1;
        double a = face.advances[c];
        if (a < 0 && (a = advance(face, c)) < 0) return -1;
        w += a;
    }
    return w;
}

// Storing -2 keeps Qt from being asked again about a character that has no usable advance; only -1
// leads to a measurement.
double TextMeasure::advance(const Face& face, char16_t c) {
    double& a = face.advances[c];
    if (a == -1) [[unlikely]]
        a = tabled(c, kTable) && face.metrics.inFont(QChar(c)) ? face.metrics.horizontalAdvance(QChar(c))
                                                               : -2;
    return a;
}

double TextMeasure::width(const Face& face, const QString& text) const {
    const double quick = quickWidth(face, text);
    return quick >= 0 ? quick / kDotsPerPoint : face.metrics.horizontalAdvance(text) / kDotsPerPoint;
}

}  // namespace reports
