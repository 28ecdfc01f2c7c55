#include "platform/ui/Captions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Marks a label whose caption came from the window's design with an "&" in
// it: its "&" marks an access key (or "&&" a plain "&"), whatever its buddy.
const char* const kMnemonicCaption = "ui_mnemonicCaption";
// The tool tip this code gave an elided label (so it is taken off again
// when the caption fits once more, and a tool tip of the window's own is
// left alone).
const char* const kElisionTip = "ui_elisionTip";
// A button's own tool tip, kept while its elided caption's tip shows.
const char* const kOwnTip = "ui_ownTip";

// The pixel size the twip layouts were drawn for: 8 points at 96 dots an
// inch, the desktop they were measured on.
constexpr int kProgramFontPixels = 11;

bool hasAccessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) continue;
        if (text.at(i + 1) != QLatin1Char('&')) return true;
        ++i;
    }
    return false;
}

bool isPlainText(const QLabel* label) {
    if (label->textFormat() == Qt::RichText) return false;
    if (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())) return false;
    return !label->wordWrap() && label->pixmap().isNull();
}

// The label draws its "&"s as access-key marks: by Qt when it has a buddy,
// by this code when its design caption had one but nothing follows it.
bool drawsMnemonics(const QLabel* label) {
    return label->buddy() || label->property(kMnemonicCaption).toBool();
}

QString labelShownText(const QLabel* label) {
    return drawsMnemonics(label) ? shownCaption(label->text()) : label->text();
}

// Room the label's frame, margins and indent take beside its text.
int labelIndent(const QLabel* label) {
    if (label->indent() >= 0) return label->indent();
    return label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
}

int labelTextRoom(const QLabel* label) {
    return label->contentsRect().width() - labelIndent(label);
}

// The width a control needs to show its whole caption; 0 for one without a
// caption of this kind.
int neededWidth(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!isPlainText(label) || label->text().isEmpty()) return 0;
        return label->fontMetrics().horizontalAdvance(labelShownText(label)) + label->width() -
               labelTextRoom(label);
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty()) return 0;
        // The title sits inside the frame's rounded corners on each side.
        return box->fontMetrics().horizontalAdvance(shownCaption(box->title())) + 16;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->text().isEmpty()) return 0;
        const int text = button->fontMetrics().horizontalAdvance(shownCaption(button->text()));
        if (qobject_cast<QPushButton*>(button)) {
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            return text + icon + 8;
        }
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
            // The indicator and its spacing, as the style lays them out.
            QStyleOptionButton opt;
            opt.initFrom(button);
            const bool check = qobject_cast<QCheckBox*>(button);
            const int indicator = button->style()->pixelMetric(
                check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, &opt, button);
            const int spacing = button->style()->pixelMetric(
                check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, &opt, button);
            return indicator + spacing + text + 2;
        }
    }
    return 0;
}

// Widens `w` to `needed` pixels into the room beside it that no other shown
// control of its parent takes: to the right of a caption aligned left, to
// the left of one aligned right, to both sides of a centred one.
bool widen(QWidget* w, int needed) {
    QWidget* parent = w->parentWidget();
    if (!parent || w->isWindow()) return false;
    const QRect g = w->geometry();
    int leftLimit = 0;
    int rightLimit = parent->width();
    for (QObject* o : parent->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        if (!s || s == w || s->isWindow() || s->isHidden()) continue;
        const QRect r = s->geometry();
        if (r.bottom() < g.top() || r.top() > g.bottom()) continue;
        // A control it already overlaps (a caption laid over a frame) does
        // not limit it.
        if (r.left() > g.right()) rightLimit = qMin(rightLimit, r.left() - 1);
        if (r.right() < g.left()) leftLimit = qMax(leftLimit, r.right() + 1);
    }
    Qt::Alignment align = Qt::AlignLeft;
    if (auto* label = qobject_cast<QLabel*>(w)) align = label->alignment();
    const int extra = needed - g.width();
    QRect wider = g;
    if (align & Qt::AlignRight)
        wider.setLeft(g.left() - extra);
    else if (align & Qt::AlignHCenter) {
        wider.setLeft(g.left() - extra / 2);
        wider.setRight(g.right() + extra - extra / 2);
    } else
        wider.setRight(g.right() + extra);
    if (wider.left() < leftLimit || wider.right() > rightLimit) {
        // No room on its own side: the caption takes what room there is on
        // the other side too, still covering where it stood.
        if (rightLimit - leftLimit + 1 < needed) return false;
        wider = QRect(std::clamp(wider.left(), leftLimit, rightLimit - needed + 1), g.top(), needed, g.height());
        if (wider.left() > g.left() || wider.right() < g.right()) return false;
    }
    w->setGeometry(wider);
    return true;
}

// Whether `s` stands beside `g`, in the band of its rows.
bool besideInBand(const QRect& g, const QRect& s) {
    return s.bottom() >= g.top() && s.top() <= g.bottom();
}

// A row of command buttons: the push buttons of one parent on one line,
// of one height, next to one another with no other control between them
// (hidden ones keep their place, as they may show).  Ordered left to right.
QList<QPushButton*> buttonRow(QPushButton* button) {
    QWidget* parent = button->parentWidget();
    const QRect g = button->geometry();
    QList<QPushButton*> row;
    QList<QRect> others;
    for (QObject* o : parent->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        if (!s || s->isWindow()) continue;
        auto* b = qobject_cast<QPushButton*>(s);
        if (b && b->y() == g.y() && b->height() == g.height())
            row << b;
        else if (!s->isHidden() && besideInBand(g, s->geometry()))
            others << s->geometry();
    }
    std::sort(row.begin(), row.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    // The stretch of the row without another control between its buttons.
    qsizetype at = row.indexOf(button);
    const auto between = [&others](const QWidget* a, const QWidget* b) {
        return std::any_of(others.cbegin(), others.cend(), [&](const QRect& r) {
            return r.left() > a->geometry().right() && r.right() < b->x();
        });
    };
    qsizetype first = at, last = at;
    while (first > 0 && !between(row.at(first - 1), row.at(first))) --first;
    while (last + 1 < row.size() && !between(row.at(last), row.at(last + 1))) ++last;
    return row.mid(first, last - first + 1);
}

// Re-spaces the row of command buttons `button` stands in so that each
// shown button's caption fits on one line: the row takes the free room to
// its right inside its parent (as far from the parent's edge as the row
// starts from the other edge), then room the other buttons can spare
// beyond their own captions; the gaps between the buttons stay.  Nothing
// moves when the row cannot make room for every caption.
bool fitButtonRow(QPushButton* button, int (*needs)(QWidget*)) {
    QWidget* parent = button->parentWidget();
    if (!parent || button->isWindow()) return false;
    const QList<QPushButton*> row = buttonRow(button);
    const QRect g = button->geometry();
    int limit = parent->width() - row.first()->x();
    for (QObject* o : parent->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        if (!s || s->isWindow() || s->isHidden() || row.contains(s)) continue;
        const QRect r = s->geometry();
        if (besideInBand(g, r) && r.left() > row.last()->geometry().right()) limit = qMin(limit, r.left() - 1);
    }
    limit = qMax(limit, row.last()->geometry().right() + 1);
    QList<int> widths, least;
    int wanted = 0, spare = 0;
    for (QPushButton* b : row) {
        // A hidden button keeps its room, and so does one without a caption
        // (a picture button).
        const int need = b->isHidden() || needs(b) <= 0 ? b->width() : needs(b);
        widths << b->width();
        least << qMin(b->width(), need);
        wanted += qMax(0, need - b->width());
        spare += b->width() - least.last();
    }
    const int free = limit - (row.last()->geometry().right() + 1);
    if (wanted == 0 || wanted > free + spare) return false;
    // What the free room does not give, the widest spare buttons give.
    int toTake = qMax(0, wanted - free);
    while (toTake > 0) {
        qsizetype most = -1;
        for (qsizetype i = 0; i < row.size(); ++i)
            if (widths.at(i) > least.at(i) && (most < 0 || widths.at(i) - least.at(i) > widths.at(most) - least.at(most)))
                most = i;
        if (most < 0) return false;
        --widths[most];
        --toTake;
    }
    int shift = 0;
    for (qsizetype i = 0; i < row.size(); ++i) {
        QPushButton* b = row.at(i);
        if (!b->isHidden()) widths[i] = qMax(widths.at(i), needs(b));
        const QRect was = b->geometry();
        b->setGeometry(was.x() + shift, was.y(), widths.at(i), was.height());
        shift += widths.at(i) - was.width();
    }
    return true;
}

QWidget* followingControl(QLabel* label) {
    QWidget* window = label->window();
    QWidget* hiddenOne = nullptr;
    // The chain runs on from the label to the window's end (it does not
    // wrap round to the window's first control).
    for (QWidget* next = label->nextInFocusChain(); next && next != label && next != window;
         next = next->nextInFocusChain()) {
        if (next->window() != window || qobject_cast<QLabel*>(next)) continue;
        if (!(next->focusPolicy() & Qt::TabFocus)) continue;
        if (!next->isHidden()) return next;
        if (!hiddenOne) hiddenOne = next;
    }
    return hiddenOne;
}

// Draws a label's caption elided, with its access-key marks, where the
// label alone would draw it cut or with a literal "&"; the label's text and
// everything else about it stay as they are.
class LabelPainter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* label = qobject_cast<QLabel*>(watched);
        if (!label || !isPlainText(label)) return false;
        const QString text = labelShownText(label);
        const QFontMetrics fm = label->fontMetrics();
        const int room = labelTextRoom(label);
        const bool fits = fm.horizontalAdvance(text) <= room;
        const bool qtDrawsMarks = !label->property(kMnemonicCaption).toBool() || label->buddy();
        if (fits) {
            if (label->property(kElisionTip).toBool()) {
                label->setToolTip(QString());
                label->setProperty(kElisionTip, false);
            }
            if (qtDrawsMarks) return false;
        } else if (label->toolTip().isEmpty() || label->property(kElisionTip).toBool()) {
            label->setToolTip(text);
            label->setProperty(kElisionTip, true);
        }
        paint(label, fits, room);
        return true;
    }

private:
    static void paint(QLabel* label, bool fits, int room) {
        QPainter p(label);
        QStyle* style = label->style();
        if (label->frameShape() != QFrame::NoFrame) {
            QStyleOptionFrame opt;
            opt.initFrom(label);
            opt.rect = label->frameRect();
            opt.frameShape = label->frameShape();
            opt.lineWidth = label->lineWidth();
            opt.midLineWidth = label->midLineWidth();
            if (label->frameShadow() == QFrame::Sunken)
                opt.state |= QStyle::State_Sunken;
            else if (label->frameShadow() == QFrame::Raised)
                opt.state |= QStyle::State_Raised;
            style->drawControl(QStyle::CE_ShapedFrame, &opt, &p, label);
        }
        // Drawn with access-key marks either way: a caption without them has
        // its "&"s doubled first, so they show as they are.
        QString caption = label->text();
        if (!drawsMnemonics(label)) caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (!fits) caption = label->fontMetrics().elidedText(caption, Qt::ElideRight, room, Qt::TextShowMnemonic);
        QRect r = label->contentsRect();
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        const int indent = labelIndent(label);
        if (align & Qt::AlignLeft) r.setLeft(r.left() + indent);
        if (align & Qt::AlignRight) r.setRight(r.right() - indent);
        // An elided caption starts where the label starts, whatever its
        // alignment, so its beginning is the part that shows.
        const Qt::Alignment drawn = fits ? align : (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
        style->drawItemText(&p, r, int(drawn) | Qt::TextShowMnemonic, label->palette(),
                            label->isEnabled(), caption, label->foregroundRole());
    }
};

LabelPainter* labelPainter() {
    static LabelPainter* painter = new LabelPainter;
    return painter;
}

// The room a push button's caption has inside its bevel.
QRect buttonTextRoom(const QPushButton* b) {
    return b->rect().adjusted(3, 2, -3, -2);
}

// Draws a push button's caption on two lines (or more) where one line is
// too wide for it, as command buttons always wrapped their captions; a
// caption that does not fit even so is drawn elided, with the whole caption
// as tool tip.  The button's text stays as set.
class ButtonPainter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* b = qobject_cast<QPushButton*>(watched);
        if (!b || b->text().isEmpty() || !b->icon().isNull()) return false;
        const QFontMetrics fm = b->fontMetrics();
        const QString shown = shownCaption(b->text());
        const QRect room = buttonTextRoom(b);
        if (fm.horizontalAdvance(shown) <= room.width()) {
            if (b->property(kElisionTip).toBool()) {
                b->setToolTip(b->property(kOwnTip).toString());
                b->setProperty(kElisionTip, false);
            }
            return false;
        }
        const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
        QString caption = b->text();
        const QRect wrapped = fm.boundingRect(room, flags, caption);
        const bool wraps = wrapped.height() <= room.height() && wrapped.width() <= room.width();
        if (!wraps) {
            caption = fm.elidedText(caption, Qt::ElideRight, room.width(), Qt::TextShowMnemonic);
            // The whole caption heads the button's own tool tip, if it has one.
            if (!b->property(kElisionTip).toBool()) {
                b->setProperty(kOwnTip, b->toolTip());
                b->setProperty(kElisionTip, true);
            }
            const QString own = b->property(kOwnTip).toString();
            b->setToolTip(own.isEmpty() || own == shown ? shown : shown + QLatin1Char('\n') + own);
        }
        QPainter p(b);
        QStyleOptionButton opt;
        opt.initFrom(b);
        if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
        if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (b->isDown()) opt.state |= QStyle::State_Sunken;
        if (b->isChecked()) opt.state |= QStyle::State_On;
        if (!b->isFlat() && !b->isDown()) opt.state |= QStyle::State_Raised;
        // The bevel and the focus frame, without a caption of the style's own.
        b->style()->drawControl(QStyle::CE_PushButton, &opt, &p, b);
        b->style()->drawItemText(&p, room, wraps ? flags : (flags & ~Qt::TextWordWrap), b->palette(),
                                 b->isEnabled(), caption, QPalette::ButtonText);
        return true;
    }
};

ButtonPainter* buttonPainter() {
    static ButtonPainter* painter = new ButtonPainter;
    return painter;
}

}  // namespace

QFont programFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kProgramFontPixels);
    return font;
}

void useProgramFont() {
    QApplication::setFont(programFont());
}

QFont grownFont(const QFont& font, double points) {
    QFont grown = font;
    if (font.pixelSize() > 0)
        grown.setPixelSize(std::max(1, int(std::lround(font.pixelSize() + points * 96.0 / 72.0))));
    else
        grown.setPointSizeF(std::max(1.0, font.pointSizeF() + points));
    return grown;
}

QString shownCaption(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        out += caption.at(i);
    }
    return out;
}

void fitCaptions(QWidget* window) {
    if (!window) return;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!isPlainText(label)) continue;
        if (label->text().contains(QLatin1Char('&'))) {
            label->setProperty(kMnemonicCaption, true);
            if (!label->buddy() && hasAccessKey(label->text())) {
                if (QWidget* next = followingControl(label)) label->setBuddy(next);
            }
        }
        label->removeEventFilter(labelPainter());
        label->installEventFilter(labelPainter());
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QGroupBox*>(w))
            continue;
        const int needed = neededWidth(w);
        if (needed > w->width()) {
            // A button of a row makes room within its row, whose hidden
            // buttons keep their places.
            auto* button = qobject_cast<QPushButton*>(w);
            if (!button || button->isWindow() || !button->parentWidget())
                widen(w, needed);
            else if (!fitButtonRow(button, neededWidth) && buttonRow(button).size() == 1)
                widen(w, needed);
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            button->removeEventFilter(buttonPainter());
            button->installEventFilter(buttonPainter());
        }
    }
}

}  // namespace ui
