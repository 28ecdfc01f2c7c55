// Every screen the main window opens by name, and every dialog and picker
// those open on the way, as a pharmacist sees them on the demo hospital in
// the program's font: no caption wider than its control (unless it is drawn
// elided with the whole caption as its tool tip), no label drawing the "&"
// of its access key, every modal window centred on the window that opened
// it, and Esc closing each.  It runs on a 1280 x 1024 screen and again on a
// 1024 x 768 one, where no control may lie outside the screen's free room.

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTextDocument>
#include <QTest>
#include <algorithm>
#include <optional>

#include "app/Program.h"
#include "cards/CardRecords.h"
#include "cards/modLookup.h"
#include "cashsales/frmReturnCash.h"
#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "mainwindow/frmClearPatient.h"
#include "mainwindow/frmDischargeNotice.h"
#include "mainwindow/frmListPharmaCommunication.h"
#include "mainwindow/frmRequestVZRP.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/IssuedStock.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/Captions.h"
#include "platform/ui/Screens.h"
#include "posting/EntryForm.h"
#include "posting/EntryShellRules.h"
#include "posting/UpDown.h"
#include "tests/support/GridHands.h"
#include "tests/support/KeyHands.h"
#include "tests/support/Libraries.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

// Windows that centre themselves on the desktop by design: the lock screen,
// the password prompt and the log-on.
const QStringList kCentredOnDesktop = {QStringLiteral("frmLogOff"), QStringLiteral("frmDeletePassword"),
                                       QStringLiteral("frmLogOn")};

// Windows that Esc does not close, by design: the lock screen, which only
// a log-on leaves.
const QStringList kEscapeKeptOpen = {QStringLiteral("frmLogOff")};

bool plainLabel(const QLabel* l) {
    if (l->textFormat() == Qt::RichText || l->wordWrap() || !l->pixmap().isNull()) return false;
    return !(l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

bool hasAccessKey(const QString& text) {
    static const QRegularExpression key(QStringLiteral("(^|[^&])(&&)*&[^&]"));
    return key.match(text).hasMatch();
}

QString where(const QWidget* w) {
    return w->window()->objectName() + QLatin1Char('.') + w->objectName();
}

// A caption of a legend: what a colour or a mark of the screen means, in a
// frame named for its legend or colours, or on the row of a "Legend" label.
bool inLegend(const QLabel* l, const QWidget* window) {
    static const QRegularExpression frame(QStringLiteral("legend|colou?r"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression caption(QStringLiteral("^\\s*legend\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QWidget* p = l->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* g = qobject_cast<const QGroupBox*>(p); g && frame.match(g->title()).hasMatch()) return true;
    if (!l->parentWidget()) return false;
    const int middle = l->geometry().center().y();
    for (QLabel* s : l->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (s->isHidden() || !caption.match(s->text()).hasMatch()) continue;
        if (middle >= s->geometry().top() && middle <= s->geometry().bottom()) return true;
    }
    return false;
}

// What is wrong with the captions of a shown window.
QStringList captionProblems(QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const QFontMetrics fm = w->fontMetrics();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!plainLabel(l) || l->text().isEmpty()) continue;
            const bool marks = l->buddy() || l->text().contains(QLatin1Char('&'));
            if (hasAccessKey(l->text()) && !l->buddy())
                out << QStringLiteral("%1 draws the & of \"%2\"").arg(where(l), l->text());
            const QString shown = marks ? ui::shownCaption(l->text()) : l->text();
            int room = l->contentsRect().width();
            if (l->indent() > 0) room -= l->indent();
            if (l->indent() < 0 && l->frameWidth() > 0) room -= fm.horizontalAdvance(QLatin1Char('x')) / 2;
            if (fm.horizontalAdvance(shown) > room && l->toolTip() != shown)
                out << QStringLiteral("%1 cuts \"%2\" (%3 of %4 px) without its tool tip")
                           .arg(where(l), shown)
                           .arg(room)
                           .arg(fm.horizontalAdvance(shown));
            // A legend is read at a glance, never pointed at: its captions
            // stand whole, tool tip or not.
            else if (fm.horizontalAdvance(shown) > room && inLegend(l, window))
                out << QStringLiteral("%1 elides the legend's \"%2\" (%3 of %4 px)")
                           .arg(where(l), shown)
                           .arg(room)
                           .arg(fm.horizontalAdvance(shown));
            // What the label draws (elided to its room) shows whole: no
            // frame or window it stands in cuts it off at its edge.
            const int drawnWidth = qMin(fm.horizontalAdvance(shown), room);
            const QRect inside = l->contentsRect();
            int drawnLeft = inside.right() + 1 - room;  // where an elided caption starts
            if (drawnWidth < room && (l->alignment() & Qt::AlignRight))
                drawnLeft = inside.right() + 1 - (inside.width() - room) - drawnWidth;
            else if (drawnWidth < room && (l->alignment() & Qt::AlignHCenter))
                drawnLeft = inside.left() + (inside.width() - drawnWidth) / 2;
            const QRect drawn(drawnLeft, inside.top(), drawnWidth, inside.height());
            for (QWidget* p = l->parentWidget(); p; p = p->parentWidget()) {
                const QRect inP(l->mapTo(p, drawn.topLeft()), drawn.size());
                if (inP.right() >= p->width() || inP.left() < 0) {
                    out << QStringLiteral("%1 \"%2\" is cut at the edge of %3 without \"…\"")
                               .arg(where(l), shown, p->objectName());
                    break;
                }
                if (p == window) break;
            }
            continue;
        }
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            const int need = fm.horizontalAdvance(ui::shownCaption(g->title())) + 12;
            if (!g->title().isEmpty() && need > g->width())
                out << QStringLiteral("%1 cuts its title \"%2\"").arg(where(g), g->title());
            continue;
        }
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b || b->text().isEmpty()) continue;
        const QString shown = ui::shownCaption(b->text());
        if (auto* push = qobject_cast<QPushButton*>(b)) {
            if (!push->icon().isNull()) continue;
            // A command button's caption may wrap inside its bevel; one that
            // cannot is elided with its tool tip.
            const QRect room = push->rect().adjusted(3, 2, -3, -2);
            const QRect wrapped = fm.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, shown);
            const bool wraps = wrapped.height() <= room.height() && wrapped.width() <= room.width();
            if (fm.horizontalAdvance(shown) > room.width() && !wraps && !push->toolTip().startsWith(shown))
                out << QStringLiteral("%1 cuts \"%2\" (%3x%4 px)")
                           .arg(where(b), b->text())
                           .arg(room.width())
                           .arg(room.height());
            // Elided only where nothing can make room: not while its parent
            // has the room beside the controls of its row (as far from its
            // edge as the row starts from the other one).
            if (fm.horizontalAdvance(shown) > room.width() && !wraps) {
                int rowLeft = push->x(), rowRight = push->geometry().right();
                for (QObject* o : push->parentWidget()->children()) {
                    auto* s = qobject_cast<QWidget*>(o);
                    if (!s || s->isWindow() || s->isHidden()) continue;
                    const QRect r = s->geometry();
                    if (r.bottom() < push->y() || r.top() > push->geometry().bottom()) continue;
                    rowLeft = qMin(rowLeft, r.left());
                    rowRight = qMax(rowRight, r.right());
                }
                const int free = push->parentWidget()->width() - rowLeft - (rowRight + 1);
                const int wanted = fm.horizontalAdvance(shown) - room.width();
                if (free >= wanted)
                    out << QStringLiteral("%1 elides \"%2\" while %3 px lie free beside its row")
                               .arg(where(b), shown)
                               .arg(free);
            }
            continue;
        }
        if (!qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b)) continue;
        QStyleOptionButton opt;
        opt.initFrom(b);
        const bool check = qobject_cast<QCheckBox*>(b);
        const int need =
            fm.horizontalAdvance(shown) +
            b->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, &opt,
                                    b) +
            b->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                                    &opt, b);
        if (need > b->width())
            out << QStringLiteral("%1 cuts \"%2\" (%3 of %4 px)")
                       .arg(where(b), b->text())
                       .arg(b->width())
                       .arg(need);
    }
    return out;
}

// Whether `window` is centred on `owner` (within a pixel or two of
// rounding), or lies against the desktop's edge because centring it would
// push it off.
QString placementProblem(const QWidget* window, const QWidget* owner) {
    const QRect g = window->geometry();
    const QRect room = window->screen()->availableGeometry();
    const QRect around = kCentredOnDesktop.contains(window->objectName()) ? room : owner->geometry();
    QRect centred(QPoint(), g.size());
    centred.moveCenter(around.center());
    if (!room.contains(centred)) {
        // Kept on the desktop (a window larger than it is told apart).
        if (room.contains(g)) return QString();
        return QStringLiteral("%1 is off the desktop at %2,%3")
            .arg(window->objectName())
            .arg(g.x())
            .arg(g.y());
    }
    if ((g.center() - around.center()).manhattanLength() <= 2) return QString();
    return QStringLiteral("%1 opens at %2,%3 (%4x%5), not centred on %6 at %7,%8 (%9x%10)")
        .arg(window->objectName())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(owner->objectName())
        .arg(around.x())
        .arg(around.y())
        .arg(around.width())
        .arg(around.height());
}

// The controls of a shown window that lie outside its screen's free room
// (a window larger than the screen would hide its totals and its buttons).
QStringList offScreenProblems(QWidget* window) {
    QStringList out;
    const QRect room = window->screen()->availableGeometry();
    if (!room.contains(window->geometry()))
        out << QStringLiteral("%1 (%2x%3 at %4,%5) does not fit the screen's %6x%7")
                   .arg(window->objectName())
                   .arg(window->width())
                   .arg(window->height())
                   .arg(window->x())
                   .arg(window->y())
                   .arg(room.width())
                   .arg(room.height());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || w->objectName().isEmpty()) continue;
        // What a list or a frame clips of its own controls is its business.
        const QRect shown = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!room.contains(shown))
            out << QStringLiteral("%1 lies off the screen at %2,%3").arg(where(w)).arg(shown.x()).arg(shown.y());
    }
    return out;
}

// Where the text of a control that shows one is drawn, in the window's
// coordinates: a label's caption or value as aligned in it, a box's whole
// inside.
QRect drawnText(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // A value's box is drawn, with its frame, also while it is empty.
        if (l->frameShape() != QFrame::NoFrame && l->pixmap().isNull())
            return QRect(l->mapTo(l->window(), QPoint(0, 0)), l->size());
        if (!plainLabel(l) || l->text().trimmed().isEmpty()) return QRect();
        const QString shown = ui::shownCaption(l->text());
        QRect text = l->fontMetrics().boundingRect(l->contentsRect(), int(l->alignment()), shown);
        text &= l->contentsRect();
        return QRect(l->mapTo(l->window(), text.topLeft()), text.size());
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text().isEmpty()) return QRect();
        return QRect(e->mapTo(e->window(), QPoint(0, 0)), e->size());
    }
    return QRect();
}

bool shownWithin(QWidget* w, QWidget* window) {
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        if (p->isHidden()) return false;
    return true;
}

// Texts drawn over one another: a caption over a value, a value over a
// caption.
QStringList overlapProblems(QWidget* window) {
    QStringList out;
    QList<std::pair<QWidget*, QRect>> texts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!shownWithin(w, window) || w->isWindow()) continue;
        const QRect r = drawnText(w);
        if (!r.isEmpty()) texts.append({w, r});
    }
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const QRect both = texts.at(i).second & texts.at(j).second;
            // A pixel of the letters' outer edge touching is no overlap.
            if (both.width() > 1 && both.height() > 1)
                out << QStringLiteral("%1 \"%2\" is drawn over %3 \"%4\"")
                           .arg(where(texts.at(i).first), ui::shownCaption(texts.at(i).first->property("text").toString()),
                                where(texts.at(j).first), ui::shownCaption(texts.at(j).first->property("text").toString()));
        }
    return out;
}

// A cell's text that is a figure: a quantity, an amount, a number.
bool isFigure(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("^-?(\\d{1,3}(,\\d{3})+|\\d*)(\\.\\d+)?$"));
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QLatin1String("-") && t != QLatin1String(".") && figure.match(t).hasMatch();
}

// An amount of money as the lists show it: two decimals.
bool isMoney(const QString& text) {
    static const QRegularExpression money(QStringLiteral("^-?(\\d{1,3}(,\\d{3})+|\\d+)?\\.\\d\\d$"));
    return money.match(text.trimmed()).hasMatch();
}

// Money not written whole: no digit before the point (".50", ".00") or
// zeros before the first digit ("005.00", "00.00").
bool brokenMoney(const QString& text) {
    static const QRegularExpression broken(QStringLiteral("^-?(\\.\\d\\d|0\\d[\\d,]*\\.\\d\\d)$"));
    return broken.match(text.trimmed()).hasMatch();
}

// Figures that a list of a shown window does not show whole (cut by the
// width of their column or by the edge of the list, as "53." for 53.00),
// amounts of money that do not stand to the right or are not written whole.  A column wholly
// beyond the list's edge is scrolled to, not cut.
QStringList figureProblems(QWidget* window) {
    QStringList out;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        auto* table = qobject_cast<QTableView*>(v);
        if (!table || !shownWithin(table, window) || !table->model()) continue;
        const QAbstractItemModel* m = table->model();
        const int view = table->viewport()->width();
        const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int c = 0; c < m->columnCount(); ++c) {
            if (table->isColumnHidden(c) || table->columnWidth(c) <= 0) continue;
            const int left = table->columnViewportPosition(c);
            const int right = left + table->columnWidth(c);
            if (left >= view) continue;
            for (int r = 0; r < m->rowCount(); ++r) {
                const QModelIndex i = m->index(r, c);
                const QString text = i.data(Qt::DisplayRole).toString();
                if (!isFigure(text)) continue;
                const int align = i.data(Qt::TextAlignmentRole).toInt();
                const QString cell =
                    QStringLiteral("%1 row %2 column %3 \"%4\"").arg(where(table)).arg(r).arg(c).arg(text);
                if (isMoney(text) && !(align & Qt::AlignRight)) out << cell + QStringLiteral(" stands left");
                if (brokenMoney(text)) out << cell + QStringLiteral(" is not written whole");
                const int width = table->fontMetrics().horizontalAdvance(text.trimmed()) + margin;
                if (width > table->columnWidth(c)) {
                    out << cell + QStringLiteral(" is cut by its column (%1 of %2 px)")
                                       .arg(table->columnWidth(c))
                                       .arg(width);
                    continue;
                }
                const int drawnRight = (align & Qt::AlignRight) ? right : left + width;
                if (drawnRight > view + 1)
                    out << cell + QStringLiteral(" is cut at the list's edge (%1 of %2 px shown)")
                                       .arg(view - (drawnRight - width))
                                       .arg(width);
            }
        }
    }
    return out;
}

// Boxes that show an amount of money and do not stand it to the right (a
// framed value whose caption, just left of it on its line, names a total, a
// gross, a net, an amount, a discount, a balance or change), or any framed
// value of money not written whole.
QStringList moneyBoxProblems(QWidget* window) {
    static const QRegularExpression money(QStringLiteral(
        "^(total|gross|net|amount|discount|balance|change)\\b"), QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (QLabel* box : window->findChildren<QLabel*>()) {
        if (box->frameShape() == QFrame::NoFrame || !shownWithin(box, window)) continue;
        if (brokenMoney(box->text())) out << QStringLiteral("%1 shows \"%2\"").arg(where(box), box->text());
        const QRect place(box->mapTo(window, QPoint(0, 0)), box->size());
        QLabel* caption = nullptr;
        int gap = 0;
        for (QLabel* l : box->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (l->frameShape() != QFrame::NoFrame || !shownWithin(l, window) || !plainLabel(l)) continue;
            const QRect r(l->mapTo(window, QPoint(0, 0)), l->size());
            const int middle = r.center().y();
            const int distance = place.left() - r.right();
            if (middle < place.top() || middle > place.bottom() || distance < -2 || distance > 120) continue;
            if (!caption || distance < gap) {
                caption = l;
                gap = distance;
            }
        }
        if (!caption) continue;
        const QString name = ui::shownCaption(caption->text()).trimmed();
        if (money.match(name).hasMatch() && !(box->alignment() & Qt::AlignRight))
            out << QStringLiteral("%1 (\"%2\") shows money standing left").arg(where(box), name);
    }
    return out;
}

// A list that does not show, as it opens, the column the pharmacist picks
// by (headed `heading`) whole: in view without scrolling, no text of it cut.
QStringList keyColumnProblems(QWidget* window, const QString& heading) {
    QStringList out;
    bool found = false;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        auto* table = qobject_cast<QTableView*>(v);
        if (!table || !shownWithin(table, window) || !table->model()) continue;
        const QAbstractItemModel* m = table->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->headerData(c, Qt::Horizontal).toString().trimmed() != heading || table->isColumnHidden(c))
                continue;
            found = true;
            const int left = table->columnViewportPosition(c);
            const int right = left + table->columnWidth(c);
            if (left < 0 || right > table->viewport()->width() + 1)
                out << QStringLiteral("%1 shows \"%2\" only after scrolling (%3 to %4 of %5 px)")
                           .arg(where(table), heading)
                           .arg(left)
                           .arg(right)
                           .arg(table->viewport()->width());
            const int margin =
                2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString text = m->index(r, c).data().toString().trimmed();
                if (table->fontMetrics().horizontalAdvance(text) + margin > table->columnWidth(c))
                    out << QStringLiteral("%1 cuts \"%2\" under \"%3\"").arg(where(table), text, heading);
            }
        }
    }
    if (!found) out << QStringLiteral("%1 shows no column \"%2\"").arg(window->objectName(), heading);
    return out;
}

// A picker's list after a search that narrows it: it still reaches its
// right edge (no blank strip where the wider rows stood), its key column
// in view and whole.
QStringList searchedProblems(QWidget* window, const QString& key) {
    auto* search = window->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    auto* list = window->findChild<QTableView*>(QStringLiteral("flexList"));
    if (!search || !list || !list->model() || list->model()->rowCount() == 0 ||
        list->model()->columnCount() < 2)
        return {};
    const QString name = list->model()->index(0, 1).data().toString().trimmed();
    if (name.size() < 3) return {};
    search->setFocus();
    QTest::keyClicks(search, name.left(3));
    settle();
    QStringList out;
    int columns = 0;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        if (!list->isColumnHidden(c)) columns += list->columnWidth(c);
    const int blank = list->viewport()->width() - columns;
    if (blank > 1)
        out << QStringLiteral("%1 leaves %2 of %3 px blank at its right after the search \"%4\"")
                   .arg(where(list))
                   .arg(blank)
                   .arg(list->viewport()->width())
                   .arg(name.left(3));
    return out + keyColumnProblems(window, key);
}

// Where the controls of `parent` are drawn, in `frame`'s coordinates: a
// caption without a frame of its own where its letters are, a flat frame
// without a title (a mere panel) where its own controls are, any other
// control its whole place.
QList<std::pair<QWidget*, QRect>> drawnPlaces(QWidget* parent, QWidget* frame, QWidget* window) {
    QList<std::pair<QWidget*, QRect>> out;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !shownWithin(w, window) || w->objectName().isEmpty()) continue;
        if (auto* panel = qobject_cast<QGroupBox*>(w); panel && panel->isFlat() && panel->title().isEmpty()) {
            out << drawnPlaces(panel, frame, window);
            continue;
        }
        QRect r(w->mapTo(frame, QPoint(0, 0)), w->size());
        if (auto* l = qobject_cast<QLabel*>(w); l && l->frameShape() == QFrame::NoFrame) {
            if (!plainLabel(l) || l->text().trimmed().isEmpty()) continue;
            const QRect text = l->fontMetrics().boundingRect(l->contentsRect(), int(l->alignment()),
                                                             ui::shownCaption(l->text()));
            r = QRect(l->mapTo(frame, text.topLeft()), text.size());
        }
        out << std::pair{w, r};
    }
    return out;
}

// Controls that their frame cuts: a box, a value or a button that runs over
// the line of the frame it stands in, or a caption that its frame's top line
// runs through (one in the title's row, above the line, stands clear).
QStringList frameProblems(QWidget* window) {
    QStringList out;
    for (QGroupBox* g : window->findChildren<QGroupBox*>()) {
        if (!shownWithin(g, window) || g->isFlat()) continue;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxFrame;
        if (!g->title().isEmpty()) opt.subControls |= QStyle::SC_GroupBoxLabel;
        const QRect frame = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, g);
        // Inside the frame's line.
        const QRect inside = frame.adjusted(1, 1, -1, -1);
        // The frame's top line runs just below its title.
        const int line = g->title().isEmpty() ? -1
                                              : g->style()
                                                        ->subControlRect(QStyle::CC_GroupBox, &opt,
                                                                         QStyle::SC_GroupBoxLabel, g)
                                                        .bottom() +
                                                    1;
        for (const auto& [w, r] : drawnPlaces(g, g, window)) {
            const bool crossesTop =
                line >= 0 && qobject_cast<QLabel*>(w) && r.top() <= line && r.bottom() > line + 1;
            if (r.left() < inside.left() || r.right() > inside.right() || r.bottom() > inside.bottom() ||
                crossesTop)
                out << QStringLiteral("%1 is cut by the frame of %2 (%3,%4 %5x%6 in %7,%8 %9x%10)")
                           .arg(where(w), g->objectName())
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height())
                           .arg(inside.x())
                           .arg(inside.y())
                           .arg(inside.width())
                           .arg(inside.height());
        }
    }
    return out;
}

// What looks like a cell editor left open on a grid that takes no input:
// the controls that edit its cells (the editor, its look-up button, its
// spinner) standing over it, or a cell that stands out from the grid's
// plain cells, as the current cell drawn highlighted or a cell given the
// window's white while the grid's own cells turned grey.
QStringList strandedEditorProblems(QWidget* window) {
    QStringList out;
    for (QTableView* grid : window->findChildren<QTableView*>()) {
        if (!shownWithin(grid, window) || grid->isEnabled() || !grid->model()) continue;
        const QImage drawn = grid->viewport()->grab().toImage();
        const QColor windowColour = grid->palette().color(QPalette::Active, QPalette::Base);
        const QColor plain = grid->palette().color(QPalette::Disabled, QPalette::Base);
        const QAbstractItemModel* m = grid->model();
        bool found = false;  // the first such cell of the grid tells
        for (int r = 0; r < m->rowCount() && !found; ++r)
            for (int c = 0; c < m->columnCount() && !found; ++c) {
                const QModelIndex i = m->index(r, c);
                const QRect cell = grid->visualRect(i);
                const QPoint inside = cell.topLeft() + QPoint(2, 2);
                if (cell.width() <= 4 || cell.height() <= 4 || !drawn.rect().contains(inside)) continue;
                // A cell of a colour of its own keeps it; one of the
                // window's colour is a plain cell.
                const QVariant back = i.data(Qt::BackgroundRole);
                QColor expected = plain;
                if (back.canConvert<QBrush>() && back.value<QBrush>().style() != Qt::NoBrush &&
                    back.value<QBrush>().color() != windowColour)
                    expected = back.value<QBrush>().color();
                if (drawn.pixelColor(inside) == expected) continue;
                out << QStringLiteral("%1 draws its cell at row %2, column %3 in %4 while disabled%5")
                           .arg(where(grid))
                           .arg(r)
                           .arg(c)
                           .arg(drawn.pixelColor(inside).name(),
                                i == grid->currentIndex() ? QStringLiteral(" (the current cell)") : QString());
                found = true;
            }
        const QRect cells(grid->viewport()->mapTo(window, QPoint(0, 0)), grid->viewport()->size());
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!shownWithin(w, window) || w->isWindow() || grid->isAncestorOf(w) || w->isAncestorOf(grid))
                continue;
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w) &&
                !qobject_cast<posting::UpDown*>(w))
                continue;
            const QRect place(w->mapTo(window, QPoint(0, 0)), w->size());
            if (place.intersects(cells))
                out << QStringLiteral("%1 stands over the disabled grid %2")
                           .arg(where(w), grid->objectName());
        }
    }
    return out;
}

// A grid that holds nothing yet (a list before its first look-up, an entry
// grid of empty numbered lines, before its first line or emptied after a
// save) and has not the focus draws no current cell: a lit cell there marks
// nothing.  The grey line numbers of a fixed column are no content.
QStringList emptyGridProblems(QWidget* window) {
    QStringList out;
    for (QTableView* grid : window->findChildren<QTableView*>()) {
        if (!shownWithin(grid, window) || !grid->isEnabled() || grid->hasFocus() || !grid->model()) continue;
        const QAbstractItemModel* m = grid->model();
        bool holds = false;
        for (int r = 0; r < m->rowCount() && !holds; ++r)
            for (int c = 0; c < m->columnCount() && !holds; ++c) {
                const QModelIndex i = m->index(r, c);
                holds = (m->flags(i) & Qt::ItemIsSelectable) && !i.data().toString().isEmpty();
            }
        const QModelIndex current = grid->currentIndex();
        if (holds || !current.isValid()) continue;
        const QRect cell = grid->visualRect(current);
        const QPoint inside = cell.topLeft() + QPoint(2, 2);
        const QImage drawn = grid->viewport()->grab().toImage();
        if (cell.width() <= 4 || cell.height() <= 4 || !drawn.rect().contains(inside)) continue;
        const QColor colour = drawn.pixelColor(inside);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            if (colour == grid->palette().color(group, QPalette::Highlight)) {
                out << QStringLiteral("%1 holds nothing and draws its current cell (row %2, column %3) lit")
                           .arg(where(grid))
                           .arg(current.row())
                           .arg(current.column());
                break;
            }
    }
    return out;
}

// Everything looked at in a shown window but its place: captions, the
// screen's room, texts over one another, figures, boxes of money, controls
// cut by their frames.
QStringList shownProblems(QWidget* window) {
    window->grab();
    return captionProblems(window) + offScreenProblems(window) + overlapProblems(window) +
           figureProblems(window) + moneyBoxProblems(window) + frameProblems(window) +
           strandedEditorProblems(window) + emptyGridProblems(window);
}

// The windows in the order they were shown, so that a modal window's opener
// is the last one shown before it that is still up.
class ShowOrder : public QObject {
public:
    ShowOrder() { qApp->installEventFilter(this); }
    ~ShowOrder() override { qApp->removeEventFilter(this); }
    QWidget* openerOf(const QWidget* window) const {
        for (qsizetype i = order_.size() - 1; i >= 0; --i) {
            QWidget* w = order_.at(i);
            if (w && w != window && w->isVisible()) return w;
        }
        return nullptr;
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            auto* w = static_cast<QWidget*>(o);
            order_.removeAll(w);
            order_ << w;
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> order_;
};

bool hasLetter(const QString& caption) {
    return std::any_of(caption.cbegin(), caption.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// (Each menu is opened first: it gives its entries their keys then.)
void menuKeyProblems(QWidget* menu, QStringList& out) {
    if (auto* m = qobject_cast<QMenu*>(menu)) Q_EMIT m->aboutToShow();
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (hasLetter(a->text()) && ui::accessKeyOf(a->text()).isNull())
            out << QStringLiteral("menu entry \"%1\" has no access key").arg(a->text());
        if (a->menu()) menuKeyProblems(a->menu(), out);
    }
}

// What keeps a command of a shown window from the keyboard: a push button
// or a menu entry with a caption but no access key, a key that several
// controls share but that does not reach each of them in turn.
QStringList accessKeyProblems(QWidget* window) {
    QStringList out;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->window() != window || !b->isVisible()) continue;
        if (hasLetter(b->text()) && ui::accessKeyOf(b->text()).isNull())
            out << QStringLiteral("%1 \"%2\" has no access key").arg(where(b), b->text());
    }
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) menuKeyProblems(bar, out);
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) out << QStringLiteral("%1 is not active").arg(window->objectName());
    const QString keys = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    for (QChar key : keys) {
        const QList<ui::AccessKeyTarget> targets = ui::accessKeyTargets(window, key);
        if (targets.size() < 2) continue;
        const Qt::Key qtKey = key.isDigit() ? Qt::Key(Qt::Key_0 + key.digitValue())
                                            : Qt::Key(Qt::Key_A + (key.unicode() - 'a'));
        QList<QWidget*> reached;
        for (int i = 0; i < targets.size() && window->isVisible(); ++i) {
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, qtKey, Qt::AltModifier);
            for (int j = 0; j < 4; ++j) QCoreApplication::processEvents();
            reached << window->focusWidget();
        }
        QStringList names;
        for (QWidget* w : std::as_const(reached)) names << (w ? w->objectName() : QStringLiteral("<none>"));
        // A grid reached hands the focus on to its cell editor, which lies
        // inside the grid's frame.
        const auto isReached = [&reached](const ui::AccessKeyTarget& t) {
            return std::any_of(reached.cbegin(), reached.cend(), [&t](QWidget* w) {
                return w && (w == t.focus || t.focus->isAncestorOf(w) ||
                             (qobject_cast<QGroupBox*>(t.owner) && t.owner->isAncestorOf(w)));
            });
        };
        for (const ui::AccessKeyTarget& t : targets)
            if (!isReached(t))
                out << QStringLiteral("Alt+%1 does not reach %2 (%3 reached, in turn: %4)")
                           .arg(key.toUpper())
                           .arg(where(t.owner), t.focus->objectName(), names.join(QStringLiteral(", ")));
    }
    return out;
}

// The window the screens are opened from (the main window stands aside).
class PlainForm : public ui::SingleForm<PlainForm> {
public:
    QString formName() const override { return QStringLiteral("frmOpener"); }
    std::function<void(QWidget*)> build;

protected:
    void createControls(QWidget* w) override {
        if (build) build(w);
    }
};

// Shows the window the screens are opened from; false when it did not show.
bool showOpener() {
    PlainForm& opener = PlainForm::instance();
    opener.build = [](QWidget* w) { w->setGeometry(60, 50, 640, 460); };
    opener.Show();
    return QTest::qWaitForWindowExposed(opener.window());
}

// Every question gets the answer that changes nothing; leaving a screen
// without saving changes nothing.
void answerWhatChangesNothing() {
    ui::setMsgBoxHandler([](const ui::MsgBoxCall& call) {
        if (call.prompt == posting::kUnsavedEntryPrompt) return int(ui::vbYes);
        return int(call.buttons() == ui::vbOKOnly ? ui::vbOK
                   : call.buttons() == ui::vbYesNo ? ui::vbNo
                                                  : ui::vbCancel);
    });
}

// A modal window not centred on the window that opened it.
QStringList placedProblems(const ShowOrder& order, QWidget* window) {
    QWidget* owner = order.openerOf(window);
    const QString placed = owner ? placementProblem(window, owner) : QString();
    return placed.isEmpty() ? QStringList() : QStringList{placed};
}

// A key pressed where the window's focus is, and what it sets off.
void keyInto(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key, modifiers);
    settle();
}

// Types `text` into the box or cell editor with the focus and presses Enter.
void enter(QWidget* window, const QString& text) {
    if (QWidget* focus = window->focusWidget()) QTest::keyClicks(focus, text);
    keyInto(window, Qt::Key_Return);
}

// What a pharmacist enters on an entry screen of the walks: a patient or a
// receipt and one line, typed as at the counter.  Problems when the line
// did not take.
QStringList enterLines(ui::Form& form) {
    QWidget* w = form.window();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w)) return {form.formName() + QStringLiteral(" is not active")};
    screenWindow = w;
    auto* entry = dynamic_cast<posting::EntryForm*>(&form);
    // The request and take-home screens come with their lines.
    if (!entry || form.formName().startsWith(QLatin1String("frmCommEntry"))) return {};
    ui::FlexGrid* g = entry->grid().flexMSEntry();
    const auto box = [&](const char* name) {
        QLineEdit* e = form.control<QLineEdit>(QString::fromLatin1(name));
        e->setFocus();
        settle();
        return e;
    };
    if (form.formName() == QLatin1String("frmReturnCash")) {
        // A receipt of ten tablets, its line taken back whole.
        enter(box("txtORNumber"), QStringLiteral("PH00004504"));
        editCell(entry->grid(), 1, 1);
        keyInto(w, Qt::Key_Return);
        editCell(entry->grid(), 1, 4);
        entry->grid().txtEntry()->setText(QStringLiteral("1"));
        keyInto(w, Qt::Key_Return);
        if (g->TextMatrix(1, 7).isEmpty())
            return {QStringLiteral("no line was returned on the credit advice: ") +
                    gridLines(g, {0, 1, 2, 3, 4, 5, 6, 7}).first()};
        return {};
    }
    // The demo's first admission (its doctor comes with it) or an
    // out-patient visit with its doctor and account; a vial three times a
    // day, two of them.
    // The patient's grid, still without a line, as it waits for the first
    // one while the patient's boxes are being filled: it looks as every
    // screen must (no current cell lit in it).
    QStringList out;
    const auto beforeTheFirstLine = [&] {
        for (const QString& p : shownProblems(w)) out << QStringLiteral("before the first line: ") + p;
    };
    if (form.formName() == QLatin1String("frmEntry")) {
        enter(box("txtFind"), QStringLiteral("26001001"));
    } else if (form.formName() == QLatin1String("frmEmployee")) {
        // An employee's visit (not a fringe benefit) and the employees'
        // account.
        enter(box("txtHospNum"), QStringLiteral("26002006B"));
        enter(box("txtAcctNum"), QStringLiteral("EMP-RF"));
        beforeTheFirstLine();
        editCell(entry->grid(), 1, 1);
    } else {
        enter(box("txtHospNum"), QStringLiteral("26002001B"));
        enter(box("txtDocCode"), QStringLiteral("D0031"));
        enter(box("txtAcctNum"), QStringLiteral("C-SMC"));
        beforeTheFirstLine();
        editCell(entry->grid(), 1, 1);
    }
    for (const char* typed : {"14004", "TID", "2"}) enter(w, QString::fromLatin1(typed));
    if (g->TextMatrix(1, 2).isEmpty() || vb::Val(g->TextMatrix(1, 4)) != 2)
        out << QStringLiteral("no line was entered on %1: ").arg(form.formName()) +
                   gridLines(g, {1, 2, 3, 4, 7}).first();
    return out;
}

// After the entry screen's `command` (Save or Print, by its access key):
// the lines were taken, the screen looks as every screen must, and the next
// key goes where the next patient or document is typed: the focus in that
// box, no cell editor open, the emptied grid's current cell back on its
// first line.
QStringList savedProblems(ui::Form& form, const QString& command) {
    QWidget* w = form.window();
    auto& entry = dynamic_cast<posting::EntryForm&>(form);
    posting::EntryGrid& grid = entry.grid();
    auto* button = form.control<QPushButton>(command);
    const QChar key = ui::accessKeyOf(button->text());
    keyInto(w, Qt::Key(Qt::Key_A + (key.toLower().unicode() - 'a')), Qt::AltModifier);
    for (int i = 0; i < 20 && !grid.lines().BlankRow(1); ++i) settle();
    QStringList out;
    const QString done = QStringLiteral("after %1 \"%2\": ").arg(command, ui::shownCaption(button->text()));
    if (!grid.lines().BlankRow(1)) return {done + QStringLiteral("the lines are still there")};
    for (const QString& p : shownProblems(w)) out << done + p;
    QWidget* focus = w->focusWidget();
    auto* box = qobject_cast<QLineEdit*>(focus);
    if (!box || box == grid.txtEntry() || !box->isVisible() || !box->isEnabled() || !box->text().isEmpty())
        out << done + QStringLiteral("the focus is on %1, not in the empty box of the next one")
                          .arg(focus ? focus->objectName() : QStringLiteral("nothing"));
    if (grid.txtEntry()->isVisible()) out << done + QStringLiteral("the cell editor is open");
    int first = grid.flexMSEntry()->FixedCols();
    while (first < grid.flexMSEntry()->Cols() && grid.ExcemptCol(first)) ++first;
    if (grid.Row() != 1 || grid.Col() != first)
        out << done + QStringLiteral("the current cell is row %1 column %2, not row 1 column %3")
                          .arg(grid.Row())
                          .arg(grid.Col())
                          .arg(first);
    return out;
}

// Leaving an entry screen whose lines hold something, while a cell is being
// edited: Esc asks "You have unsaved entry.  Do you wish to exit?" once, No
// the default; answered No, the screen stays with the focus back in the
// cell being edited (its editor over it, with what was typed) and looks as
// every screen must; the next Esc asks again, and Yes leaves.
QStringList closingProblems(ui::Form& form) {
    QWidget* w = form.window();
    auto& entry = dynamic_cast<posting::EntryForm&>(form);
    posting::EntryGrid& grid = entry.grid();
    editCell(grid, 1, 1);
    QLineEdit* editor = grid.txtEntry();
    if (!editor->isVisible() || !editor->hasFocus())
        return {QStringLiteral("%1: the editor did not open on line 1's code").arg(form.formName())};
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("14"));
    settle();
    QList<ui::MsgBoxCall> asked;
    int answer = ui::vbNo;
    ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
        asked << call;
        return answer;
    });
    // The walk's answers again, whichever way this returns.
    struct Restore {
        ~Restore() { answerWhatChangesNothing(); }
    } restore;
    QStringList out;
    const QString at = form.formName() + QStringLiteral(": ");
    const auto askedOnce = [&](const char* when) {
        QStringList prompts;
        for (const ui::MsgBoxCall& c : std::as_const(asked)) prompts << c.prompt;
        if (prompts != QStringList{posting::kUnsavedEntryPrompt})
            out << at + QStringLiteral("%1 asked \"%2\"")
                            .arg(QLatin1String(when), prompts.join(QStringLiteral("\", \"")));
        else if (asked.first().buttons() != ui::vbYesNo ||
                 (asked.first().style & 0x300) != ui::vbDefaultButton2)
            out << at + QStringLiteral("%1 asked with style %2, not Yes/No with No the default")
                            .arg(QLatin1String(when))
                            .arg(asked.first().style);
        asked.clear();
    };
    keyInto(w, Qt::Key_Escape);
    askedOnce("Esc");
    if (!form.isLoaded()) return out << at + QStringLiteral("No left the screen");
    for (const QString& p : shownProblems(w)) out << at + QStringLiteral("after No: ") + p;
    if (focusName() != QLatin1String("txtEntry") || !editor->isVisible() || grid.Row() != 1 ||
        grid.Col() != 1 || editor->text() != QLatin1String("14"))
        out << at + QStringLiteral(
                        "after No the focus is on %1 (row %2, column %3, \"%4\"), not back in line "
                        "1's code being edited")
                        .arg(focusName())
                        .arg(grid.Row())
                        .arg(grid.Col())
                        .arg(editor->text());
    answer = ui::vbYes;
    keyInto(w, Qt::Key_Escape);
    askedOnce("the second Esc");
    if (form.isLoaded()) out << at + QStringLiteral("Yes did not leave the screen");
    return out;
}

// Opens a screen of the walks with what its opener hands over.
void openWalk(const QString& walk) {
    if (walk == QLatin1String("frmListPharmaCommunication")) {
        ui::ShowModal(frmListPharmaCommunication::instance());
    } else if (walk == QLatin1String("frmDischargeNotice")) {
        ui::ShowModal(frmDischargeNotice::instance());
    } else if (walk == QLatin1String("frmClearPatient")) {
        frmClearPatient::instance().IDNum = QStringLiteral("26001001");
        ui::ShowModal(frmClearPatient::instance());
    } else if (walk == QLatin1String("frmRequestVZRP")) {
        ui::ShowModal(frmRequestVZRP::instance());
    } else if (walk == QLatin1String("Drugs Inquiry")) {
        mdlMain::gListDrugs->ShowList(QString(), QVariant(), &mdlMain::gLocationID);
    } else if (walk == QLatin1String("Medicines Issued")) {
        mdlMain::gIssuedMeds->ShowList(QStringLiteral("26001001"), QString(),
                                       QStringLiteral("Dela Cruz, Juan Santos"));
    } else if (walk == QLatin1String("cards")) {
        modLookup::Lookup(assessment::kLookupCardNumber, QStringLiteral("SALONGA"));
    } else if (walk == QLatin1String("frmCommEntry")) {
        // The intensive-care patient's requests, as the in-patient queue
        // opens them.
        ui::openScreen(walk, {{QStringLiteral("RequestedStationID"), QStringLiteral("ICU")},
                              {QStringLiteral("PatientID"), QStringLiteral("26001005")}});
    } else if (walk == QLatin1String("frmCommEntryOP")) {
        // The emergency-room visit's requests, with the colour legend at
        // the screen's foot.
        ui::openScreen(walk, {{QStringLiteral("StationName"), QStringLiteral("Emergency Room")},
                              {QStringLiteral("RequestedStationID"), QStringLiteral("ER")},
                              {QStringLiteral("PatientID"), QStringLiteral("26002001B")}});
    } else if (walk == QLatin1String("frmCommEntryPres")) {
        // The discharged patient's take-home medicines, as the take-home
        // list opens them.
        ui::openScreen(walk, {{QStringLiteral("isHomeMed"), true},
                              {QStringLiteral("RequestedStationID"), QStringLiteral("3E")},
                              {QStringLiteral("PatientID"), QStringLiteral("26001004")}});
    } else {
        ui::openScreen(walk);
    }
}

}  // namespace

class tst_windowlayouts : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> tdb;
    std::optional<Session> session;

private Q_SLOTS:
    void initTestCase() {
        registerAllScreens();
        tdb = std::make_unique<TestDatabase>();
        tdb->loadDemo();
    }
    void cleanupTestCase() {
        session.reset();
        tdb.reset();
    }
    void init() {
        session.emplace(*tdb);
        // The demo hospital's options, as the program loads them at log-on
        // (the colour legends among them).
        QVERIFY(mdlMain::LoadHospitalInfo());
        mdlMain::LoadPharmaSettings();
        mdlMain::LoadDiscountTypes();
    }
    void cleanup() {
        ui::setModalHandler({});
        ui::setMsgBoxHandler({});
        session.reset();
    }

    void everyScreen_data() {
        QTest::addColumn<QString>("screen");
        registerAllScreens();
        for (const QString& name : ui::registeredScreens()) QTest::newRow(qPrintable(name)) << name;
    }

    void everyScreen() {
        QFETCH(QString, screen);
        ShowOrder order;
        QVERIFY(showOpener());
        // Messages get the answer that changes nothing; every modal window
        // is looked at, then put away.
        answerWhatChangesNothing();
        QStringList problems;
        QStringList shown;
        QStringList escapeProof;
        ui::setModalHandler([&](ui::Form& form) {
            QWidget* w = form.window();
            shown << form.formName();
            problems << placedProblems(order, w);
            problems << shownProblems(w);
            if (shown.size() > 12) {
                problems << QStringLiteral("%1 keeps opening windows").arg(form.formName());
                form.Unload(ui::vbFormCode);
            }
            // Esc where the focus is closes the window (a screen whose Esc
            // first takes the focus to its Exit button closes at the second).
            const QPointer<QWidget> window = w;
            for (int i = 0; i < 2 && window && window->isVisible(); ++i) {
                window->activateWindow();
                QWidget* focus = window->focusWidget() ? window->focusWidget() : window.data();
                QTest::keyClick(focus, Qt::Key_Escape);
                for (int j = 0; j < 4; ++j) QCoreApplication::processEvents();
            }
            if (window && window->isVisible()) {
                escapeProof << form.formName();
                form.Hide();
            }
        });
        try {
            ui::openScreen(screen);
        } catch (const std::exception&) {
            // A screen that refuses without its opener's values still showed
            // what it showed.
        }
        PlainForm::instance().Unload();
        if (!shown.contains(screen)) qInfo("%s did not open without an opener's values", qPrintable(screen));
        escapeProof.removeDuplicates();
        for (const QString& name : escapeProof)
            if (!kEscapeKeptOpen.contains(name)) problems << QStringLiteral("%1 stays open on Esc").arg(name);
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Every command of every screen, dialog and picker is reached from the
    // keyboard: each push button and menu entry has an access key, and a
    // key that several controls share reaches each of them in turn.
    void everyCommandHasAnAccessKey_data() { everyScreen_data(); }
    void everyCommandHasAnAccessKey() {
        QFETCH(QString, screen);
        QVERIFY(showOpener());
        answerWhatChangesNothing();
        QStringList problems;
        int shown = 0;
        ui::setModalHandler([&](ui::Form& form) {
            if (++shown <= 12) problems << accessKeyProblems(form.window());
            form.Unload(ui::vbFormCode);
            if (form.isLoaded()) form.Hide();
        });
        try {
            ui::openScreen(screen);
        } catch (const std::exception&) {
            // What it showed before refusing was looked at.
        }
        PlainForm::instance().Unload();
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The windows a screen opens with rows in them, on the demo hospital:
    // the main window's own small screens, the pickers with what they
    // list, the request screen with a patient's requests, the entry
    // screens with a line entered, and again after their Save or Print.
    // Every one looked at as every screen is, its figures whole and its key
    // column in view; after a save the next key goes where the next
    // patient or document is typed.
    void withTheirRows_data() {
        QTest::addColumn<QString>("walk");
        QTest::addColumn<QString>("picker");  // the picker's window
        QTest::addColumn<QString>("key");     // the heading of the column it is picked by
        QTest::addColumn<QString>("save");    // the entry screen's save command, pressed at the end
        QTest::newRow("confirmation of returned medicines") << "frmListPharmaCommunication" << "" << "" << "";
        QTest::newRow("discharge notices") << "frmDischargeNotice" << "" << "" << "";
        QTest::newRow("clearance of a patient") << "frmClearPatient" << "" << "" << "";
        QTest::newRow("package requests") << "frmRequestVZRP" << "" << "" << "";
        QTest::newRow("drugs inquiry") << "Drugs Inquiry" << "frmDrugList" << "Stock" << "";
        QTest::newRow("medicines issued") << "Medicines Issued" << "frmIssuedList" << "Issued" << "";
        QTest::newRow("cards") << "cards" << "frmLookup" << "Card Type" << "";
        QTest::newRow("credit advice and its receipt's lines")
            << "frmReturnCash" << "frmPostedOR" << "Balance" << "";
        QTest::newRow("credit advice saved") << "frmReturnCash" << "" << "" << "cmdSave";
        QTest::newRow("credit advice printed") << "frmReturnCash" << "" << "" << "cmdPrintSave";
        QTest::newRow("in-patient requests") << "frmCommEntry" << "" << "" << "";
        QTest::newRow("out-patient requests") << "frmCommEntryOP"
                                              << ""
                                              << ""
                                              << "";
        QTest::newRow("manual in-patient saved") << "frmEntry" << "" << "" << "cmdSave";
        QTest::newRow("manual in-patient printed") << "frmEntry" << "" << "" << "cmdPrintSave";
        QTest::newRow("manual out-patient saved") << "frmEntryOP" << "" << "" << "cmdSave";
    }
    void withTheirRows() {
        QFETCH(QString, walk);
        QFETCH(QString, picker);
        QFETCH(QString, key);
        QFETCH(QString, save);
        connectLibraries(tdb->connection());
        ShowOrder order;
        QVERIFY(showOpener());
        answerWhatChangesNothing();
        QStringList problems;
        QStringList shown;
        ui::setModalHandler([&](ui::Form& form) {
            QWidget* w = form.window();
            shown << form.formName();
            problems << placedProblems(order, w);
            if (form.formName() == walk) problems << enterLines(form);
            problems << shownProblems(w);
            if (form.formName() == picker) problems << keyColumnProblems(w, key);
            // (The receipt's lines are chosen from as they open.)
            if (form.formName() == picker && picker != QLatin1String("frmPostedOR"))
                problems << searchedProblems(w, key);
            if (form.formName() == QLatin1String("frmPostedOR")) {
                click(form, QStringLiteral("cmdSelect"));
                return;
            }
            if (form.formName() == walk && !save.isEmpty()) problems << savedProblems(form, save);
            if (shown.size() > 6) problems << QStringLiteral("%1 keeps opening windows").arg(form.formName());
            form.Unload(ui::vbFormCode);
            if (form.isLoaded()) form.Hide();
        });
        const QString expected = picker.isEmpty() ? walk : picker;
        try {
            openWalk(walk);
        } catch (const std::exception&) {
            // What it showed before it refused was looked at.
        }
        PlainForm::instance().Unload();
        QVERIFY2(shown.contains(expected), qPrintable(shown.join(QLatin1Char(' '))));
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The entry screens with lines that hold something, left with Esc while
    // a cell is being edited (closingProblems).  (The request screens ask
    // only once every open line may be saved; their tests walk that.)
    void closingQuestion_data() {
        QTest::addColumn<QString>("walk");
        QTest::newRow("manual in-patient") << "frmEntry";
        QTest::newRow("manual out-patient") << "frmEntryOP";
        QTest::newRow("employee medicines") << "frmEmployee";
        QTest::newRow("take-home medicines") << "frmCommEntryPres";
    }
    void closingQuestion() {
        QFETCH(QString, walk);
        connectLibraries(tdb->connection());
        ShowOrder order;
        QVERIFY(showOpener());
        answerWhatChangesNothing();
        QStringList problems;
        QStringList shown;
        ui::setModalHandler([&](ui::Form& form) {
            shown << form.formName();
            if (form.formName() == walk) {
                problems << enterLines(form);
                problems << closingProblems(form);
            }
            if (shown.size() > 6) problems << QStringLiteral("%1 keeps opening windows").arg(form.formName());
            if (form.isLoaded()) form.Unload(ui::vbFormCode);
            if (form.isLoaded()) form.Hide();
        });
        try {
            openWalk(walk);
        } catch (const std::exception&) {
            // What it showed before it refused was looked at.
        }
        PlainForm::instance().Unload();
        QVERIFY2(shown.contains(walk), qPrintable(shown.join(QLatin1Char(' '))));
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

PHARMACY_TEST_MAIN(tst_windowlayouts)
#include "tst_windowlayouts.moc"
