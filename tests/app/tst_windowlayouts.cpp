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
#include <QTextDocument>
#include <QTest>
#include <algorithm>
#include <optional>

#include "app/Program.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/Captions.h"
#include "platform/ui/Screens.h"
#include "posting/EntryShellRules.h"
#include "tests/support/KeyHands.h"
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
    void init() { session.emplace(*tdb); }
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
        PlainForm& opener = PlainForm::instance();
        opener.build = [](QWidget* w) { w->setGeometry(60, 50, 640, 460); };
        ShowOrder order;
        opener.Show();
        QVERIFY(QTest::qWaitForWindowExposed(opener.window()));

        // Messages get the answer that changes nothing; every modal window
        // is looked at, then put away.
        ui::setMsgBoxHandler([](const ui::MsgBoxCall& call) {
            // Leaving a screen without saving changes nothing.
            if (call.prompt == posting::kUnsavedEntryPrompt) return int(ui::vbYes);
            switch (call.buttons()) {
                case ui::vbYesNo:
                    return int(ui::vbNo);
                case ui::vbOKOnly:
                    return int(ui::vbOK);
                default:
                    return int(ui::vbCancel);
            }
        });
        QStringList problems;
        QStringList shown;
        QStringList escapeProof;
        ui::setModalHandler([&](ui::Form& form) {
            QWidget* w = form.window();
            shown << form.formName();
            if (QWidget* owner = order.openerOf(w)) {
                const QString placed = placementProblem(w, owner);
                if (!placed.isEmpty()) problems << placed;
            }
            // Drawn once, as the desktop draws a window that opens.
            w->grab();
            problems << captionProblems(w);
            problems << offScreenProblems(w);
            problems << overlapProblems(w);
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
        opener.Unload();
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
        PlainForm& opener = PlainForm::instance();
        opener.build = [](QWidget* w) { w->setGeometry(60, 50, 640, 460); };
        opener.Show();
        QVERIFY(QTest::qWaitForWindowExposed(opener.window()));
        // Every question gets the answer that changes nothing.
        ui::setMsgBoxHandler([](const ui::MsgBoxCall& call) {
            if (call.prompt == posting::kUnsavedEntryPrompt) return int(ui::vbYes);
            return int(call.buttons() == ui::vbOKOnly ? ui::vbOK
                       : call.buttons() == ui::vbYesNo ? ui::vbNo
                                                      : ui::vbCancel);
        });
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
        opener.Unload();
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

PHARMACY_TEST_MAIN(tst_windowlayouts)
#include "tst_windowlayouts.moc"
